/*
 * Checks the shell helpers for file extensions, text trimming, file times, special folders, screen
 * size and form scaling, one private slot per behaviour. File-time tests either install a
 * FakeDesktop, whose times map and specialFolder fields decide what the helpers see, or switch the
 * global desktop services to the Linux one to read a real file and then switch back. Expected
 * dates are written as plain UTC times and turned into FILETIME values through ticksOf and stamp.
 * ScriptedMessages catches any message boxes a helper raises, so a test can count and inspect
 * them.
 */
#include "platform/desktop/desktop.h"
#include "shell/file_helpers.h"
#include "shell/window_helpers.h"
#include "support/fake_desktop.h"
#include "support/scripted_messages.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Splits a 64-bit tick count into the two 32-bit halves of a FILETIME; for example 2^32 + 5 gives
// a high half of 1 and a low half of 5.
FILETIME stamp(quint64 ticks) {
    FILETIME result;
    result.dwLowDateTime = static_cast<std::uint32_t>(ticks & 0xFFFFFFFFULL);
    result.dwHighDateTime = static_cast<std::uint32_t>(ticks >> 32);
    return result;
}

// Ticks of a UTC time since 1601.
quint64 ticksOf(const QDateTime& time) {
    // Milliseconds since 1970 times 10000 gives 100-nanosecond ticks, and the constant moves the
    // origin back to 1601, so 1970-01-01 itself maps to exactly the constant.
    return 116444736000000000ULL + static_cast<quint64>(time.toMSecsSinceEpoch()) * 10000ULL;
}

