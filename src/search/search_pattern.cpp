#include "search/search_pattern.h"

#include "record_store/encoding.h"

QString StoredSearchText(const QString& text) {
    return EncodeSpecialChars(text);
}

std::optional<QString> StoredSearchPattern(const QString& pattern) {
    const QChar star = QLatin1Char('*');
    QString stored;
    stored.reserve(pattern.size() * 2);
    // Only a name's first asterisk is stored as a letter code; the later ones stay as they are,
    // and in the pattern such an asterisk is the set that matches it alone.
    bool literalStarMet = false;
    const auto literal = [&](QChar c) {
        stored +=
            c == star && literalStarMet ? QStringLiteral("[*]") : EncodeSpecialChars(QString(c));
        literalStarMet = literalStarMet || c == star;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == star || c == QLatin1Char('?') || c == QLatin1Char('#')) {
            stored += c;
        } else if (c == QLatin1Char('[')) {
            // A set ends at the first ] after its [, as the engine reads it.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return std::nullopt;
            const QString members = pattern.mid(i + 1, close - i - 1);
            if (members.size() == 1 && members != QLatin1String("!"))
                literal(members.front());
            else
                stored += pattern.mid(i, close - i + 1);
            i = close;
        } else {
            literal(c);
        }
    }
    return stored;
}
