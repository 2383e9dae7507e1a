/*
 * Stages the program's support files from the build's source folders into a temporary folder and
 * checks what StageProgramFiles and StageReportTemplates write and return. Each returns the paths
 * it wrote, so an empty list means nothing needed writing. A sound file the user changed is kept,
 * while a changed help file is written again. A template that will not load stops the staging with
 * a RuntimeError.
 */
#include "platform/app/runtime_error.h"
#include "platform/desktop/wave_file.h"
#include "tools/make_program_files/program_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFiles : public QObject {
    Q_OBJECT

private slots:
    void stagesTheSoundAndTheHelpFiles() {
        QTemporaryDir folder;
        const QString source = QStringLiteral(TESSALEAF_HELP_SOURCE);
        // A fresh folder gets four files: the sound and the help files named by HelpFileNames.
        const QStringList written = ProgramFiles::StageProgramFiles(folder.path(), source);
        QCOMPARE(written.size(), 4);
        // A positive duration shows that the staged sound reads as a wave file.
        QVERIFY(WaveFile::durationMs(folder.path() + QStringLiteral("/kavro.wav")) > 0);
        for (const QString& name : ProgramFiles::HelpFileNames())
            QVERIFY(QFile::exists(folder.path() + QLatin1Char('/') + name));
        // The second call on the same folder finds everything in place and writes nothing.
        QVERIFY(ProgramFiles::StageProgramFiles(folder.path(), source).isEmpty());
    }

    void keepsTheUsersSoundAndRefreshesOurHelp() {
        QTemporaryDir folder;
        const QString source = QStringLiteral(TESSALEAF_HELP_SOURCE);
        ProgramFiles::StageProgramFiles(folder.path(), source);
        QFile sound(folder.path() + QStringLiteral("/kavro.wav"));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.write("the user's own sound");
        sound.close();
        QFile help(folder.path() + QStringLiteral("/quirewell.hlp"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("old help");
        help.close();
        // Only the changed help file comes back, and the user's sound is not in the list; the
        // lines after prove its bytes are untouched.
        QCOMPARE(ProgramFiles::StageProgramFiles(folder.path(), source),
                 QStringList{folder.path() + QStringLiteral("/quirewell.hlp")});
        QVERIFY(sound.open(QIODevice::ReadOnly));
        QCOMPARE(sound.readAll(), QByteArray("the user's own sound"));
    }

    void stagesTheReportTemplatesAndRefusesABrokenOne() {
        QTemporaryDir folder;
        const QString source = QStringLiteral(TESSALEAF_REPORT_SOURCE);
        // Eight templates are written, one for each name in ReportTemplateNames.
        QCOMPARE(ProgramFiles::StageReportTemplates(folder.path(), source).size(), 8);
        for (const QString& name : ProgramFiles::ReportTemplateNames())
            QVERIFY(QFile::exists(folder.path() + QLatin1Char('/') + name));
        QVERIFY(ProgramFiles::StageReportTemplates(folder.path(), source).isEmpty());

        // Every template is copied to a second folder, and then lbl5266.rpt is replaced by "{}",
        // which is JSON but no template.
        QTemporaryDir broken;
        for (const QString& name : ProgramFiles::ReportTemplateNames())
            QFile::copy(source + QLatin1Char('/') + name, broken.filePath(name));
        QFile file(broken.filePath(QStringLiteral("lbl5266.rpt")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{}");
        file.close();
        try {
            // The staging reads from the broken folder into a target that already holds good
            // templates, and it still raises.
            ProgramFiles::StageReportTemplates(folder.path(), broken.path());
            QFAIL("a broken template was staged");
        } catch (const RuntimeError& error) {
            // The description names the broken file by its full path in the source folder, not in
            // the target.
            QVERIFY(error.description.contains(broken.filePath(QStringLiteral("lbl5266.rpt"))));
        }
    }
};

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_program_files.moc"
