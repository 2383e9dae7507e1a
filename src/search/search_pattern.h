#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The search text in the form that the stored names are compared with. Names and comments are
// stored with ' [ ] # % | and the first * written as letter codes, so a text is brought into
// that form before it goes to the query.

// Find Whole Word Only: the text is one name, written as a name is stored.
QString StoredSearchText(const QString& text);

// Use Pattern Matching: the pattern characters keep their meaning (* any run, ? one character,
// # one digit, [abc], [a-c] and [!abc] one character of, or not of, a set), and every other
// character stands for itself in its stored form: "50% off" finds 50% off, and a ] finds a ].
// A set of one character is how a pattern character is written for itself: [[] finds a [,
// [*] an asterisk, [?] a question mark. A wildcard of one character (?, #, a set of several)
// stands for one stored character, so it does not match a character that is stored as a
// letter code. A name's first asterisk is stored otherwise than its later ones, so an asterisk
// that stands for itself after a * wildcard, which may have passed over the first, gives the
// pattern two stored forms; a name matches the pattern when it matches either. Null when the
// pattern cannot be read: a [ without its ].
std::optional<QStringList> StoredSearchPatterns(const QString& pattern);
