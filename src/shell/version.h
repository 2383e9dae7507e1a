#pragma once

#include <QString>

// "Version " + major + "." + minor, followed by "." + revision only when it is not 0.
QString VersionText();
QString VersionText(int major, int minor, int revision);

// The subject of a support mail: title + " - Version " + major.minor.revision + ": ", the
// revision always written (Parts 2.106, 3.118).
QString SupportMailSubject();
QString SupportMailSubject(int major, int minor, int revision);
