#pragma once

#include "platform/reports/report_template.h"

#include <QFont>

// The Qt font of a template's font, sized in twips (a pixel of the font is a twip), so the
// layout measures text without a paint device and painting in twips reproduces it.
QFont ReportQFont(const ReportFontSpec& face);
