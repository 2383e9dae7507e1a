#pragma once

#include "platform/registry/registry.h"

#include <QString>

// The settings store: every setting is a string value of ProgramKey under
// HKEY_LOCAL_MACHINE, read and written through these two procedures at every access.

// "SOFTWARE\" + company name + "\" + application title + "\3.00.000", joined at every call.
QString ProgramKey();

// The string value `valueName` of root\subKey, cut at its first NUL; empty when the key or
// the value is missing, the value is not a string, or it cannot be read.
QString GetRegString(HKEY root, const QString& subKey, const QString& valueName);

// Writes text as the string value `valueName` of HKEY_LOCAL_MACHINE\subKey, creating the key
// and the keys above it. 0 on success; 1010 for an empty subkey or value name; otherwise the
// store's error code. Nothing is reported to the user.
LONG SetRegString(const QString& subKey, const QString& valueName, const QString& text);
