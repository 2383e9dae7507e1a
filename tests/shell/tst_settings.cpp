/*
 * Checks the settings layer, which reads and writes string values under the program's key through
 * a registry API backed by one JSON file per root key. Most tests first open a TemporaryRegistry,
 * which points the registry at a scratch folder whose machine file can be inspected or edited
 * directly. The folder and full-disk tests instead call Registry::setFolder and reset it with
 * empty text afterwards. SetRegString writes under HKEY_LOCAL_MACHINE and readSetting reads back
 * through GetRegString. The raw RegOpenKeyExA and RegQueryValueExA calls show the stored type and
 * byte size.
 */
#include "platform/registry/registry.h"
#include "shell/settings.h"
#include "support/small_disk.h"
#include "support/temporary_registry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes a value of any type straight through the registry calls.
void writeTyped(const QString& name, DWORD type, const QByteArray& data) {
    // Stores the bytes exactly as given, with any type, going around SetRegString so tests can
    // plant values it would not write itself.
    HKEY key = 0;
    QCOMPARE(RegCreateKeyA(HKEY_LOCAL_MACHINE, ProgramKey(), &key), ERROR_SUCCESS);
    QCOMPARE(RegSetValueExA(key, name, type, data, static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    RegCloseKey(key);
}

QString readSetting(const QString& name) {
    return GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), name);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void programKeyIsJoinedFromCompanyAndTitle() {
        QCOMPARE(ProgramKey(), QStringLiteral("SOFTWARE\\KAVRO Revu\\Tessaleaf 3 - QZ\\3.00.000"));
    }

    void missingKeyReadsEmpty() {
        TemporaryRegistry registry;
        // Reading from an empty registry gives empty text for each name and must not create the
        // machine file.
        for (const char* name : {"AddMoreData", "PlaySoundOnExit", "CurrentState", "UserName"})
            QCOMPARE(readSetting(QString::fromLatin1(name)), QString());
        QVERIFY(!QFile::exists(registry.machineFile()));
    }

    void writtenValueReadsBack() {
        TemporaryRegistry registry;
        QCOMPARE(
            SetRegString(ProgramKey(), QStringLiteral("PlaySoundOnExit"), QStringLiteral("False")),
            ERROR_SUCCESS);
        QCOMPARE(readSetting(QStringLiteral("PlaySoundOnExit")), QStringLiteral("False"));
        QCOMPARE(readSetting(QStringLiteral("AddMoreData")), QString());
    }

    void firstWriteCreatesTheKeyAndItsParents() {
        TemporaryRegistry registry;
        HKEY key = 0;
        // Before any write not even the second level exists; a single SetRegString then creates
        // all four levels down to the program key.
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\KAVRO Revu"), 0,
                               KEY_QUERY_VALUE, &key),
                 ERROR_FILE_NOT_FOUND);
        QCOMPARE(SetRegString(ProgramKey(), QStringLiteral("UpdateDb"), QStringLiteral("2")),
                 ERROR_SUCCESS);
        for (const char* path :
             {"SOFTWARE", "SOFTWARE\\KAVRO Revu", "SOFTWARE\\KAVRO Revu\\Tessaleaf 3 - QZ",
              "SOFTWARE\\KAVRO Revu\\Tessaleaf 3 - QZ\\3.00.000"}) {
            QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, QString::fromLatin1(path), 0,
                                   KEY_QUERY_VALUE, &key),
                     ERROR_SUCCESS);
            QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
        }
    }

    void emptyTextIsAnEmptyStringValue() {
        TemporaryRegistry registry;
        QCOMPARE(SetRegString(ProgramKey(), QStringLiteral("CurrentState"), QString()),
                 ERROR_SUCCESS);
        QCOMPARE(readSetting(QStringLiteral("CurrentState")), QString());
        HKEY key = 0;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProgramKey(), 0, KEY_QUERY_VALUE, &key),
                 ERROR_SUCCESS);
        DWORD type = REG_NONE;
        // size starts at 99 so the check below proves the query sets it. Empty text is stored as
        // REG_SZ with zero bytes, with no closing NUL counted.
        DWORD size = 99;
        QCOMPARE(RegQueryValueExA(key, QStringLiteral("CurrentState"), &type, nullptr, &size),
                 ERROR_SUCCESS);
        QCOMPARE(type, REG_SZ);
        QCOMPARE(size, DWORD(0));
        RegCloseKey(key);
    }

    void storedFormCountsTheClosingNul() {
        TemporaryRegistry registry;
        SetRegString(ProgramKey(), QStringLiteral("TV1_Width"), QStringLiteral(" 3375"));
        HKEY key = 0;
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProgramKey(), 0, KEY_QUERY_VALUE, &key);
        DWORD type = REG_NONE;
        DWORD size = 0;
        QCOMPARE(RegQueryValueExA(key, QStringLiteral("TV1_Width"), &type, nullptr, &size),
                 ERROR_SUCCESS);
        // " 3375" is five characters plus the closing NUL, six bytes. A three-byte buffer then
        // gets ERROR_MORE_DATA, and small is set to the six bytes needed, while GetRegString still
        // reads the whole text.
        QCOMPARE(size, DWORD(6));
        QByteArray data;
        DWORD small = 3;
        QCOMPARE(RegQueryValueExA(key, QStringLiteral("TV1_Width"), &type, &data, &small),
                 ERROR_MORE_DATA);
        QCOMPARE(small, DWORD(6));
        RegCloseKey(key);
        QCOMPARE(readSetting(QStringLiteral("TV1_Width")), QStringLiteral(" 3375"));
    }

    void textWithCommaOrNul_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        // Commas pass through unchanged. On reading, a NUL ends the text, so whatever follows the
        // first NUL is lost and a leading NUL reads as empty. Accented letters must survive the
        // round trip.
        QTest::newRow("comma") << QStringLiteral("Folder Owner: A, B")
                               << QStringLiteral("Folder Owner: A, B");
        QTest::newRow("commas only") << QStringLiteral(",,") << QStringLiteral(",,");
        QTest::newRow("nul") << QStringLiteral("before") + QChar(0) + QStringLiteral("after")
                             << QStringLiteral("before");
        QTest::newRow("leading nul") << QString(QChar(0)) + QStringLiteral("x") << QString();
        QTest::newRow("accents") << QStringLiteral("Zoë's Kästen")
                                 << QStringLiteral("Zoë's Kästen");
    }

    void textWithCommaOrNul() {
        QFETCH(QString, written);
        QFETCH(QString, read);
        TemporaryRegistry registry;
        QCOMPARE(SetRegString(ProgramKey(), QStringLiteral("CurrentState"), written),
                 ERROR_SUCCESS);
        QCOMPARE(readSetting(QStringLiteral("CurrentState")), read);
    }

    void valueWithoutNulReadsWhole() {
        TemporaryRegistry registry;
        // Even without a closing NUL, the three stored bytes read back whole.
        writeTyped(QStringLiteral("UserName"), REG_SZ, QByteArray("Ada"));
        QCOMPARE(readSetting(QStringLiteral("UserName")), QStringLiteral("Ada"));
    }

    void otherTypesReadEmpty_data() {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");
        // Any type other than REG_SZ reads as empty through GetRegString, yet the raw query still
        // returns its own type and bytes. The expandable string's seven bytes include the
        // literal's NUL.
        QTest::newRow("number") << uint(REG_DWORD) << QByteArray("\x01\x00\x00\x00", 4);
        QTest::newRow("expandable string") << uint(REG_EXPAND_SZ) << QByteArray("%HOME%", 7);
        QTest::newRow("bytes") << uint(REG_BINARY) << QByteArray("True", 4);
    }

    void otherTypesReadEmpty() {
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        TemporaryRegistry registry;
        writeTyped(QStringLiteral("PlaySoundOnExit"), type, data);
        QCOMPARE(readSetting(QStringLiteral("PlaySoundOnExit")), QString());
        // The value is there, with its own type.
        HKEY key = 0;
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProgramKey(), 0, KEY_QUERY_VALUE, &key);
        DWORD stored = REG_NONE;
        QByteArray bytes;
        DWORD size = 64;
        QCOMPARE(RegQueryValueExA(key, QStringLiteral("PlaySoundOnExit"), &stored, &bytes, &size),
                 ERROR_SUCCESS);
        QCOMPARE(stored, DWORD(type));
        QCOMPARE(bytes, data);
        RegCloseKey(key);
    }

    void emptyNamesGive1010AndCreateNothing() {
        TemporaryRegistry registry;
        // An empty key path or an empty value name is refused with ERROR_BADKEY (1010) and writes
        // nothing: no file and no key.
        QCOMPARE(SetRegString(QString(), QStringLiteral("AddMoreData"), QStringLiteral("True")),
                 ERROR_BADKEY);
        QCOMPARE(SetRegString(ProgramKey(), QString(), QStringLiteral("True")), ERROR_BADKEY);
        QVERIFY(!QFile::exists(registry.machineFile()));
        HKEY key = 0;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProgramKey(), 0, KEY_QUERY_VALUE, &key),
                 ERROR_FILE_NOT_FOUND);
    }

    void namesIgnoreLetterCase() {
        TemporaryRegistry registry;
        // Paths and names match without regard to case, so the upper-case write replaces the first
        // value instead of adding a second, and lower-case reads find it.
        SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), QStringLiteral("True"));
        SetRegString(ProgramKey().toUpper(), QStringLiteral("ADDMOREDATA"),
                     QStringLiteral("False"));
        QCOMPARE(readSetting(QStringLiteral("addmoredata")), QStringLiteral("False"));
        QCOMPARE(
            GetRegString(HKEY_LOCAL_MACHINE, ProgramKey().toLower(), QStringLiteral("AddMoreData")),
            QStringLiteral("False"));
    }

    void everyReadIsFresh() {
        TemporaryRegistry registry;
        SetRegString(ProgramKey(), QStringLiteral("MigrateApp"), QStringLiteral("3"));
        // Another writer changes the file between two reads.
        QFile file(registry.machineFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        text.replace("\"3\\u0000\"", "\"4\\u0000\"");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        QCOMPARE(readSetting(QStringLiteral("MigrateApp")), QStringLiteral("4"));
    }

    void valuesPersistInTheUsersConfigurationFolder() {
        QTemporaryDir config;
        // The variable is saved and pointed at a scratch folder. Setting an empty folder then
        // makes the registry use its default, a fixed subfolder of that path holding one JSON file
        // per root key.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        Registry::setFolder(QString());
        QCOMPARE(Registry::folder(), config.path() + QStringLiteral("/tessaleaf"));
        QCOMPARE(SetRegString(ProgramKey(), QStringLiteral("ShowRateThisProduct"),
                              QStringLiteral("True")),
                 ERROR_SUCCESS);
        QVERIFY(
            QFile::exists(config.path() + QStringLiteral("/tessaleaf/HKEY_LOCAL_MACHINE.json")));
        QCOMPARE(readSetting(QStringLiteral("ShowRateThisProduct")), QStringLiteral("True"));
        qputenv("XDG_CONFIG_HOME", saved);
    }

    void corruptFileReadsEmptyAndIsKeptAsideOnWrite() {
        TemporaryRegistry registry;
        QFile file(registry.machineFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Text that is not JSON reads as empty. The next write starts a fresh file and keeps the
        // broken one beside it with a .bad suffix.
        file.write("{ not json");
        file.close();
        QCOMPARE(readSetting(QStringLiteral("AddMoreData")), QString());
        QCOMPARE(SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), QStringLiteral("True")),
                 ERROR_SUCCESS);
        QCOMPARE(readSetting(QStringLiteral("AddMoreData")), QStringLiteral("True"));
        QVERIFY(QFile::exists(registry.machineFile() + QStringLiteral(".bad")));
    }

    // A save that meets a full disk keeps the settings file as it was and says it failed.
    void fullDiskKeepsTheSettingsFile_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("a short value") << 10;
        QTest::newRow("a long value") << 40000;
    }

    void fullDiskKeepsTheSettingsFile() {
        QFETCH(int, length);
        // Mounts a 64k file system; without the rights to do so the test is skipped rather than
        // failed.
        SmallDisk disk("64k");
        if (!disk.mounted())
            QSKIP("Mounting a small file system needs administrator rights.");
        Registry::setFolder(disk.path());
        QCOMPARE(SetRegString(ProgramKey(), QStringLiteral("CurrentState"), QStringLiteral("db")),
                 ERROR_SUCCESS);
        const QString file = Registry::rootFile(HKEY_LOCAL_MACHINE);
        const auto contents = [&file] {
            QFile settings(file);
            return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        QFile filler(disk.path() + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Unbuffered 512-byte writes go on until one comes back short, which leaves the disk
        // without room for the next save.
        while (filler.write(QByteArray(512, 'f')) == 512) {
        }
        filler.close();
        const LONG result =
            SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), QString(length, 'x'));
        // The reset comes before the checks because a failing check returns at once and would
        // leave the registry on the small disk.
        Registry::setFolder(QString());
        QVERIFY(result != ERROR_SUCCESS);
        // The failed save must leave the earlier file byte for byte as it was.
        QCOMPARE(contents(), before);
    }

    void unknownHandlesAreRefused() {
        HKEY key = 0;
        // Handles other than the known root keys are refused with ERROR_BADKEY, both by open and
        // by close.
        QCOMPARE(RegOpenKeyExA(0x1234, QStringLiteral("x"), 0, KEY_QUERY_VALUE, &key),
                 ERROR_BADKEY);
        QCOMPARE(RegCloseKey(0x4321), ERROR_BADKEY);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
