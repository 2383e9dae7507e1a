/*
 * Compiles a Like pattern into a flat list of tokens and matches texts against it. Both the
 * pattern and each text are case-folded first, so letter case is ignored. LikePattern folds and
 * parses once in its constructor, and matchesFolded walks the tokens over an already folded text.
 * LikeMatch builds a fresh pattern for a single comparison.
 */
#include "platform/engine/pattern.h"

#include "platform/engine/errors.h"

#include <QCollator>
#include <QList>
#include <QLocale>
#include <QPair>

struct LikeToken {
    enum Kind { Literal, AnyRun, One, Digit, Set };
    explicit LikeToken(Kind kind, QChar ch = QChar())
        : kind(kind)
        , ch(ch) {}

    Kind kind;
    QChar ch;
    bool negated = false;
    QList<QPair<QChar, QChar>> ranges;

    // A star is never passed here, because matchesFolded handles it before calling this.
    bool matches(QChar c) const {
        switch (kind) {
        case Literal:
            return c == ch;
        case One:
            return true;
        case Digit:
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        case Set: {
            bool inSet = false;
            for (const auto& [low, high] : ranges)
                inSet = inSet || (c >= low && c <= high);
            // Negation flips the result, so "[!]" matches any character.
            return inSet != negated;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

namespace {

using Token = LikeToken;

std::vector<Token> parse(const QString& folded) {
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        if (c == QLatin1Char('*')) {
            tokens.push_back(Token(Token::AnyRun));
        } else if (c == QLatin1Char('?')) {
            tokens.push_back(Token(Token::One));
        } else if (c == QLatin1Char('#')) {
            tokens.push_back(Token(Token::Digit));
        } else if (c == QLatin1Char('[')) {
            // "[]" is an empty set and matches nothing.
            const qsizetype close = folded.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                EngineErrors::raise(errInvalidPattern);
            // The set ends at the first ], so ] can never be a member: "[]]" is an empty set
            // followed by a literal ].
            Token set(Token::Set);
            qsizetype j = i + 1;
            if (j < close && folded.at(j) == QLatin1Char('!')) {
                set.negated = true;
                ++j;
            }
            while (j < close) {
                const QChar low = folded.at(j);
                // A range needs a character on each side of its dash, so in "[a-]" the dash is a
                // member of its own. The ends are put in order, so "[c-a]" is the same set as
                // "[a-c]".
                if (j + 2 < close && folded.at(j + 1) == QLatin1Char('-')) {
                    const QChar high = folded.at(j + 2);
                    set.ranges.append({qMin(low, high), qMax(low, high)});
                    j += 3;
                } else {
                    set.ranges.append({low, low});
                    ++j;
                }
            }
            tokens.push_back(set);
            i = close;
        } else {
            tokens.push_back(Token(Token::Literal, c));
        }
    }
    return tokens;
}

} // namespace

bool LikeMatch(const QString& text, const QString& pattern) {
    return LikePattern(pattern).matches(text);
}

LikePattern::LikePattern(const QString& pattern)
    : mTokens(parse(pattern.toCaseFolded())) {}

LikePattern::~LikePattern() = default;

bool LikePattern::matchesFolded(QStringView subject) const {
    const std::vector<Token>& tokens = mTokens;
    const qsizetype count = static_cast<qsizetype>(tokens.size());
    // Greedy matching with one backtrack point per star: linear for the usual patterns.
    qsizetype t = 0, p = 0, starToken = -1, starText = 0;
    while (t < subject.size()) {
        if (p < count && tokens[p].kind == Token::AnyRun) {
            starToken = p++;
            starText = t;
        } else if (p < count && tokens[p].matches(subject.at(t))) {
            ++p;
            ++t;
        } else if (starToken >= 0) {
            // Only the latest star is retried: it takes one more character and matching restarts
            // after it. For example, "a*c" on "abcc": the star first takes "b" and c matches, but
            // the last c is left over. The star then takes "bc" and c matches the end.
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest, so "abc*" matches "abc", while an empty pattern
    // matches only an empty text.
    while (p < count && tokens[p].kind == Token::AnyRun)
        ++p;
    return p == count;
}

int CompareNoCase(const QString& a, const QString& b) {
    // Texts are ordered by their case-folded characters: one fold for the whole catalogue, so
    // that equality, DISTINCT, ORDER BY and Like agree with each other.
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    // Clamps Qt's signed result to -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
