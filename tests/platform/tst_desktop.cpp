/*
 * Tests the Linux desktop layer: mailto and web address checks, the built-in chime and the
 * external wave players, the lookup of desktop applications by MIME type, the opening of documents
 * and the Open With chooser, special folders, and file times. Tests that launch programs share one
 * IsolatedDesktop, a temporary folder that the XDG variables and HOME point at. That folder holds
 * scripted application entries whose Exec runs a recorder script, so each launch leaves a log of
 * the arguments it got. main builds that desktop before QApplication, because the desktop's
 * applications are read once per process. Shell-sensitive file names and quoted field codes check
 * that a path always reaches a program as one untouched argument.
 */
#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_entries.h"
#include "platform/desktop/open_with_dialog.h"
#include "platform/desktop/wave_file.h"
#include "platform/desktop/wave_player.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Creates any missing parent folders first; a failed open ends the helper through QVERIFY, which
// fails the running test.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Scripts written here must be executable so that the player list and the desktop entries can
    // run them directly.
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// Returns an empty array while the file is missing, so QTRY_COMPARE keeps polling until a launched
// program has written its log.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One desktop for the whole test, set up before anything asks for the desktop's
// applications (they are read once per process): its applications, their defaults, the
// system's MIME database and a home folder, all in one folder.
class IsolatedDesktop {
public:
    // Built on first use and kept for the whole process, so every test sees the same environment
    // that was set before QApplication started.
    static IsolatedDesktop& instance() {
        static IsolatedDesktop desktop;
        return desktop;
    }
    QString path() const { return mDir.path(); }
    // Path of a log file that the recorder writes, named after the entry that launched it.
    QString log(const char* name) const { return mDir.path() + QLatin1Char('/') + name; }

private:
    IsolatedDesktop() {
        const QString root = mDir.path();
        QDir().mkpath(root + QStringLiteral("/mime"));
        // The system MIME database is linked in under the isolated data folders, so type detection
        // and subclassing, such as a C source being plain text, still work.
        QFile::link(QStringLiteral("/usr/share/mime"), root + QStringLiteral("/mime/mime"));
        // HOME points into the folder too, so the documents folder that the tests expect lies
        // under path().
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_DATA_DIRS", (root + "/system:" + root + "/mime").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + "/etc").toUtf8());

        // Writes its arguments, counted, to the log named by its first argument.
        const QString recorder = root + QStringLiteral("/bin/record");
        // The recorder writes to a temporary file and renames it, so a polling reader never sees a
        // partly written log.
        writeFile(recorder,
                  "#!/bin/sh\nlog=\"$1\"; shift\nprintf '%s|' \"$#\" \"$@\" > \"$log.tmp\"\n"
                  "mv \"$log.tmp\" \"$log\"\n",
                  true);
        auto entry = [&](const char* folder, const char* id, const QString& body) {
            writeFile(root + QLatin1Char('/') + folder + QStringLiteral("/applications/") + id,
                      (QStringLiteral("[Desktop Entry]\nType=Application\n") + body).toUtf8());
        };
        // The user-level entry, which mimeapps.list later makes the default for text/plain.
        entry("data", "open-it.desktop",
              QStringLiteral("Name=Open It\nExec=\"%1\" \"%2\" %f\nMimeType=text/plain;\n")
                  .arg(recorder, log("opened")));
        // The system-level entry carries a translated name and takes a list of URLs through %U.
        entry("system", "editor.desktop",
              QStringLiteral("Name=Editor\nName[de]=Bearbeiter\nExec=\"%1\" \"%2\" %U\n"
                             "MimeType=text/plain;text/x-csrc;\n")
                  .arg(recorder, log("edited")));
        // A hidden entry must never be offered, even though the cache lists it for text/plain.
        entry("data", "hidden.desktop",
              QStringLiteral("Name=Hidden\nHidden=true\nExec=true %f\nMimeType=text/plain;\n"));
        entry("data", "images.desktop",
              QStringLiteral("Name=Images\nExec=true %f\nMimeType=image/png;\n"));
        // Their field codes stand inside a quoted argument, which hands the path to a shell.
        entry("data", "quoted.desktop",
              QStringLiteral("Name=Quoted\nExec=sh -c \"echo %f > '%1'\"\n"
                             "MimeType=text/csv;\n")
                  .arg(log("quoted")));
        // Same idea with single quotes; both entries write to the same "quoted" log, which must
        // never appear.
        entry("data", "single.desktop",
              QStringLiteral("Name=Single\nExec=sh -c 'echo %f > \"%1\"'\n"
                             "MimeType=text/markdown;\n")
                  .arg(log("quoted")));
        // The index of types that the desktop's package tools keep beside the entries.
        writeFile(root + QStringLiteral("/data/applications/mimeinfo.cache"),
                  "[MIME Cache]\ntext/plain=open-it.desktop;hidden.desktop;\n"
                  "image/png=images.desktop;\ntext/csv=quoted.desktop;\n"
                  "text/markdown=single.desktop;\n");
        // The system folder has its own cache, so Editor is found through XDG_DATA_DIRS and not
        // through the user's folder.
        writeFile(root + QStringLiteral("/system/applications/mimeinfo.cache"),
                  "[MIME Cache]\ntext/plain=editor.desktop;\ntext/x-csrc=editor.desktop;\n");
        // Defaults for each type; the csv and markdown defaults are the entries with quoted field
        // codes, which must be refused.
        writeFile(root + QStringLiteral("/config/mimeapps.list"),
                  "[Default Applications]\ntext/plain=open-it.desktop;\n"
                  "text/x-csrc=editor.desktop;\ntext/csv=quoted.desktop;\n"
                  "text/markdown=single.desktop;\n");
    }

