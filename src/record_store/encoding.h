#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Names, comments and links are stored with ' [ ] # % | and the first * written as short
// letter codes ("ch39" ...). Encode exactly once before a value goes to the table, decode
// before a stored value is shown.

// Stored form of a text. A Null value shows the error in a box and gives "".
QString EncodeSpecialChars(const QVariant& value);
// The text to show for a stored value, older stored forms included. Null gives "", silently.
QString DecodeSpecialChars(const QVariant& value);
// The text without the special characters (only the first *). A Null value as Encode.
QString StripSpecialChars(const QVariant& value);

// The characters that a search text may not hold.
const QStringList& InvalidSearchChars();
bool IsValidSearchPattern(const QString& text);
