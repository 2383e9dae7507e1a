/*
 * Tests how ShellOpenDocument turns the result code of the desktop's document open into a return
 * value and a message. Each row sets the code that FakeDesktop's openDocument returns, then checks
 * the return value, the message text and the recorded desktop calls. In the table, codes up to 32
 * fail, except 27 and 31. Codes above 32 succeed and leave the text alone. Codes 27 and 31 also
 * fall back to an "open with" call on the same path.
 */
#include "shell/shell_open.h"
#include "support/fake_desktop.h"

#include <QTest>

class TestShellOpen : public QObject {
    Q_OBJECT

private slots:
    void codes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("openWith");
        // A sentinel that the message must keep whenever the code counts as a success without a
        // message.
        const QString untouched = QStringLiteral("untouched");
        QTest::newRow("2") << 2 << false << QStringLiteral("File not found.") << false;
        QTest::newRow("3") << 3 << false << QStringLiteral("Path not found") << false;
        QTest::newRow("5") << 5 << false << QStringLiteral("Access denied.") << false;
        QTest::newRow("8") << 8 << false << QStringLiteral("Out of memory.") << false;
        QTest::newRow("11") << 11 << false
                            << QStringLiteral("Invalid EXE file or error in EXE image.") << false;
        QTest::newRow("26") << 26 << false << QStringLiteral("A sharing violation occurred.")
                            << false;
        // Codes 27 and 31 return true even though they carry a message, because the open-with call
        // that follows lets the user still choose an application.
        QTest::newRow("27") << 27 << true
                            << QStringLiteral("Incomplete or invalid file association.") << true;
        QTest::newRow("28") << 28 << false << QStringLiteral("DDE Time out.") << false;
        QTest::newRow("29") << 29 << false << QStringLiteral("DDE transaction failed.") << false;
        QTest::newRow("30") << 30 << false << QStringLiteral("DDE busy.") << false;
        QTest::newRow("31") << 31 << true << QStringLiteral("No association for file extension.")
                            << true;
        QTest::newRow("32") << 32 << false << QStringLiteral("DLL not found.") << false;
        // Codes that have no message of their own, including 0, 1, 4 and negatives, all map to
        // "Unknown error."
        QTest::newRow("0") << 0 << false << QStringLiteral("Unknown error.") << false;
        QTest::newRow("1") << 1 << false << QStringLiteral("Unknown error.") << false;
        QTest::newRow("4") << 4 << false << QStringLiteral("Unknown error.") << false;
        QTest::newRow("negative") << -1 << false << QStringLiteral("Unknown error.") << false;
        // Any code above 32, up to 100000, succeeds, and the text passed in keeps its earlier
        // value.
        QTest::newRow("33") << 33 << true << untouched << false;
        QTest::newRow("42") << 42 << true << untouched << false;
        QTest::newRow("large") << 100000 << true << untouched << false;
    }

    void codes() {
        QFETCH(int, code);
        QFETCH(bool, result);
        QFETCH(QString, message);
        QFETCH(bool, openWith);
        // While it lives, FakeDesktop stands in for the desktop and logs every call as
        // "name:argument" in calls.
        FakeDesktop desktop;
        desktop.openDocumentCode = code;
        const QString path = QStringLiteral("/home/ann/My Scans/tax return 2004.pdf");
        QString text = QStringLiteral("untouched");
        QCOMPARE(ShellOpenDocument(path, text), result);
        QCOMPARE(text, message);
        // openDocument is always called exactly once, and openWith is called only for the rows
        // that expect it.
        QStringList expected{QStringLiteral("openDocument:") + path};
        if (openWith)
            expected << QStringLiteral("openWith:") + path;
        QCOMPARE(desktop.calls, expected);
    }

    void aFailingCallIsAnUnknownError() {
        FakeDesktop desktop;
        // An exception from openDocument is caught and reported like an unknown code, not passed
        // on to the caller.
        desktop.openDocumentThrows = true;
        QString text;
        QVERIFY(!ShellOpenDocument(QStringLiteral("/x"), text));
        QCOMPARE(text, QStringLiteral("Unknown error."));
    }
};

QTEST_MAIN(TestShellOpen)
#include "tst_shell_open.moc"
