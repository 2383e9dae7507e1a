#include "record_store/encoding.h"

#include "platform/ui/msgbox.h"

#include <array>

namespace {

struct Substitution {
    QString character;
    QString code;
};

// In the order they are applied. The asterisk is replaced once only: a later * is stored as typed.
const std::array<Substitution, 7>& encodingTable() {
    static const std::array<Substitution, 7> table{{
        {QStringLiteral("'"), QStringLiteral("ch39")},
        {QStringLiteral("["), QStringLiteral("ch91")},
        {QStringLiteral("]"), QStringLiteral("ch93")},
        {QStringLiteral("#"), QStringLiteral("ch35")},
        {QStringLiteral("*"), QStringLiteral("ch42")},
        {QStringLiteral("%"), QStringLiteral("ch37")},
        {QStringLiteral("|"), QStringLiteral("ch124")},
    }};
    return table;
}

// Older releases stored "& Chr(n) &"; 78 stood for the apostrophe there.
const std::array<Substitution, 16>& decodingTable() {
    static const std::array<Substitution, 16> table{{
        {QStringLiteral("'"), QStringLiteral("& Chr(39) &")},
        {QStringLiteral("'"), QStringLiteral("& Chr(78) &")},
        {QStringLiteral("|"), QStringLiteral("& Chr(124) &")},
        {QStringLiteral("["), QStringLiteral("& Chr(91) &")},
        {QStringLiteral("]"), QStringLiteral("& Chr(93) &")},
        {QStringLiteral("#"), QStringLiteral("& Chr(35) &")},
        {QStringLiteral("*"), QStringLiteral("& Chr(42) &")},
        {QStringLiteral("%"), QStringLiteral("& Chr(37) &")},
        {QStringLiteral("'"), QStringLiteral("ch39")},
        {QStringLiteral("'"), QStringLiteral("ch78")},
        {QStringLiteral("|"), QStringLiteral("ch124")},
        {QStringLiteral("["), QStringLiteral("ch91")},
        {QStringLiteral("]"), QStringLiteral("ch93")},
        {QStringLiteral("#"), QStringLiteral("ch35")},
        {QStringLiteral("*"), QStringLiteral("ch42")},
        {QStringLiteral("%"), QStringLiteral("ch37")},
    }};
    return table;
}

bool isNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

void reportNull() {
    MsgBox(QStringLiteral("94: Invalid use of Null"), vbCritical);
}

// Applies the encoding table, writing each character as replacement(code).
QString substitute(const QString& text, bool strip) {
    QString result = text;
    for (const Substitution& step : encodingTable()) {
        const QString replacement = strip ? QString() : step.code;
        if (step.character == QLatin1String("*")) {
            const qsizetype first = result.indexOf(step.character);
            if (first >= 0)
                result.replace(first, 1, replacement);
        } else {
            result.replace(step.character, replacement);
        }
    }
    return result;
}

} // namespace

QString EncodeSpecialChars(const QVariant& value) {
    if (isNull(value)) {
        reportNull();
        return QString();
    }
    return substitute(value.toString(), false);
}

QString StripSpecialChars(const QVariant& value) {
    if (isNull(value)) {
        reportNull();
        return QString();
    }
    return substitute(value.toString(), true);
}

QString DecodeSpecialChars(const QVariant& value) {
    if (isNull(value))
        return QString();
    QString result = value.toString();
    // Every stored form holds "ch" or "&": most names hold neither and need no pass.
    if (!result.contains(QLatin1String("ch"), Qt::CaseInsensitive) &&
        !result.contains(QLatin1Char('&')))
        return result;
    for (const Substitution& step : decodingTable())
        result.replace(step.code, step.character, Qt::CaseInsensitive);
    return result;
}

const QStringList& InvalidSearchChars() {
    static const QStringList characters{
        QStringLiteral("."), QStringLiteral(","),  QStringLiteral("/"), QStringLiteral(">"),
        QStringLiteral("<"), QStringLiteral("~"),  QStringLiteral("`"), QStringLiteral("'"),
        QStringLiteral(";"), QStringLiteral(":"),  QStringLiteral("}"), QStringLiteral("{"),
        QStringLiteral("|"), QStringLiteral("\\"), QStringLiteral("&"), QStringLiteral("^"),
        QStringLiteral("$"), QStringLiteral("#"),  QStringLiteral("@"), QStringLiteral("\""),
        QStringLiteral("("), QStringLiteral(")"),
    };
    return characters;
}

bool IsValidSearchPattern(const QString& text) {
    for (const QString& character : InvalidSearchChars()) {
        if (text.contains(character))
            return false;
    }
    return true;
}
