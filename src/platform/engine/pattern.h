#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The engine's Like patterns: * any run, ? one character, # one digit, [abc], [a-c] and
// [!abc] one character of (or not of) a set; everything else, % and _ included, stands for
// itself. Letter case is ignored. A pattern with an unclosed [ raises error 93.
bool LikeMatch(const QString& text, const QString& pattern);

struct LikeToken;

// A Like pattern read once, for a query that compares it with many texts.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern); // raises 93 on an unclosed [
    ~LikePattern();
    LikePattern(const LikePattern&) = delete;
    LikePattern& operator=(const LikePattern&) = delete;

    bool matches(const QString& text) const { return matchesFolded(text.toCaseFolded()); }
    // The same for a text whose letters are case-folded already.
    bool matchesFolded(QStringView folded) const;

private:
    std::vector<LikeToken> mTokens;
};

// Compares two texts as the catalogue does: Unicode-aware, ignoring letter case.
int CompareNoCase(const QString& a, const QString& b);
