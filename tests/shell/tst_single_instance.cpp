// A second start while the program runs: only the message, then the end; no window.
#include "platform/app/app.h"
#include "shell/start_end.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

// Runs Main while another holder already has the instance lock in the runtime folder.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondInstanceIsRefused() {
        QTemporaryDir runtime;
        // Points the runtime folder at a fresh temporary directory, so the lock file's path
        // belongs to this test only.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        // The first instance holds the lock.
        QLockFile first(runtime.path() + QStringLiteral("/tessaleaf.lock"));
        // A timeout of 0 takes the lock without waiting; the lock is held until first goes out of
        // scope after Main returns.
        QVERIFY(first.tryLock(0));

        int ends = 0;
        // Counts calls to the program-end hook instead of ending the test process.
        setProgramEnd([&] { ++ends; });
        bool opened = false;
        setMainWindowOpener([&] { opened = true; });
        ScriptedMessages boxes;

        Main();

        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral(
                     "This is a single user program and only one instance can run at a time."));
        QCOMPARE(
            boxes.at(0).title,
            QStringLiteral("Tessaleaf 3 - QZ: Attempt to run multiple instance of the program."));
        // Only an OK button is offered, and icon 0 means no icon flag is added.
        QCOMPARE(boxes.at(0).buttonSet(), int(vbOKOnly));
        QCOMPARE(boxes.at(0).icon(), 0);
        // The refusal ends the program exactly once, clears the running flag, never calls the
        // window opener and leaves no top-level window.
        QCOMPARE(ends, 1);
        QVERIFY(ProgramHasEnded());
        QVERIFY(!gProgramRunning);
        QVERIFY(!opened);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        // Clears the hook so later test functions do not count ends into a dead lambda.
        setProgramEnd({});
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
