#pragma once

#include <QString>

// The application's identity and its program folder.
namespace App {

QString Title();
QString CompanyName();
QString LegalCopyright();
int Major();
int Minor();
int Revision();

// The program folder, without a trailing separator. Defaults to the executable's folder.
QString Path();
void setPath(const QString& folder);

// True when another instance of the program already runs for this user.
// The first call takes the instance lock; later calls answer the same.
bool PrevInstance();

// A value of tessaleaf.conf in the program folder (empty when missing).
QString Config(const QString& key);

} // namespace App