    QTemporaryDir mDir;
};

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    // The ?bcc and &body parts of the address must stay inside the mailto path, percent-encoded,
    // leaving subject as the only query item.
    void mailAddressCannotAddFields() {
        const QString url =
            MailUrl(QStringLiteral("support@kavro.example?bcc=all@x.example&body=hi"),
                    QStringLiteral("Tessaleaf 3 - QZ - Version 3.1.3: "));
        const QUrl parsed(url);
        QCOMPARE(parsed.scheme(), QStringLiteral("mailto"));
        QCOMPARE(parsed.path(QUrl::FullyDecoded),
                 QStringLiteral("support@kavro.example?bcc=all@x.example&body=hi"));
        const QUrlQuery query(parsed);
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Tessaleaf 3 - QZ - Version 3.1.3: "));
        // Blanks become %20 and the ampersand becomes %26, so the subject cannot split into more
        // fields.
        QCOMPARE(MailUrl(QStringLiteral("support@kavro.example"), QStringLiteral("a & b")),
                 QStringLiteral("mailto:support@kavro.example?subject=a%20%26%20b"));
    }

    // Only http and https with a host count as web addresses, whatever the case of the scheme.
    void webAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << QStringLiteral("https://www.kavrorevu.example/") << true;
        QTest::newRow("http") << QStringLiteral("http://kavrorevu.example/rate?x=1") << true;
        QTest::newRow("upper case") << QStringLiteral("HTTPS://kavrorevu.example") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://kavrorevu.example/") << false;
        QTest::newRow("program") << QStringLiteral("/usr/bin/xterm") << false;
        QTest::newRow("no host") << QStringLiteral("http://") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void webAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(IsWebAddress(address), web);
        // Anything not judged a web address must also be refused by openWebPage itself.
        if (!web)
            QVERIFY(!LinuxDesktop().openWebPage(address));
    }

    void chimeIsAShortWave() {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/kavro.wav");
        // The built-in chime is expected to last 900 ms; a file with the wrong header and a
        // missing file both give -1.
        writeFile(path, WaveFile::kavroChime());
        QCOMPARE(WaveFile::durationMs(path), qint64(900));
        writeFile(folder.path() + QStringLiteral("/not.wav"), "RIFFxxxxTEXT");
        QCOMPARE(WaveFile::durationMs(folder.path() + QStringLiteral("/not.wav")), qint64(-1));
        QCOMPARE(WaveFile::durationMs(folder.path() + QStringLiteral("/missing.wav")), qint64(-1));
    }

    void playerGetsTheFileAsOneArgument() {
        QTemporaryDir folder;
        const QString sound = folder.path() + QStringLiteral("/program folder/kavro.wav");
        writeFile(sound, WaveFile::kavroChime());
        const QString log = folder.path() + QStringLiteral("/args");
        const QString failing = folder.path() + QStringLiteral("/no-device");
        writeFile(failing, "#!/bin/sh\nexit 1\n", true);
        const QString player = folder.path() + QStringLiteral("/player");
        writeFile(
            player,
            QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '%1'\n").arg(log).toUtf8(),
            true);
        // Players are tried in order: a name found nowhere, a script that exits with 1, then the
        // one that records its arguments.
        WavePlayer::setPlayers({QStringLiteral("no-such-player-anywhere"), failing, player});
        QVERIFY(Desktop().playWave(sound) == false); // the inert desktop plays nothing
        QVERIFY(LinuxDesktop().playWave(sound));
        // "1|" means exactly one argument, so the blank in "program folder" did not split the
        // path.
        QCOMPARE(QString::fromUtf8(readFile(log)), QStringLiteral("1|") + sound + QLatin1Char('|'));
        WavePlayer::setPlayers({});
    }

    void noPlayerOrNoSoundPlaysNothing() {
        QTemporaryDir folder;
        const QString sound = folder.path() + QStringLiteral("/kavro.wav");
        writeFile(sound, WaveFile::kavroChime());
        WavePlayer::setPlayers({QStringLiteral("no-such-player-anywhere")});
        QVERIFY(!WavePlayer::play(sound));
        const QString player = folder.path() + QStringLiteral("/player");
        writeFile(player, "#!/bin/sh\ntouch \"$1.played\"\n", true);
        WavePlayer::setPlayers({player});
        // A missing sound file must fail before any player runs, which the absent .played marker
        // shows.
        QVERIFY(!WavePlayer::play(folder.path() + QStringLiteral("/missing.wav")));
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/missing.wav.played")));
        WavePlayer::setPlayers({});
    }

    void aStuckPlayerIsStoppedAfterTheSoundAndAGrace() {
        QTemporaryDir folder;
        const QString sound = folder.path() + QStringLiteral("/short.wav");
        // 2205 samples at 22050 Hz make 100 ms of silence.
        writeFile(sound, WaveFile::pcm16(QVector<qint16>(2205, 0), 22050)); // 100 ms
        const QString player = folder.path() + QStringLiteral("/stuck");
        writeFile(player, "#!/bin/sh\nexec sleep 60\n", true);
        WavePlayer::setPlayers({player});
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!WavePlayer::play(sound));
        // The player is expected to be stopped after the sound's length plus kGraceMs; the bounds
        // allow 200 ms early and 3000 ms late.
        QVERIFY(clock.elapsed() >= 100 + WavePlayer::kGraceMs - 200);
        QVERIFY(clock.elapsed() < 100 + WavePlayer::kGraceMs + 3000);
        WavePlayer::setPlayers({});
    }

    void applicationsForAType() {
        auto names = [](const QString& type) {
            QStringList found;
            for (const DesktopApplication& application : DesktopEntries::applicationsFor(type))
                found << application.name;
            return found;
        };
        const QStringList text = names(QStringLiteral("text/plain"));
        // The default from mimeapps.list comes first; Hidden is left out and Images is left out
        // because it does not handle text.
        QCOMPARE(text.value(0), QStringLiteral("Open It"));
        QVERIFY(text.contains(QStringLiteral("Editor")));
        QVERIFY(!text.contains(QStringLiteral("Hidden")));
        QVERIFY(!text.contains(QStringLiteral("Images")));
        // A C source is plain text too: its own default first, the text programs after it.
        const QStringList source = names(QStringLiteral("text/x-csrc"));
        QCOMPARE(source.value(0), QStringLiteral("Editor"));
        QVERIFY(source.contains(QStringLiteral("Open It")));
        // An unknown type gives no applications, and defaultApplicationFor reports false for it.
        QVERIFY(names(QStringLiteral("application/x-no-such-type")).isEmpty());
        DesktopApplication none;
        QVERIFY(!DesktopEntries::defaultApplicationFor(QStringLiteral("application/x-no-such-type"),
                                                       none));
    }

    void fieldCodesInsideQuotes_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<bool>("usable");
        // An entry is usable only when no file or URL field code stands inside quotes or after an
        // escaped blank or quote; %c, the name, may be quoted, and %% is a literal percent.
        QTest::newRow("plain") << QStringLiteral("viewer --open %f") << true;
        QTest::newRow("quoted program") << QStringLiteral("\"/opt/My Viewer/viewer\" %U") << true;
        QTest::newRow("literal percent") << QStringLiteral("sh -c \"echo 100%%f\"") << true;
        QTest::newRow("name in quotes") << QStringLiteral("viewer \"--title=%c\" %f") << true;
        QTest::newRow("file in quotes") << QStringLiteral("sh -c \"viewer %f\"") << false;
        QTest::newRow("url in quotes") << QStringLiteral("viewer \"--url=%u\"") << false;
        QTest::newRow("file in single quotes") << QStringLiteral("sh -c 'viewer %f'") << false;
        QTest::newRow("single quote inside double")
            << QStringLiteral("sh -c \"viewer 'x' %f\"") << false;
        QTest::newRow("after single-quoted text") << QStringLiteral("viewer '--a b' %f") << true;
        QTest::newRow("escaped blank") << QStringLiteral("sh -c viewer\\ %f") << false;
        QTest::newRow("option with the file") << QStringLiteral("viewer --file=%f") << true;
        QTest::newRow("unclosed quote") << QStringLiteral("viewer \"%f") << false;
        QTest::newRow("after an escaped quote")
            << QStringLiteral("sh -c \"viewer \\\" %F\"") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void fieldCodesInsideQuotes() {
        QFETCH(QString, exec);
        QFETCH(bool, usable);
        DesktopApplication application;
        application.exec = exec;
        QCOMPARE(DesktopEntries::isUsable(application), usable);
    }

    void openingADocument() {
        const IsolatedDesktop& desktop = IsolatedDesktop::instance();
        const QString folder = desktop.path() + QStringLiteral("/My Files");
        // A folder that does not exist gives SE_ERR_PNF, while a missing file in an existing
        // folder gives SE_ERR_FNF, as the next two checks show once other.txt has created My
        // Files.
        QCOMPARE(LinuxDesktop().openDocument(desktop.path() + QStringLiteral("/nowhere/x.txt")),
                 SE_ERR_PNF);
        QCOMPARE(LinuxDesktop().openDocument(folder + QStringLiteral("/missing.txt")), SE_ERR_PNF);
        writeFile(folder + QStringLiteral("/other.txt"), "x");
        QCOMPARE(LinuxDesktop().openDocument(folder + QStringLiteral("/missing.txt")), SE_ERR_FNF);
        // Links written on another system.
        QCOMPARE(LinuxDesktop().openDocument(QStringLiteral("C:\\Papers\\tax 2004.pdf")),
                 SE_ERR_PNF);
        QCOMPARE(LinuxDesktop().openDocument(QStringLiteral("\\\\server\\share\\a.doc")),
                 SE_ERR_PNF);
        // No program for this kind of file.
        const QString binary = folder + QStringLiteral("/scan.raw-unknown");
        writeFile(binary, QByteArray("\x00\x01\x02\xff\xfe", 5));
        // A file whose type no entry handles gives SE_ERR_NOASSOC.
        QCOMPARE(LinuxDesktop().openDocument(binary), SE_ERR_NOASSOC);

        // A name a shell would act on reaches the program as one argument, untouched.
        const QString document =
            folder + QStringLiteral("/tax;2004 $(touch pwned) O'Neil \"x\".txt");
        writeFile(document, "Dear Ann,\n");
        // A result above 32 means success, as with ShellExecute.
        QVERIFY(LinuxDesktop().openDocument(document) > 32);
        QTRY_COMPARE(QString::fromUtf8(readFile(desktop.log("opened"))),
                     QStringLiteral("1|") + document + QLatin1Char('|'));
        // Neither the document's folder nor the working folder may gain the file that the name's
        // command substitution would create.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/pwned")));
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    }

    void aDefaultWithAQuotedFieldCodeIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("refused");
        QTest::newRow("double quotes") << QStringLiteral("rates;$(touch pwned) 'a'.csv")
                                       << QStringLiteral("text/csv") << QStringLiteral("Quoted");
        QTest::newRow("single quotes")
            << QStringLiteral("notes;touch${IFS}pwned;.md") << QStringLiteral("text/markdown")
            << QStringLiteral("Single");
    }

    // Opening through a default whose Exec quotes its field code must be refused with
    // SE_ERR_ASSOCINCOMPLETE and not run.
    void aDefaultWithAQuotedFieldCodeIsRefused() {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, refused);
        const IsolatedDesktop& desktop = IsolatedDesktop::instance();
        const QString document = desktop.path() + QStringLiteral("/My Files/") + name;
        writeFile(document, "a,b\n1,2\n");
        // Checks first that the name's extension maps to the type whose default is the quoted
        // entry, so the refusal below is really about that entry.
        QCOMPARE(DesktopEntries::mimeTypeOf(document), type);
        QCOMPARE(LinuxDesktop().openDocument(document), SE_ERR_ASSOCINCOMPLETE);
        // The chooser offers the programs that take the path safely, and not that one.
        OpenWithDialog chooser(document);
        QStringList offered;
        for (int row = 0; row < chooser.lstPrograms->count(); ++row)
            offered << chooser.lstPrograms->item(row)->text();
        QVERIFY(!offered.contains(refused));
        QVERIFY(offered.contains(QStringLiteral("Open It")));
        // Gives any wrongly started program time to write its log before the absence checks.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(desktop.log("quoted")));
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    }

    void openWithChooser() {
        const IsolatedDesktop& desktop = IsolatedDesktop::instance();
        const QString document = desktop.path() + QStringLiteral("/My Files/notes 2.c");
        writeFile(document, "int main(void) { return 0; }\n");
        OpenWithDialog chooser(document);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Open With"));
        // For a C source the chooser lists the type's own default, Editor, first.
        QCOMPARE(chooser.lstPrograms->item(0)->text(), QStringLiteral("Editor"));
        QCOMPARE(chooser.cmdBrowse->text(), QStringLiteral("Browse..."));
        // Confirming with the first program selected launches it with the document as one argument
        // and accepts the dialog.
        chooser.cmdOK_Click();
        QTRY_COMPARE(QString::fromUtf8(readFile(desktop.log("edited"))),
                     QStringLiteral("1|") + document + QLatin1Char('|'));
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }

    void documentsFolder() {
        const IsolatedDesktop& desktop = IsolatedDesktop::instance();
        QString path = QStringLiteral("old");
        // Without CSIDL_FLAG_CREATE a Documents folder that does not exist gives E_FAIL and clears
        // the path passed in.
        QCOMPARE(LinuxDesktop().specialFolderPath(CSIDL_COMMON_DOCUMENTS, path), E_FAIL);
        QCOMPARE(path, QString());
        QCOMPARE(LinuxDesktop().specialFolderPath(CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, path),
                 S_OK);
        QCOMPARE(path, desktop.path() + QStringLiteral("/Documents"));
        QVERIFY(QFileInfo(path).isDir());
        // An identifier other than the common documents folder gives E_INVALIDARG.
        QCOMPARE(LinuxDesktop().specialFolderPath(0x1A, path), E_INVALIDARG);
    }

    void fileTimesOfFilesOnly() {
        QTemporaryDir folder;
        writeFile(folder.path() + QStringLiteral("/a"), "x");
        FILETIME c;
        FILETIME a;
        FILETIME w;
        QVERIFY(LinuxDesktop().fileTimes(folder.path() + QStringLiteral("/a"), c, a, w));
        // A real file gets a nonzero write time; folders and missing paths both give false.
        QVERIFY(w.dwHighDateTime > 0);
        QVERIFY(!LinuxDesktop().fileTimes(folder.path(), c, a, w));
        QVERIFY(!LinuxDesktop().fileTimes(folder.path() + QStringLiteral("/b"), c, a, w));
    }
};

int main(int argc, char** argv) {
    // Sets the environment before QApplication exists, which is why the test has its own main
    // instead of QTEST_MAIN.
    IsolatedDesktop::instance();
    QApplication application(argc, argv);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktop.moc"