// The parent owns and deletes the new widget; the name and geometry set here are what the resize
// test checks against.
template <typename Control> Control* control(QWidget* parent, const char* name, QRect geometry) {
    auto* widget = new Control(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

class TestHelpers : public QObject {
    Q_OBJECT

private slots:
    // The expected extension runs from the last dot to the end, dot included, in upper case. It is
    // taken over the whole path, so a dot in a folder name counts when the file has none. A
    // trailing dot or no dot gives empty text, and a leading dot makes the whole name the
    // extension.
    void fileExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("txt") << QStringLiteral("report.txt") << QStringLiteral(".TXT");
        QTest::newRow("last dot") << QStringLiteral("archive.tar.gz") << QStringLiteral(".GZ");
        QTest::newRow("none") << QStringLiteral("notes") << QString();
        QTest::newRow("trailing dot") << QStringLiteral("notes.") << QString();
        QTest::newRow("dot in folder")
            << QStringLiteral("C:\\data.old\\notes") << QStringLiteral(".OLD\\NOTES");
        QTest::newRow("linux folder")
            << QStringLiteral("/home/u/data.old/notes") << QStringLiteral(".OLD/NOTES");
        QTest::newRow("hidden") << QStringLiteral(".profile") << QStringLiteral(".PROFILE");
        QTest::newRow("mixed case") << QStringLiteral("Export.Csv") << QStringLiteral(".CSV");
        QTest::newRow("empty") << QString() << QString();
    }

    void fileExtension() {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QCOMPARE(GetFileExtension(name), extension);
    }

    void trimText() {
        // Only spaces are cut from the ends: tabs stay, as the third case shows, and all-space or
        // null text comes back empty.
        QCOMPARE(TrimText(QStringLiteral("  a b  ")), QStringLiteral("a b"));
        QCOMPARE(TrimText(QStringLiteral("    ")), QString());
        QCOMPARE(TrimText(QStringLiteral("\ta\t ")), QStringLiteral("\ta\t"));
        QCOMPARE(TrimText(QString()), QString());
    }

    void fileTimeToDate() {
        // Counts the message boxes raised while it lives; valid times must raise none.
        ScriptedMessages boxes;
        QCOMPARE(FileTimeToDate(stamp(0)), QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC));
        const QDateTime known(QDate(2004, 3, 4), QTime(13, 14, 15), Qt::UTC);
        // A time turned into ticks and back must come out unchanged. The 6000000 ticks added next
        // are 0.6 s, past the half-second point.
        QCOMPARE(FileTimeToDate(stamp(ticksOf(known))), known);
        // Half a second and more rounds up to the next second.
        QCOMPARE(FileTimeToDate(stamp(ticksOf(known) + 6000000)), known.addSecs(1));
        // The top bit of the low half counts as 2^31, not as a sign.
        FILETIME topBit;
        // 2147483648 ticks of 100 ns are 214.748 s, or 3 min 34.75 s after 1601, which rounds to
        // 3:35.
        topBit.dwLowDateTime = 0x80000000u;
        topBit.dwHighDateTime = 0;
        QCOMPARE(FileTimeToDate(topBit),
                 QDateTime(QDate(1601, 1, 1), QTime(0, 3, 35), Qt::UTC)); // 214.7483648 s
        QCOMPARE(boxes.count(), 0);
    }

    void fileTimeBeyondTheYear9999() {
        ScriptedMessages boxes;
        FILETIME far;
        far.dwLowDateTime = 0xFFFFFFFFu;
        far.dwHighDateTime = 0xFFFFFFFFu;
        // With every bit set the value is past any date the helper can hold. It then returns
        // midnight of 1899-12-30 and raises exactly one OK-only box with a fixed title and prompt.
        QCOMPARE(FileTimeToDate(far), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Tessaleaf 3 - QZ"));
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly));
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("Invalid procedure call or argument"));
    }

    void fileTimesThroughTheDesktop() {
        // The fake serves file times from its times map, keyed by path, in created, accessed,
        // written order.
        FakeDesktop desktop;
        const QDateTime created(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        const QDateTime accessed(QDate(2024, 7, 1), QTime(23, 59, 59), Qt::UTC);
        const QDateTime written(QDate(2020, 1, 1), QTime(0, 0, 1), Qt::UTC);
        desktop.times.insert(
            QStringLiteral("/data/Zivazuzazo.mdb"),
            {stamp(ticksOf(created)), stamp(ticksOf(accessed)), stamp(ticksOf(written))});
        QDateTime c;
        QDateTime a;
        QDateTime w;
        QVERIFY(GetFileTimes(QStringLiteral("/data/Zivazuzazo.mdb"), c, a, w, false));
        QCOMPARE(c, created);
        QCOMPARE(a, accessed);
        QCOMPARE(w, written);

        const QDateTime before(QDate(1999, 9, 9), QTime(9, 9, 9), Qt::UTC);
        // The outputs are preset so the failing call can be shown to leave all three untouched
        // rather than cleared.
        c = a = w = before;
        QVERIFY(!GetFileTimes(QStringLiteral("/data/missing.mdb"), c, a, w, false));
        QCOMPARE(c, before);
        QCOMPARE(a, before);
        QCOMPARE(w, before);
    }

    void fileTimesInLocalTime() {
        FakeDesktop desktop;
        const QDateTime accessed(QDate(2024, 7, 1), QTime(12, 0, 0), Qt::UTC);
        desktop.times.insert(QStringLiteral("f"), {stamp(0), stamp(ticksOf(accessed)), stamp(0)});
        QDateTime c;
        QDateTime a;
        QDateTime w;
        // With the last argument true, times come back as local wall-clock time but still tagged
        // UTC. In a zone two hours ahead, 12:00 UTC would come back as 14:00 tagged UTC.
        QVERIFY(GetFileTimes(QStringLiteral("f"), c, a, w, true));
        const QDateTime local = accessed.toLocalTime();
        QCOMPARE(a, QDateTime(local.date(), local.time(), Qt::UTC));
    }

    void fileTimesOfARealFile() {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/data.mdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Held open for writing by someone else: still readable.
        DesktopServices* previous = &Desktop();
        setDesktopServices(&LinuxDesktop());
        QDateTime c;
        QDateTime a;
        QDateTime w;
        QVERIFY(GetFileTimes(path, c, a, w, false));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // A file written moments ago must show access and write times within 300 seconds of now.
        QVERIFY(qAbs(a.secsTo(QDateTime(now.date(), now.time(), Qt::UTC))) < 300);
        QVERIFY(qAbs(w.secsTo(QDateTime(now.date(), now.time(), Qt::UTC))) < 300);
        QVERIFY(!GetFileTimes(folder.path() + QStringLiteral("/missing"), c, a, w, false));
        QVERIFY(!GetFileTimes(folder.path(), c, a, w, false)); // a folder is not a file
        setDesktopServices(previous);
    }

    void specialFolder() {
        FakeDesktop desktop;
        // The fake returns text with a NUL and junk after it; only the part before the first NUL
        // may reach path.
        desktop.specialFolder =
            QStringLiteral("/home/ann/Documents") + QChar(0) + QStringLiteral("junk");
        QString path = QStringLiteral("old");
        int result = -1;
        GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS, path, result);
        QCOMPARE(result, 0);
        QCOMPARE(path, QStringLiteral("/home/ann/Documents"));
        // The fake logs each call it gets, and exactly one folder request is expected, with its id
        // in hex.
        QCOMPARE(desktop.calls, QStringList{QStringLiteral("specialFolderPath:0x802e")});

        // When the fake reports E_FAIL, result carries that code and path is cleared rather than
        // keeping its old value.
        desktop.specialFolderResult = E_FAIL;
        GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS, path, result);
        QCOMPARE(result, E_FAIL);
        QCOMPARE(path, QString());
    }

    void screenSize() {
        int width = 0;
        int height = 0;
        GetScreenSize(width, height);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(width, screen.width());
        QCOMPARE(height, screen.height());
    }

    void resizeFormControls() {
        QWidget window;
        window.setObjectName(QStringLiteral("frmSearch"));
        auto* combo = control<QComboBox>(&window, "cmbKind", QRect(10, 20, 100, 22));
        auto* line = control<QFrame>(&window, "Line1", QRect(5, 60, 200, 2));
        line->setFrameShape(QFrame::HLine);
        auto* label = control<QLabel>(&window, "lblName", QRect(120, 20, 60, 22));
        auto* text = control<QLineEdit>(&window, "txtName", QRect(10, 80, 90, 24));
        auto* button = control<QPushButton>(&window, "cmdFind", QRect(110, 80, 70, 26));
        auto* timer = new QTimer(&window);
        timer->setObjectName(QStringLiteral("Timer1"));
        window.setGeometry(40, 50, 300, 200);
        const QRect windowBefore = window.geometry();

        // With whole-form scaling off, only the controls move and grow, and the window keeps its
        // geometry.
        gblnScaleWholeForm = false;
        ResizeFormControls(2.0f, 2.0f, &window);

        QCOMPARE(combo->geometry(), QRect(20, 40, 200, 22));  // keeps its height
        QCOMPARE(label->geometry(), QRect(240, 40, 120, 44)); // doubles its height
        // At factor 2, (10, 80, 90, 24) becomes (20, 160, 180, 24): position and width are
        // doubled, while the line edit, like the combo and the button, keeps its height.
        QCOMPARE(text->geometry(), QRect(20, 160, 180, 24));
        QCOMPARE(button->geometry(), QRect(220, 160, 140, 26));
        QCOMPARE(line->geometry(), QRect(5, 60, 200, 2)); // a line stays
        QCOMPARE(window.geometry(), windowBefore);

        // Scaling by 0.5 with the flag on undoes the doubling of the controls. It also halves the
        // window, from 300×200 to 150×100, and its position, from (40, 50) to (20, 25).
        gblnScaleWholeForm = true;
        ResizeFormControls(0.5f, 0.5f, &window);
        QCOMPARE(combo->geometry(), QRect(10, 20, 100, 22));
        QCOMPARE(label->geometry(), QRect(120, 20, 60, 22));
        QCOMPARE(window.geometry().size(), QSize(150, 100));
        QCOMPARE(window.pos(), QPoint(20, 25));
        // The flag is global, so it is reset to keep later tests from inheriting whole-form
        // scaling.
        gblnScaleWholeForm = false;
    }
};

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
