#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_entries.h"
#include "platform/desktop/open_with_dialog.h"
#include "platform/desktop/wave_file.h"
#include "platform/desktop/wave_player.h"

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

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A data folder that holds only a link to the system's MIME database; the same one for the
// whole test, since the MIME database remembers its folders for a while.
QString mimeOnly() {
    static QTemporaryDir folder;
    static const bool linked =
        QFile::link(QStringLiteral("/usr/share/mime"), folder.path() + QStringLiteral("/mime"));
    Q_UNUSED(linked);
    return folder.path();
}

// A desktop of its own: applications, their defaults and a Documents folder in one folder.
class IsolatedDesktop {
public:
    IsolatedDesktop() {
        for (const char* name :
             {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            mSaved.append({name, qgetenv(name)});
        qputenv("HOME", mDir.path().toUtf8());
        qputenv("XDG_DATA_HOME", (mDir.path() + "/data").toUtf8());
        // The system's MIME database stays in view, its applications do not.
        qputenv("XDG_DATA_DIRS", (mDir.path() + "/system:" + mimeOnly()).toUtf8());
        qputenv("XDG_CONFIG_HOME", (mDir.path() + "/config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (mDir.path() + "/etc").toUtf8());
    }
    ~IsolatedDesktop() {
        for (const auto& [name, value] : mSaved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    QString path() const { return mDir.path(); }
    void addApplication(const QString& id, const QString& body, bool system = false) {
        writeFile(mDir.path() + (system ? "/system" : "/data") + "/applications/" + id,
                  body.toUtf8());
    }

private:
    QTemporaryDir mDir;
    QList<QPair<const char*, QByteArray>> mSaved;
};

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(MailUrl(QStringLiteral("support@kavro.example"), QStringLiteral("a & b")),
                 QStringLiteral("mailto:support@kavro.example?subject=a%20%26%20b"));
    }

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
        if (!web)
            QVERIFY(!LinuxDesktop().openWebPage(address));
    }

    void chimeIsAShortWave() {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/kavro.wav");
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
        WavePlayer::setPlayers({QStringLiteral("no-such-player-anywhere"), failing, player});
        QVERIFY(Desktop().playWave(sound) == false); // the inert desktop plays nothing
        QVERIFY(LinuxDesktop().playWave(sound));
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
        QVERIFY(!WavePlayer::play(folder.path() + QStringLiteral("/missing.wav")));
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/missing.wav.played")));
        WavePlayer::setPlayers({});
    }

    void aStuckPlayerIsStoppedAfterTheSoundAndAGrace() {
        QTemporaryDir folder;
        const QString sound = folder.path() + QStringLiteral("/short.wav");
        writeFile(sound, WaveFile::pcm16(QVector<qint16>(2205, 0), 22050)); // 100 ms
        const QString player = folder.path() + QStringLiteral("/stuck");
        writeFile(player, "#!/bin/sh\nexec sleep 60\n", true);
        WavePlayer::setPlayers({player});
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!WavePlayer::play(sound));
        QVERIFY(clock.elapsed() >= 100 + WavePlayer::kGraceMs - 200);
        QVERIFY(clock.elapsed() < 100 + WavePlayer::kGraceMs + 3000);
        WavePlayer::setPlayers({});
    }

    void applicationsForAType() {
        IsolatedDesktop desktop;
        desktop.addApplication(QStringLiteral("viewer.desktop"),
                               QStringLiteral("[Desktop Entry]\nType=Application\nName=Viewer\n"
                                              "Exec=viewer --open %f\nMimeType=text/plain;\n"));
        desktop.addApplication(QStringLiteral("editor.desktop"),
                               QStringLiteral("[Desktop Entry]\nType=Application\nName=Editor\n"
                                              "Name[de]=Bearbeiter\nExec=editor %U\n"
                                              "MimeType=text/plain;text/x-csrc;\n"),
                               true);
        desktop.addApplication(
            QStringLiteral("hidden.desktop"),
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Hidden\n"
                           "Hidden=true\nExec=hidden %f\nMimeType=text/plain;\n"));
        desktop.addApplication(QStringLiteral("images.desktop"),
                               QStringLiteral("[Desktop Entry]\nType=Application\nName=Images\n"
                                              "Exec=images %f\nMimeType=image/png;\n"));
        writeFile(desktop.path() + QStringLiteral("/config/mimeapps.list"),
                  "[Default Applications]\ntext/plain=editor.desktop;\n");

        QStringList names;
        for (const DesktopApplication& application :
             DesktopEntries::applicationsFor(QStringLiteral("text/plain")))
            names << application.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Editor"), QStringLiteral("Viewer")}));

        // A C source is plain text too: the text programs offer themselves.
        names.clear();
        for (const DesktopApplication& application :
             DesktopEntries::applicationsFor(QStringLiteral("text/x-csrc")))
            names << application.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Editor"), QStringLiteral("Viewer")}));

        QVERIFY(DesktopEntries::applicationsFor(QStringLiteral("application/x-no-such-type"))
                    .isEmpty());
    }

    void commandLines() {
        DesktopApplication application;
        application.name = QStringLiteral("Viewer");
        application.file = QStringLiteral("/usr/share/applications/viewer.desktop");
        const QString path = QStringLiteral("/home/ann/My Scans/tax 2004; \"final\".pdf");
        application.exec = QStringLiteral("viewer --open %f");
        QCOMPARE(DesktopEntries::commandLine(application, path),
                 (QStringList{QStringLiteral("viewer"), QStringLiteral("--open"), path}));
        application.exec = QStringLiteral("\"/opt/My Viewer/bin/viewer\" --title=%c %U");
        QCOMPARE(DesktopEntries::commandLine(application, path),
                 (QStringList{QStringLiteral("/opt/My Viewer/bin/viewer"),
                              QStringLiteral("--title=Viewer"),
                              QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}));
        application.exec = QStringLiteral("viewer");
        QCOMPARE(DesktopEntries::commandLine(application, path),
                 (QStringList{QStringLiteral("viewer"), path}));
        application.exec = QStringLiteral("viewer \"unclosed");
        QVERIFY(DesktopEntries::commandLine(application, path).isEmpty());
    }

    void openingADocument() {
        IsolatedDesktop desktop;
        const QString folder = desktop.path() + QStringLiteral("/My Files");
        const QString document = folder + QStringLiteral("/letter 1.txt");
        writeFile(document, "Dear Ann,\n");
        const QString log = desktop.path() + QStringLiteral("/opened");
        const QString program = desktop.path() + QStringLiteral("/bin/open-it");
        writeFile(
            program,
            QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                .arg(log)
                .toUtf8(),
            true);

        QCOMPARE(LinuxDesktop().openDocument(desktop.path() + QStringLiteral("/nowhere/x.txt")),
                 SE_ERR_PNF);
        QCOMPARE(LinuxDesktop().openDocument(folder + QStringLiteral("/missing.txt")), SE_ERR_FNF);
        // No program for text files on this desktop yet.
        QCOMPARE(LinuxDesktop().openDocument(document), SE_ERR_NOASSOC);

        desktop.addApplication(QStringLiteral("open-it.desktop"),
                               QStringLiteral("[Desktop Entry]\nType=Application\nName=Open It\n"
                                              "Exec=\"%1\" %f\nMimeType=text/plain;\n")
                                   .arg(program));
        QVERIFY(LinuxDesktop().openDocument(document) > 32);
        QTRY_COMPARE(QString::fromUtf8(readFile(log)),
                     QStringLiteral("1|") + document + QLatin1Char('|'));
    }

    void openWithChooser() {
        IsolatedDesktop desktop;
        const QString document = desktop.path() + QStringLiteral("/My Files/notes 2.txt");
        writeFile(document, "notes\n");
        const QString log = desktop.path() + QStringLiteral("/chosen");
        const QString program = desktop.path() + QStringLiteral("/bin/pick-me");
        writeFile(
            program,
            QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                .arg(log)
                .toUtf8(),
            true);
        desktop.addApplication(QStringLiteral("pick-me.desktop"),
                               QStringLiteral("[Desktop Entry]\nType=Application\nName=Pick Me\n"
                                              "Exec=%1 --file %f\nMimeType=text/plain;\n")
                                   .arg(program));
        OpenWithDialog chooser(document);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Open With"));
        QCOMPARE(chooser.lstPrograms->count(), 1);
        QCOMPARE(chooser.lstPrograms->item(0)->text(), QStringLiteral("Pick Me"));
        QCOMPARE(chooser.cmdBrowse->text(), QStringLiteral("Browse..."));
        chooser.cmdOK_Click();
        QTRY_COMPARE(QString::fromUtf8(readFile(log)),
                     QStringLiteral("2|--file|") + document + QLatin1Char('|'));
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }

    void documentsFolder() {
        IsolatedDesktop desktop;
        QString path = QStringLiteral("old");
        QCOMPARE(LinuxDesktop().specialFolderPath(CSIDL_COMMON_DOCUMENTS, path), E_FAIL);
        QCOMPARE(path, QString());
        QCOMPARE(LinuxDesktop().specialFolderPath(CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, path),
                 S_OK);
        QCOMPARE(path, desktop.path() + QStringLiteral("/Documents"));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(LinuxDesktop().specialFolderPath(0x1A, path), E_INVALIDARG);
    }

    void fileTimesOfFilesOnly() {
        QTemporaryDir folder;
        writeFile(folder.path() + QStringLiteral("/a"), "x");
        FILETIME c;
        FILETIME a;
        FILETIME w;
        QVERIFY(LinuxDesktop().fileTimes(folder.path() + QStringLiteral("/a"), c, a, w));
        QVERIFY(w.dwHighDateTime > 0);
        QVERIFY(!LinuxDesktop().fileTimes(folder.path(), c, a, w));
        QVERIFY(!LinuxDesktop().fileTimes(folder.path() + QStringLiteral("/b"), c, a, w));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
