/*
 * Tests the record store's name encoding. EncodeSpecialChars replaces each ' [ ] # % | and the
 * first * with "ch" followed by the character's decimal code. DecodeSpecialChars reverses this in
 * any letter case and also reads an older "& Chr(n) &" form, and StripSpecialChars drops the same
 * characters. The file also checks that encoding or stripping a Null variant shows an error box
 * while decoding it does not, and which characters IsValidSearchPattern rejects.
 */
#include "record_store/encoding.h"
#include "support/scripted_messages.h"

#include <QTest>

class TestEncoding : public QObject {
    Q_OBJECT

private slots:
    void encode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "Tax returns"
                               << "Tax returns";
        QTest::newRow("every character") << "'[]#%|"
                                         << "ch39ch91ch93ch35ch37ch124";
        // Only the first * is encoded, so the second one in "a*b*c" stays, and encoding the result
        // again reaches it.
        QTest::newRow("first asterisk only") << "a*b*c"
                                             << "ach42b*c";
        QTest::newRow("apostrophe in a name") << "O'Brien"
                                              << "Och39Brien";
        QTest::newRow("ten apostrophes") << QString(10, '\'') << QString("ch39").repeated(10);
    }

    void encode() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(EncodeSpecialChars(text), stored);
    }

    // Ten apostrophes and eight bars both come to 40 characters, since "ch39" is 4 characters long
    // (10 × 4) and "ch124" is 5 (8 × 5).
    void widthOfEncodedNames() {
        QCOMPARE(EncodeSpecialChars(QString(10, '\'')).size(), 40);
        QCOMPARE(EncodeSpecialChars(QString(8, '|')).size(), 40);
    }

    void encodingTwiceChangesTheSecondAsterisk() {
        QCOMPARE(EncodeSpecialChars(EncodeSpecialChars(QStringLiteral("a*b*c"))),
                 QStringLiteral("ach42bch42c"));
    }

    void decode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("round trip") << "ch39ch91ch93ch35ch37ch124ch42"
                                    << "'[]#%|*";
        QTest::newRow("upper case code") << "CH39"
                                         << "'";
        // Code 78 decodes to an apostrophe just as 39 does.
        QTest::newRow("code 78 is an apostrophe") << "CH78"
                                                  << "'";
        QTest::newRow("typed letters decode too") << "Bach39s"
                                                  << "Ba's";
        // Only "& Chr(35) &" is replaced, so the blanks outside the ampersands stay.
        QTest::newRow("older form keeps blanks") << "Room & Chr(35) & 5"
                                                 << "Room # 5";
        QTest::newRow("older form upper case") << "O& CHR(39) &Brien"
                                               << "O'Brien";
        QTest::newRow("older form of 78") << "& Chr(78) &"
                                          << "'";
        QTest::newRow("later asterisk stays") << "ach42b*c"
                                              << "a*b*c";
        // A code is "ch" followed by a known number, so a "c" or "CH" in front of it stays as
        // text.
        QTest::newRow("code after a c") << "cch39"
                                        << "c'";
        QTest::newRow("code after ch") << "CHch39x"
                                       << "CH'x";
        // A code must name a known character: "ch3" and "ch12" stay as written, and "ch399" takes
        // only 39, leaving the 9.
        QTest::newRow("unfinished code") << "ch3"
                                         << "ch3";
        QTest::newRow("no such code") << "ch12"
                                      << "ch12";
        QTest::newRow("digit after a code") << "ch399"
                                            << "'9";
        QTest::newRow("mixed case three digits") << "Ch124x"
                                                 << "|x";
        QTest::newRow("older and current forms") << "& Chr(35) &ch35"
                                                 << "##";
        // When two older codes share an ampersand, only the second is decoded and the first stays
        // as literal text.
        QTest::newRow("older forms sharing an ampersand") << "& Chr(91) & Chr(39) &"
                                                          << "& Chr(91) '";
    }

    void decode() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(DecodeSpecialChars(stored), shown);
    }

    void strip() {
        // Stripping drops the encoder's characters, including only the first *, and keeps blanks,
        // so a stripped name decodes to itself.
        QCOMPARE(StripSpecialChars(QStringLiteral("O'Brien [#1] 50% a|b *x*")),
                 QStringLiteral("OBrien 1 50 ab x*"));
        QCOMPARE(DecodeSpecialChars(StripSpecialChars(QStringLiteral("a'b"))),
                 QStringLiteral("ab"));
    }

    void nullValues() {
        ScriptedMessages boxes;
        // Decoding Null quietly gives empty text, while encoding and stripping each show an error
        // 94 box, which brings the count to two.
        QCOMPARE(DecodeSpecialChars(QVariant()), QString());
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(EncodeSpecialChars(QVariant()), QString());
        QCOMPARE(StripSpecialChars(QVariant()), QString());
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("94: Invalid use of Null"));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Tessaleaf 3 - QZ"));
    }

    void searchPatterns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Empty text and the wildcards * % ? [ ] pass; a parenthesis, double quote, full stop or
        // apostrophe fails.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("wildcards") << "Tax*%?[a]" << true;
        QTest::newRow("parenthesis") << "Tax (2004)" << false;
        QTest::newRow("double quote") << "say \"hi\"" << false;
        QTest::newRow("full stop") << "file.txt" << false;
        QTest::newRow("apostrophe") << "O'Brien" << false;
    }

    void searchPatterns() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidSearchPattern(text), valid);
    }

    // The rows above try four of these 22 characters.
    void twentyTwoInvalidCharacters() { QCOMPARE(InvalidSearchChars().size(), 22); }
};

QTEST_MAIN(TestEncoding)
#include "tst_encoding.moc"
