#pragma once

#include <QString>

// "Version " + major + "." + minor, followed by "." + revision only when it is not 0.
QString VersionText();
QString VersionText(int major, int minor, int revision);

// The subject of a support mail, from the About window and the Help menu alike: title +
// " - Version " + major.minor.revision + ": ", the revision always written.
QString SupportMailSubject();
QString SupportMailSubject(int major, int minor, int revision);
