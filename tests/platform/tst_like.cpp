/*
 * Checks LikeMatch against a table of text, pattern and expected result, then checks that a
 * malformed pattern raises a RuntimeError. The rows show the rules the matcher keeps. "*" takes
 * any run, even an empty one, and "?" takes exactly one character. "#" takes one digit, and
 * brackets hold a set, a range or a negated set, while "%" and "_" stand only for themselves.
 * Letters compare without case, accented ones too, but an accent is never dropped.
 */
#include "platform/app/runtime_error.h"
#include "platform/engine/pattern.h"

#include <QTest>

class TestLike : public QObject {
    Q_OBJECT

private slots:
    void patterns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star any run") << "Tax returns 2004"
                                      << "Tax*" << true;
        // "Tax" matching "Tax*" shows that the star may take nothing at all.
        QTest::newRow("star empty run") << "Tax"
                                        << "Tax*" << true;
        QTest::newRow("star in the middle") << "Tax returns 2004"
                                            << "*returns*" << true;
        // A star at the front still needs the rest of the pattern to reach the end of the text, so
        // "Tax returns" fails "*2004".
        QTest::newRow("star needs the rest") << "Tax returns"
                                             << "*2004" << false;
        QTest::newRow("question one character") << "Box"
                                                << "B?x" << true;
        QTest::newRow("question not zero") << "Bx"
                                           << "B?x" << false;
        QTest::newRow("hash a digit") << "Room 7"
                                      << "Room #" << true;
        QTest::newRow("hash not a letter") << "Room A"
                                           << "Room #" << false;
        QTest::newRow("set") << "cat"
                             << "[bc]at" << true;
        QTest::newRow("range") << "dog"
                               << "[a-f]og" << true;
        QTest::newRow("range outside") << "hog"
                                       << "[a-f]og" << false;
        QTest::newRow("negated set") << "hat"
                                     << "[!bc]at" << true;
        QTest::newRow("negated set refuses") << "bat"
                                             << "[!bc]at" << false;
        // Inside brackets "*" is a plain character, which is how a literal star is matched.
        QTest::newRow("bracket escapes star") << "a*b"
                                              << "a[*]b" << true;
        QTest::newRow("percent is literal") << "100%"
                                            << "100%" << true;
        QTest::newRow("percent is not a wildcard") << "100 percent"
                                                   << "100%" << false;
        QTest::newRow("underscore is literal") << "a_b"
                                               << "a_b" << true;
        QTest::newRow("underscore is not a wildcard") << "axb"
                                                      << "a_b" << false;
        QTest::newRow("case ignored") << "INVOICES"
                                      << "invoice*" << true;
        QTest::newRow("accented case ignored") << "\u00C9T\u00C9"
                                               << "\u00E9t\u00E9" << true;
        QTest::newRow("accent still counts") << "ete"
                                             << "\u00E9t\u00E9" << false;
        // "*a*b" on "aaab" passes only if the first star's run can be retried at other lengths
        // once a later part fails.
        QTest::newRow("backtracking star") << "aaab"
                                           << "*a*b" << true;
        // An empty text still matches a lone star, whose run may be empty, but never a literal
        // letter.
        QTest::newRow("empty text, star") << ""
                                          << "*" << true;
        QTest::newRow("empty text, letter") << ""
                                            << "a" << false;
    }

    void patterns() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        // Each data row runs on its own, so a failure names its row.
        QCOMPARE(LikeMatch(text, pattern), matches);
    }

    // An opening bracket with no closing one is refused rather than read as a literal "[".
    void unclosedBracketIsAnError() {
        try {
            LikeMatch(QStringLiteral("abc"), QStringLiteral("a[bc"));
            // Reached only when LikeMatch returns normally, which counts as a failure.
            QFAIL("no error raised");
        } catch (const RuntimeError& error) {
            // The error's number must be 93 for this malformed pattern.
            QCOMPARE(error.number, 93);
        }
    }
};

// Builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestLike)
#include "tst_like.moc"
