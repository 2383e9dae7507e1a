#include "record_store/encoding.h"

#include "platform/ui/msgbox.h"

#include <QStringMatcher>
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

struct OlderForm {
    QString character;
    QString code;
    QStringMatcher matcher; // the code, ignoring letter case
};

// Older releases stored "& Chr(n) &"; 78 stood for the apostrophe there. In the order they are
// decoded, each form everywhere before the next.
const std::array<OlderForm, 8>& olderForms() {
    const auto form = [](const char* character, const char* code) {
        const QString text = QLatin1String(code);
        return OlderForm{QLatin1String(character), text, QStringMatcher(text, Qt::CaseInsensitive)};
    };
    static const std::array<OlderForm, 8> table{{
        form("'", "& Chr(39) &"),
        form("'", "& Chr(78) &"),
        form("|", "& Chr(124) &"),
        form("[", "& Chr(91) &"),
        form("]", "& Chr(93) &"),
        form("#", "& Chr(35) &"),
        form("*", "& Chr(42) &"),
        form("%", "& Chr(37) &"),
    }};
    return table;
}

// The current codes with the older 78 for the apostrophe, read in any letter case.
const std::array<Substitution, 8>& currentCodes() {
    static const std::array<Substitution, 8> table{{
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

// Where the next "ch" in any letter case begins, the start of every current code; -1 for none.
qsizetype nextCodeStart(const QString& text, qsizetype from) {
    for (qsizetype i = from; i + 1 < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const char16_t h = text.at(i + 1).unicode();
        if ((c == u'c' || c == u'C') && (h == u'h' || h == u'H'))
            return i;
    }
    return -1;
}

// No current code can overlap another (each ends in digits and begins with "ch") and no decoded
// character is part of one, so one pass from the left gives what decoding them one code after
// the other would.
QString decodeCurrentCodes(const QString& text) {
    qsizetype start = nextCodeStart(text, 0);
    if (start < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    while (start >= 0) {
        const QStringView rest = QStringView(text).sliced(start);
        const Substitution* found = nullptr;
        for (const Substitution& code : currentCodes()) {
            if (rest.startsWith(code.code, Qt::CaseInsensitive)) {
                found = &code;
                break;
            }
        }
        if (!found) {
            start = nextCodeStart(text, start + 1);
            continue;
        }
        result += QStringView(text).sliced(copied, start - copied);
        result += found->character;
        copied = start + found->code.size();
        start = nextCodeStart(text, copied);
    }
    result += QStringView(text).sliced(copied);
    return result;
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
    // Every older form begins with "&".
    if (result.contains(QLatin1Char('&'))) {
        for (const OlderForm& form : olderForms()) {
            if (form.matcher.indexIn(result) >= 0)
                result.replace(form.code, form.character, Qt::CaseInsensitive);
        }
    }
    return decodeCurrentCodes(result);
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
