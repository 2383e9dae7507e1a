#pragma once

// Window geometry is reasoned about in twips (1/1440 inch), converted at the screen's
// logical resolution: 15 twips a pixel at 96 DPI.
namespace Twips {

int perPixelX();
int perPixelY();
int toPixelsX(int twips);
int toPixelsY(int twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);

} // namespace Twips
