#include "search/search_pattern.h"

#include "record_store/encoding.h"

#include <QList>

QString StoredSearchText(const QString& text) {
    return EncodeSpecialChars(text);
}

std::optional<QStringList> StoredSearchPatterns(const QString& pattern) {
    const QChar star = QLatin1Char('*');
    // The stored pattern in pieces; the asterisks that stand for themselves are left out and
    // their places kept, since how each is stored depends on the asterisks before it.
    QStringList pieces;
    QList<qsizetype> literalStars;
    bool runMet = false;
    bool runBeforeFirstLiteralStar = false;
    const auto literal = [&](QChar c) {
        if (c == star) {
            if (literalStars.isEmpty())
                runBeforeFirstLiteralStar = runMet;
            literalStars.append(pieces.size());
            pieces.append(QString());
        } else if (c == QLatin1Char('?')) {
            // The encoding leaves a ? as it is, where the engine would read a wildcard.
            pieces.append(QStringLiteral("[?]"));
        } else {
            pieces.append(EncodeSpecialChars(QString(c)));
        }
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == star || c == QLatin1Char('?') || c == QLatin1Char('#')) {
            runMet = runMet || c == star;
            pieces.append(QString(c));
        } else if (c == QLatin1Char('[')) {
            // A set ends at the first ] after its [, as the engine reads it.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return std::nullopt;
            const QString members = pattern.mid(i + 1, close - i - 1);
            if (members.size() == 1 && members != QLatin1String("!"))
                literal(members.front());
            else
                pieces.append(pattern.mid(i, close - i + 1));
            i = close;
        } else {
            literal(c);
        }
    }
    // The first asterisk of a name is stored as a letter code, every later one as it is, where
    // the set of that one character matches it alone.
    const auto storedForm = [&](bool firstStarInPattern) {
        QStringList form = pieces;
        for (qsizetype place : literalStars) {
            form[place] =
                firstStarInPattern ? EncodeSpecialChars(QString(star)) : QStringLiteral("[*]");
            firstStarInPattern = false;
        }
        return form.join(QString());
    };
    QStringList forms{storedForm(true)};
    // The * wildcard may have passed over the name's first asterisk.
    if (runBeforeFirstLiteralStar)
        forms.append(storedForm(false));
    return forms;
}
