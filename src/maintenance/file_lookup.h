#pragma once

#include <QString>

// The path of the file called name in folder, its letter case ignored: the program asks for
// its files by the names the users know (such as "zivazuzazo.mdb" or "folders.mdb"), while
// Linux tells "Zivazuzazo.mdb" apart. An exact match wins; without any match the path is
// folder + "/" + name.
QString FileInFolder(const QString& folder, const QString& name);
