/*
 * Exercises the database layer through a scratch ProgramFolder per test: opening and refusing data
 * files, converting files whose schema names SQLite's NOCASE, the UNICODE_NOCASE collation,
 * recordset kinds, transactions, accounts, copying, compacting and repairing. Each slot acts
 * through DBEngine, Connection, OpenDataFile or the raw sqlite3 API, then compares thrown error
 * numbers, texts and file contents with fixed expectations. The helpers in the anonymous namespace
 * turn a thrown RuntimeError into its number, insert many rows at once, and collect one column.
 * Other helpers write files the way a build with a NOCASE collation wrote them, by registering
 * their own NOCASE collation on a plain sqlite3 handle.
 */
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/engine/pattern.h"
#include "platform/engine/workgroup.h"
#include "record_store/database_access.h"
#include "support/file_access_as.h"
#include "support/program_folder.h"
#include "support/read_only_folder.h"
#include "support/scripted_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Runs the action and returns the number of the RuntimeError it throws, or 0 when it returns
// normally. Exceptions of any other type are not caught and reach the test framework.
int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error.number;
    }
    // Tests compare against 0 to assert that an action raised nothing.
    return 0;
}

// Many rows in one transaction: name lists, owner first.
void addRows(const ProgramFolder& folder, const QList<QStringList>& rows) {
    // The second argument false gives a writable connection, as the conversion tests use it; true
    // is used for reading only.
    Connection db(folder.dataFile(), false);
    db.begin();
    for (const QStringList& names : rows) {
        QVariantList values;
        // Pads each row to the five path columns with nulls, so {"Owner 1", "Cabinet 2"} inserts
        // Owner 1, Cabinet 2, NULL, NULL, NULL. Names past the fifth are dropped.
        for (int i = 0; i < 5; ++i)
            values.append(i < names.size() ? QVariant(names.at(i)) : QVariant());
        db.execute(QStringLiteral("INSERT INTO records (Folder_Owner, File_Cabinet, "
                                  "Hanging_Folder, File_Folder, Document) VALUES (?,?,?,?,?)"),
                   values);
    }
    db.commit();
}

// Rewinds with MoveFirst and reads one field as text per row until Eof, leaving the recordset at
// Eof. MoveFirst raises on an empty set (see emptySetHasNoCurrentRecord), so callers pass sets
// known to have rows.
QStringList column(Recordset& rows, const QString& name) {
    QStringList values;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext())
        values.append(rows.Fields(name).toString());
    return values;
}

// Names whose order differs between the catalogue's case folding and SQLite's ASCII rules.
const QStringList kFoldedNames{QStringLiteral("\u00C9mile"),
                               QStringLiteral("\u00E9mile 2"),
                               QStringLiteral("Emma"),
                               QStringLiteral("\u03A3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2"),
                               QStringLiteral("\u03C3\u03B9\u03C3\u03C5\u03C6\u03BF\u03C2 2"),
                               QStringLiteral("zeta"),
                               QStringLiteral("\u00C5sa"),
                               QStringLiteral("\u00E5sa 2"),
                               QStringLiteral("Zoe")};

// What another SQLite program says of the file: its integrity check's answer, or "refused"
// when it cannot read the schema at all. None of the program's functions are registered.
QString foreignIntegrityCheck(const QString& path) {
    sqlite3* db = nullptr;
    QString answer;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
            answer = QStringLiteral("refused");
        } else {
            int rc;
            while ((rc = sqlite3_step(check)) == SQLITE_ROW)
                answer +=
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
            // Rows read before an error are thrown away, so a partial report never passes for
            // "ok".
            if (rc != SQLITE_DONE)
                answer = QStringLiteral("refused");
        }
        sqlite3_finalize(check);
    }
    // Called on every path: sqlite3_open_v2 can hand back a handle even when it fails, and
    // sqlite3_close accepts null.
    sqlite3_close(db);
    return answer;
}

// Runs statements on a file as a build that named the collation NOCASE did.
void runAsEarlierBuild(const QString& path, const QString& statements) {
    // Registers a collation under the name NOCASE that defers to CompareNoCase. This hides
    // SQLite's built-in ASCII NOCASE on this handle, so index entries written here are ordered by
    // the program's own comparison.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    sqlite3_create_collation_v2(
        db, "NOCASE", SQLITE_UTF8, nullptr,
        [](void*, int l1, const void* t1, int l2, const void* t2) -> int {
            // SQLite passes byte ranges with explicit lengths, not terminated strings, so each
            // length is given to fromUtf8.
            return CompareNoCase(QString::fromUtf8(static_cast<const char*>(t1), l1),
                                 QString::fromUtf8(static_cast<const char*>(t2), l2));
        },
        nullptr);
    char* error = nullptr;
    // sqlite3_exec runs the semicolon-separated statements in order and stops at the first
    // failure.
    const int rc = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked only after close, because a failing QVERIFY2 returns from the function and would
    // otherwise leave the handle open.
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// A data file as a build that named the collation NOCASE wrote it, with the catalogue's table
// and index and then the given statements.
QString earlierBuildFile(const ProgramFolder& folder, const QString& name,
                         const QString& statements) {
    // Takes the schema of a freshly made data file. Rows with null sql are left out, and so is
    // sqlite_sequence: SQLite creates that table itself with the first AUTOINCREMENT table and
    // refuses to let it be created by name.
    QString schema;
    {
        // Scoped so the read-only connection is closed before another file is written.
        Connection fresh(folder.dataFile(), true);
        for (const QVariantList& row :
             fresh
                 .query(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                                       "name <> 'sqlite_sequence'"))
                 .rows)
            schema += row.first().toString() + QStringLiteral(";\n");
    }
    // The empty file must exist first, because runAsEarlierBuild opens with SQLITE_OPEN_READWRITE
    // and without SQLITE_OPEN_CREATE.
    const QString path = folder.path() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.close();
    // Everything runs in one transaction. COMMIT is appended directly, so the statements must end
    // with a semicolon: "...VALUES ('Mona');" + "COMMIT;".
    runAsEarlierBuild(path, QStringLiteral("BEGIN;") +
                                QString(schema).replace(QStringLiteral("UNICODE_NOCASE"),
                                                        QStringLiteral("NOCASE")) +
                                statements + QStringLiteral("COMMIT;"));
    return path;
}

// Opens and closes its own read-only connection on each call, so it sees whatever earlier
// connections committed. It returns the first column of the first row.
QVariant valueOf(const QString& path, const QString& query) {
    Connection db(path, true);
    return db.query(query).rows.first().first();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name, which reads them with QFETCH.
class TestEngine : public QObject {
    Q_OBJECT

private slots:
    // Opening a path that does not exist must raise 3024 with a text naming that path, and the
    // attempt must not create the file.
    void missingFileRaises3024AndCreatesNothing() {
        ProgramFolder folder;
        const QString missing = folder.path() + QStringLiteral("/absent.mdb");
        try {
            DBEngine().OpenDatabase(missing, false, false, ConnectText());
            QFAIL("no error raised");
        } catch (const RuntimeError& error) {
            QCOMPARE(error.number, 3024);
            QCOMPARE(error.description, QStringLiteral("Could not find file '%1'.").arg(missing));
        }
        QVERIFY(!QFile::exists(missing));
    }

    void unusableFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("number");
        // An empty file and a file of plain text both expect 3343.
        QTest::newRow("empty file") << QByteArray() << 3343;
        QTest::newRow("not a database")
            << QByteArray("This is a letter, not a catalogue.\n").repeated(200) << 3343;
    }

    void unusableFiles() {
        QFETCH(QByteArray, content);
        QFETCH(int, number);
        ProgramFolder folder;
        QFile file(folder.dataFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // OpenDataFile is expected to reach the file just written at folder.dataFile().
        QCOMPARE(errorNumberOf([] { OpenDataFile(); }), number);
        // The unchanged size shows that the failed open neither truncated nor initialised the
        // file.
        QCOMPARE(QFile(folder.dataFile()).size(), content.size());
    }

    // A file that the system refuses to open, make or change is told with the system's reason,
    // never as missing or damaged: a program folder on a read-only medium, or one the user may
    // not write in or enter.
    void refusedFilesNameTheSystemsReason_data() {
        QTest::addColumn<bool>("readOnlyMedium");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        const QString readOnlyMedium = QStringLiteral("Read-only file system");
        const QString denied = QStringLiteral("Permission denied");
        // The %1 in each template is the folder path, filled in at the comparison once the folder
        // exists.
        const QString cannotOpen = QStringLiteral("Cannot open the file '%1/copy.mdb': %2.");
        const QString cannotUpdate =
            QStringLiteral("Cannot update. Database or object is read-only (%2).");
        // cannotOpen.arg("%1", reason) puts "%1" back in place of %1 and the reason in place of
        // %2. This gives "Cannot open the file '%1/copy.mdb': Read-only file system.", which still
        // takes the path later.
        QTest::newRow("copy onto a read-only medium")
            << true << 0755 << 0644 << "copy" << 3051
            << cannotOpen.arg(QStringLiteral("%1"), readOnlyMedium);
        // Mode 0555 lets the other user enter and read the folder but not create copy.mdb in it.
        QTest::newRow("copy into a folder not to be written")
            << false << 0555 << 0666 << "copy" << 3051
            << cannotOpen.arg(QStringLiteral("%1"), denied);
        QTest::newRow("new workgroup file on a read-only medium")
            << true << 0755 << 0644 << "workgroup" << 3051
            << QStringLiteral("Cannot open the file '%1/new.mdw': ") + readOnlyMedium +
                   QLatin1Char('.');
        QTest::newRow("change on a read-only medium")
            << true << 0755 << 0644 << "change" << 3027 << cannotUpdate.arg(readOnlyMedium);
        QTest::newRow("change in a folder not to be written")
            << false << 0555 << 0666 << "change" << 3027 << cannotUpdate.arg(denied);
        // The folder is writable, but the 0644 file lets only its owner write, so the change must
        // fail for the other user.
        QTest::newRow("change of a file not to be written")
            << false << 0755 << 0644 << "change" << 3027 << cannotUpdate.arg(denied);
        // Mode 0700 keeps the other user out of the folder altogether, so even a read-only open is
        // refused.
        QTest::newRow("open in a folder not to be entered")
            << false << 0700 << 0666 << "open" << 3051
            << QStringLiteral("Cannot open the file '%1/Zivazuzazo.mdb': ") + denied +
                   QLatin1Char('.');
        // The expected text names the .mdw file, so OpenDatabase must stop at the account check
        // before it touches the data file.
        QTest::newRow("account check in a folder not to be entered")
            << false << 0700 << 0666 << "account" << 3051
            << QStringLiteral("Cannot open the file '%1/Zivazuzazo.mdw': ") + denied +
                   QLatin1Char('.');
    }

    void refusedFilesNameTheSystemsReason() {
        QFETCH(bool, readOnlyMedium);
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(QString, action);
        QFETCH(int, number);
        QFETCH(QString, description);
        // FileAccessAs can only act as kNobody when the process has the rights to switch user.
        if (!FileAccessAs::possible())
            QSKIP("Checking files as another user needs administrator rights.");
        ProgramFolder folder;
        // A tree of "A/B" gives two rows (A and A/B); the final check counts them to show that
        // nothing was deleted.
        folder.addTree({QStringLiteral("A/B")});
        // The file's mode is set while the folder is still writable by the test.
        QVERIFY(::chmod(QFile::encodeName(folder.dataFile()).constData(), mode_t(fileMode)) == 0);
        std::optional<ReadOnlyFolder> medium;
        if (readOnlyMedium) {
            // The ReadOnlyFolder stays in scope to the end of the test. The case is skipped when
            // the folder could not actually be made read-only.
            medium.emplace(folder.path());
            if (!medium->readOnly())
                QSKIP("Mounting a file system needs administrator rights.");
        } else {
            QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), mode_t(folderMode)) == 0);
        }
        int raised = 0;
        QString told;
        {
            // Only the permission cases act as kNobody. The scope ends before the chmod below, so
            // the folder is restored with the test's own rights.
            std::optional<FileAccessAs> user;
            if (!readOnlyMedium)
                user.emplace(kNobody);
            try {
                if (action == QLatin1String("copy")) {
                    DBEngine().CopyDatabase(folder.dataFile(),
                                            folder.path() + QStringLiteral("/copy.mdb"));
                } else if (action == QLatin1String("workgroup")) {
                    Workgroup::CreateFile(folder.path() + QStringLiteral("/new.mdw"));
                } else if (action == QLatin1String("account")) {
                    DBEngine().OpenDatabase(folder.dataFile(), false, false, ConnectText());
                } else {
                    // "open" asks for a read-only connection; "change" asks for a writable one and
                    // relies on the DELETE to meet the refusal.
                    Connection db(folder.dataFile(), action == QLatin1String("open"));
                    db.execute(QStringLiteral("DELETE FROM records"));
                }
            } catch (const RuntimeError& error) {
                raised = error.number;
                told = error.description;
            }
        }
        if (!readOnlyMedium)
            ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        // Fills %1 in the expected text with this run's folder path.
        QCOMPARE(told, description.arg(folder.path()));
        QCOMPARE(raised, number);
        QCOMPARE(folder.rows().size(), 2);
    }

    // The reason for a refusal is found without opening the file: a close of any descriptor of
    // it would give up the locks of every other connection of the program, and let another
    // program write into a file that a compaction or a repair is about to replace.
    void aRefusalKeepsTheLocksOfTheOtherConnections() {
        // The sqlite3 shell plays the part of another program taking the write lock.
        const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite.isEmpty())
            QSKIP("The sqlite3 tool is not installed.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B")});
        Connection writer(folder.dataFile(), false);
        // BEGIN IMMEDIATE takes the write lock at once and holds it until the ROLLBACK at the end.
        writer.execute(QStringLiteral("BEGIN IMMEDIATE"));
        {
            // A second, read-only connection in the same process. Its DELETE must be refused with
            // 3027, and the block's end closes it.
            Connection reader(folder.dataFile(), true);
            int raised = 0;
            try {
                reader.execute(QStringLiteral("DELETE FROM records"));
            } catch (const RuntimeError& error) {
                raised = error.number;
            }
            QCOMPARE(raised, 3027);
        }
        QProcess other;
        // ".timeout 0" makes the shell fail at once instead of waiting. "database is locked" on
        // its stderr shows that the writer's lock outlived the refused reader and its close.
        other.start(sqlite, {QStringLiteral("-cmd"), QStringLiteral(".timeout 0"),
                             folder.dataFile(), QStringLiteral("BEGIN IMMEDIATE; COMMIT;")});
        QVERIFY(other.waitForFinished(30000));
        QVERIFY2(QString::fromUtf8(other.readAllStandardError())
                     .contains(QStringLiteral("database is locked")),
                 "another program could begin to write");
        // Releases the lock taken above.
        writer.execute(QStringLiteral("ROLLBACK"));
    }

    void tableMissingRaisesOnQuery() {
        ProgramFolder folder;
        // folder.sql works on the file directly, so the data file opens fine and only the later
        // query meets the missing table.
        folder.sql(QStringLiteral("DROP TABLE records"));
        const auto db = OpenDataFile();
        QCOMPARE(errorNumberOf([&] {
                     db->OpenRecordset(QStringLiteral("SELECT * FROM records"), dbOpenSnapshot);
                 }),
                 3078);
    }

    void accountIsChecked() {
        ProgramFolder folder;
        // A wrong password for the real user and an unknown user both give 3029. The default
        // OpenDataFile opens without error, and once the workgroup file is removed it gives 3028.
        QCOMPARE(errorNumberOf([&] {
                     DBEngine().OpenDatabase(folder.dataFile(), false, false,
                                             QStringLiteral(";uid=") + WorkgroupUserName() +
                                                 QStringLiteral(";pwd=wrong"));
                 }),
                 3029);
        QCOMPARE(errorNumberOf([&] {
                     DBEngine().OpenDatabase(folder.dataFile(), false, false,
                                             QStringLiteral(";uid=nobody;pwd=") +
                                                 WorkgroupPassword());
                 }),
                 3029);
        QCOMPARE(errorNumberOf([] { OpenDataFile(); }), 0);
        QFile::remove(folder.workgroupFile());
        QCOMPARE(errorNumberOf([] { OpenDataFile(); }), 3028);
    }

    void passwordIsNotStoredInTheClear() {
        ProgramFolder folder;
        QFile workgroup(folder.workgroupFile());
        QVERIFY(workgroup.open(QIODevice::ReadOnly));
        // Looks for the password's UTF-8 bytes anywhere in the raw workgroup file.
        QVERIFY(!workgroup.readAll().contains(WorkgroupPassword().toUtf8()));
    }

    void emptySetHasNoCurrentRecord() {
        ProgramFolder folder;
        const auto db = OpenDataFile();
        const auto rows =
            db->OpenRecordset(QStringLiteral("SELECT * FROM records"), dbOpenSnapshot);
        // A set with no rows starts at Eof. Moving to either end and reading a field all raise
        // 3021.
        QVERIFY(rows->Eof());
        QCOMPARE(errorNumberOf([&] { rows->MoveLast(); }), 3021);
        QCOMPARE(errorNumberOf([&] { rows->MoveFirst(); }), 3021);
        QCOMPARE(errorNumberOf([&] { rows->Fields(QStringLiteral("Document")); }), 3021);
    }

    void otherProgramsNeverReadTheIndexByOtherRules() {
        ProgramFolder folder;
        {
            // Scoped so the program's connection is closed before another SQLite handle opens the
            // file.
            const auto db = OpenDataFile();
            for (const QString& name : kFoldedNames)
                db->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                            {name});
        }
        // A program without UNICODE_NOCASE may refuse the file, but it must never report the index
        // as damaged because it orders the names by its own rules.
        const QString answer = foreignIntegrityCheck(folder.dataFile());
        QVERIFY2(answer == QLatin1String("ok") || answer == QLatin1String("refused"),
                 qPrintable(answer));
    }

    // A file whose schema names SQLite's NOCASE is converted on its first writable open, with
    // every row, its numbering and its index.
    void earlierSchemaIsConvertedKeepingEveryRow() {
        ProgramFolder folder;
        // The same schema read as in earlierBuildFile, kept inline here.
        QString schema;
        {
            Connection fresh(folder.dataFile(), true);
            for (const QVariantList& row :
                 fresh
                     .query(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL "
                                           "AND name <> 'sqlite_sequence'"))
                     .rows)
                schema += row.first().toString() + QStringLiteral(";\n");
        }
        const QString earlier = folder.path() + QStringLiteral("/earlier.mdb");
        QVERIFY(QFile(earlier).open(QIODevice::WriteOnly));
        QString statements =
            QStringLiteral("BEGIN;") +
            QString(schema).replace(QStringLiteral("UNICODE_NOCASE"), QStringLiteral("NOCASE"));
        // No name in kFoldedNames contains a quote, so the names can go inside '...' literals as
        // they are.
        for (const QString& name : kFoldedNames)
            statements += QStringLiteral("INSERT INTO records (Folder_Owner, File_Cabinet, "
                                         "Comments, Record_Marked) VALUES ('%1', 'Desk', "
                                         "'note of %1', 1);")
                              .arg(name);
        // With nine names the counters run 1 to 9. Deleting Counter 9 leaves eight rows while
        // sqlite_sequence still says 9, so the conversion must keep the stored sequence instead of
        // deriving it from the rows.
        statements += QStringLiteral("DELETE FROM records WHERE Counter = %1; COMMIT;")
                          .arg(kFoldedNames.size());
        runAsEarlierBuild(earlier, statements);
        // Reads every row in Counter order, each followed by the sqlite_sequence value, so both
        // rows and numbering are compared at once.
        const auto everything = [&earlier] {
            Connection db(earlier, true);
            return db
                .query(QStringLiteral("SELECT *, (SELECT seq FROM sqlite_sequence) FROM "
                                      "records ORDER BY Counter"))
                .rows;
        };
        const QList<QVariantList> before = everything();
        // Nine inserted less one deleted gives 8 rows.
        QCOMPARE(before.size(), kFoldedNames.size() - 1);

        { Connection converted(earlier, false); }
        // The writable open in the block above did the conversion; the rows and the sequence must
        // come out identical.
        QCOMPARE(everything(), before);
        Connection db(earlier, true);
        const QString converted =
            db.query(QStringLiteral("SELECT group_concat(sql) FROM sqlite_master"))
                .rows.first()
                .first()
                .toString();
        // The NOCASE collation must be gone, the records_path index must be made again, and
        // SQLite's own check must pass.
        QVERIFY(!converted.contains(QStringLiteral("COLLATE NOCASE")));
        QVERIFY(converted.contains(QStringLiteral("CREATE INDEX records_path")));
        QCOMPARE(db.query(QStringLiteral("PRAGMA integrity_check")).rows,
                 (QList<QVariantList>{{QStringLiteral("ok")}}));
        // Only the first name in kFoldedNames equals the upper-case query text ignoring case, so
        // exactly one row matches through the converted collation.
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM records WHERE Folder_Owner = ?"),
                          {QStringLiteral("\u00C9MILE")})
                     .rows.first()
                     .first()
                     .toInt(),
                 1);
        const QString answer = foreignIntegrityCheck(earlier);
        QVERIFY2(answer == QLatin1String("ok") || answer == QLatin1String("refused"),
                 qPrintable(answer));
    }

    // Views and triggers, a view's own triggers among them, are made again over the converted
    // table, and the old table's pages are given back to the file system.
    void earlierSchemaWithViewsAndTriggersIsConverted() {
        ProgramFolder folder;
        QString rows;
        // 500 rows with 200-character comments, about 100,000 bytes of text, make the old table
        // span many pages, so pages left behind would show in the free list.
        for (int i = 0; i < 500; ++i)
            rows += QStringLiteral("INSERT INTO records (Folder_Owner, Comments) VALUES ('Owner "
                                   "%1', '%2');")
                        .arg(i)
                        .arg(QString(200, QLatin1Char('c')));
        // Adds a view, a view over that view, a side table, an AFTER INSERT trigger on records,
        // and an INSTEAD OF trigger on the first view. Each of them must survive the rebuild of
        // records.
        const QString earlier = earlierBuildFile(
            folder, QStringLiteral("earlier.mdb"),
            rows + QStringLiteral(
                       "CREATE VIEW owners AS SELECT DISTINCT Folder_Owner FROM records;"
                       "CREATE VIEW first_owners AS SELECT * FROM owners LIMIT 3;"
                       "CREATE TABLE added (name TEXT);"
                       "CREATE TRIGGER noted AFTER INSERT ON records BEGIN INSERT INTO added "
                       "VALUES (new.Folder_Owner); END;"
                       "CREATE TRIGGER owner_added INSTEAD OF INSERT ON owners BEGIN INSERT INTO "
                       "records (Folder_Owner) VALUES (new.Folder_Owner); END;"));
        const qint64 before = QFileInfo(earlier).size();

        { Connection converted(earlier, false); }
        // An empty description means the conversion recorded no failure.
        QCOMPARE(TakeCollationUpgradeFailure().description, QString());
        QVERIFY(!valueOf(earlier, QStringLiteral("SELECT group_concat(sql) FROM sqlite_master"))
                     .toString()
                     .contains(QStringLiteral("COLLATE NOCASE")));
        // The 500 owners are distinct; first_owners limits the view over the view to 3.
        QCOMPARE(valueOf(earlier, QStringLiteral("SELECT count(*) FROM owners")), QVariant(500));
        QCOMPARE(valueOf(earlier, QStringLiteral("SELECT count(*) FROM first_owners")),
                 QVariant(3));
        // An empty free list and a file no larger than before show that the old table's pages were
        // released.
        QCOMPARE(valueOf(earlier, QStringLiteral("PRAGMA freelist_count")), QVariant(0));
        QVERIFY(QFileInfo(earlier).size() <= before);
        {
            Connection db(earlier, false);
            // Mona goes straight into records and fires noted. Nils goes through the view's
            // INSTEAD OF trigger into records, which fires noted too, so added holds both names.
            db.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('Mona')"));
            db.execute(QStringLiteral("INSERT INTO owners (Folder_Owner) VALUES ('Nils')"));
        }
        QCOMPARE(valueOf(earlier, QStringLiteral("SELECT group_concat(name) FROM added")),
                 QVariant(QStringLiteral("Mona,Nils")));
        QCOMPARE(valueOf(earlier, QStringLiteral("PRAGMA integrity_check")),
                 QVariant(QStringLiteral("ok")));
    }

    // A file that cannot be converted (here a row that breaks a check of its table) stays as
    // it was; the failure is told once and no later open of the file tries again.
    void unconvertibleFileIsToldOnceAndLeftAlone() {
        ProgramFolder folder;
        // With checks off, the earlier build stores a 41-character owner. The program's table
        // rejects 41 characters and accepts 40 (see overlongValueRaises3163), so copying the row
        // into the converted table fails.
        const QString earlier =
            earlierBuildFile(folder, QStringLiteral("earlier.mdb"),
                             QStringLiteral("PRAGMA ignore_check_constraints = ON;"
                                            "INSERT INTO records (Folder_Owner) VALUES ('%1');")
                                 .arg(QString(41, QLatin1Char('x'))));
        const auto schema = [](const QString& path) {
            return valueOf(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = "
                                                "'records'"))
                .toString();
        };
        // The file really has the earlier schema before the program opens it.
        QVERIFY(schema(earlier).contains(QStringLiteral("COLLATE NOCASE")));

        { Connection first(earlier, false); }
        // The failure text starts with the file's path and is marked as remembered. The schema and
        // the single row are unchanged.
        const CollationUpgradeFailure failure = TakeCollationUpgradeFailure();
        QVERIFY2(failure.description.startsWith(earlier + QStringLiteral(": ")),
                 qPrintable(failure.description));
        QVERIFY(failure.remembered);
        QVERIFY(schema(earlier).contains(QStringLiteral("COLLATE NOCASE")));
        QCOMPARE(valueOf(earlier, QStringLiteral("SELECT count(*) FROM records")), QVariant(1));

        { Connection second(earlier, false); }
        // A second writable open records no new failure, so it did not try again.
        QCOMPARE(TakeCollationUpgradeFailure().description, QString());
        // The file itself says so: a copy under another name, as a later run of the program
        // would meet it, is not tried either.
        const QString copy = folder.path() + QStringLiteral("/copy.mdb");
        // A byte copy under another name carries the mark with it and is also left unconverted.
        QVERIFY(QFile::copy(earlier, copy));
        { Connection later(copy, false); }
        QCOMPARE(TakeCollationUpgradeFailure().description, QString());
        QVERIFY(schema(copy).contains(QStringLiteral("COLLATE NOCASE")));
    }

    void anUnclosedBracketInALikePatternRaises93() {
        ProgramFolder folder;
        // A row exists, so the pattern is actually compiled and matched.
        folder.addRow(QStringLiteral("abc"));
        const auto db = OpenDataFile();
        // "a[bc" opens a bracket that is never closed, and the query must raise 93.
        QCOMPARE(errorNumberOf([&] {
                     db->OpenRecordset(
                         QStringLiteral("SELECT count(*) FROM records WHERE Folder_Owner LIKE ?"),
                         dbOpenSnapshot, {QStringLiteral("a[bc")});
                 }),
                 93);
    }

    void loneSurrogatesAreStoredAsReplacementCharacters() {
        ProgramFolder folder;
        // 0xD800 is a high surrogate followed by B, 0xDC00 a low surrogate with nothing before it,
        // and 0xD83D a high surrogate at the end. Each is stored as U+FFFD, giving A, FFFD, B,
        // FFFD, C, FFFD.
        const QString name = QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B") +
                             QChar(0xDC00) + QStringLiteral("C") + QChar(0xD83D);
        const auto db = OpenDataFile();
        db->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"), {name});
        const auto rows =
            db->OpenRecordset(QStringLiteral("SELECT Folder_Owner FROM records"), dbOpenSnapshot);
        const QChar replacement = QChar::ReplacementCharacter;
        QCOMPARE(rows->Fields(QStringLiteral("Folder_Owner")).toString(),
                 QStringLiteral("A") + replacement + QStringLiteral("B") + replacement +
                     QStringLiteral("C") + replacement);
    }

    void textComparisonsIgnoreCase() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("\u00C9mile"));
        folder.addRow(QStringLiteral("\u00E9MILE"));
        folder.addRow(QStringLiteral("bravo"));
        folder.addRow(QStringLiteral("Alpha"));
        folder.addRow(QStringLiteral("Emile"));
        const auto db = OpenDataFile();
        auto equal = db->OpenRecordset(
            QStringLiteral("SELECT Folder_Owner FROM records WHERE Folder_Owner = ?"),
            dbOpenSnapshot, {QStringLiteral("\u00E9mile")});
        // MoveLast comes first because RecordCount counts the rows visited so far (see the
        // forward-only test, where it grows by one per row).
        equal->MoveLast();
        // The two accented spellings match; plain Emile does not, because the accent is not
        // ignored.
        QCOMPARE(equal->RecordCount(), 2);
        auto distinct = db->OpenRecordset(
            QStringLiteral("SELECT DISTINCT Folder_Owner FROM records ORDER BY Folder_Owner"),
            dbOpenSnapshot);
        const QStringList owners = column(*distinct, QStringLiteral("Folder_Owner"));
        // The two accented spellings count as one of the five, leaving 4. A byte-wise order would
        // put Emile before bravo, so bravo at index 1 shows the order ignores case.
        QCOMPARE(owners.size(), 4);
        QCOMPARE(owners.at(0), QStringLiteral("Alpha"));
        QCOMPARE(owners.at(1), QStringLiteral("bravo"));
        // In these patterns * stands for any run of characters; "BRAV*" matches only bravo.
        auto like = db->OpenRecordset(
            QStringLiteral("SELECT Folder_Owner FROM records WHERE Folder_Owner LIKE ?"),
            dbOpenSnapshot, {QStringLiteral("BRAV*")});
        QCOMPARE(column(*like, QStringLiteral("Folder_Owner")),
                 QStringList{QStringLiteral("bravo")});
        // The same statement with another pattern, and a pattern on texts beyond ASCII.
        auto again = db->OpenRecordset(
            QStringLiteral("SELECT Folder_Owner FROM records WHERE Folder_Owner LIKE ?"),
            dbOpenSnapshot, {QStringLiteral("\u00C9M?LE")});
        QCOMPARE(column(*again, QStringLiteral("Folder_Owner")),
                 (QStringList{QStringLiteral("\u00C9mile"), QStringLiteral("\u00E9MILE")}));
    }

    // The collation compares ASCII byte by byte and hands the rest to the Unicode case folding:
    // pairs that differ across its eight-byte steps, inside a character's bytes, or in
    // characters beyond ASCII that fold to ASCII letters order as CompareNoCase orders them.
    void collationOrdersAsCompareNoCase_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // "Hanging Folder 12" is 17 bytes and differs only in case, at bytes 0 and 8, on both
        // sides of the first eight-byte step.
        QTest::newRow("case only, past eight bytes") << "Hanging Folder 12"
                                                     << "hanging folder 12";
        QTest::newRow("differs in the ninth byte") << "Cabinet 01"
                                                   << "Cabinet 02";
        QTest::newRow("ASCII before punctuation") << "Owner_1"
                                                  << "owner 1";
        QTest::newRow("prefix") << "Invoice 1"
                                << "INVOICE 10";
        QTest::newRow("empty") << ""
                               << "a";
        // The seven digits put the accented letter at byte 7, so its two UTF-8 bytes straddle the
        // eight-byte boundary.
        QTest::newRow("accent in other case at a step") << "1234567\u00C9mile"
                                                        << "1234567\u00E9MILE";
        // In UTF-8 both accents start with the same byte and differ only in their second byte.
        QTest::newRow("accents differing inside their bytes") << "1234567\u00E9"
                                                              << "1234567\u00EA";
        QTest::newRow("accent against ASCII") << "Ren\u00E9e"
                                              << "Renee";
        QTest::newRow("accent against a later letter") << "\u00C9mile"
                                                       << "Zoe";
        QTest::newRow("Kelvin sign") << "Temperature 5\u212A"
                                     << "temperature 5k";
        QTest::newRow("long s") << "Wa\u017Fser"
                                << "WASSER";
        QTest::newRow("Greek final sigma") << "\u03A3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2"
                                           << "\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C3";
        QTest::newRow("beyond the first plane")
            << QStringLiteral("Note \U00010400") << QStringLiteral("note \U00010428");
        QTest::newRow("beyond the first plane, ordered")
            << QStringLiteral("Note \U00010401") << QStringLiteral("note \U00010428");
        // Forty equal letters run past several eight-byte steps before the accented pair decides.
        QTest::newRow("long equal stretch, accent last")
            << QString(QString(40, QLatin1Char('x')) + QChar(0xC5))
            << QString(40, QLatin1Char('X')) + QChar(0xE5);
    }

    void collationOrdersAsCompareNoCase() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        ProgramFolder folder;
        Connection db(folder.dataFile(), true);
        // Maps the collation's answer to -1, 0 or 1 so it can be compared directly with
        // CompareNoCase. ?1 and ?2 are bound to the two values in the order given.
        const QString order =
            QStringLiteral("SELECT CASE WHEN ?1 < ?2 COLLATE UNICODE_NOCASE THEN -1 "
                           "WHEN ?1 = ?2 COLLATE UNICODE_NOCASE THEN 0 ELSE 1 END");
        QCOMPARE(db.query(order, {first, second}).rows.first().first().toInt(),
                 CompareNoCase(first, second));
        // The swapped pair is checked too, so the collation must agree with CompareNoCase in both
        // directions.
        QCOMPARE(db.query(order, {second, first}).rows.first().first().toInt(),
                 CompareNoCase(second, first));
    }

    void valuesKeepTheirTypes() {
        ProgramFolder folder;
        // The path gives the five name columns; Document_Date and Record_Marked are set alongside.
        folder.addRow(QStringLiteral("A/B/C/D/E"),
                      {{QStringLiteral("Document_Date"), QDate(2004, 3, 4)},
                       {QStringLiteral("Record_Marked"), true}});
        const auto db = OpenDataFile();
        const auto rows =
            db->OpenRecordset(QStringLiteral("SELECT * FROM records"), dbOpenSnapshot);
        // A date comes back as a QDate and a flag as a bool, and an unset column is null.
        QCOMPARE(rows->Fields(QStringLiteral("Document_Date")).toDate(), QDate(2004, 3, 4));
        QCOMPARE(rows->Fields(QStringLiteral("Record_Marked")).typeId(), QMetaType::Bool);
        QVERIFY(rows->Fields(QStringLiteral("Comments")).isNull());
        // Read raw through folder.sql, the date is stored as ISO text.
        QCOMPARE(folder.value(QStringLiteral("SELECT Document_Date FROM records")).toString(),
                 QStringLiteral("2004-03-04"));
    }

    void copyOfADatabase() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B")});
        const QString copy = folder.path() + QStringLiteral("/copy.mdb");
        // The source has two rows from the tree A/B.
        DBEngine().CopyDatabase(folder.dataFile(), copy);
        Connection copied(copy, true);
        QCOMPARE(copied.query(QStringLiteral("SELECT count(*) FROM records")).rows.first().first(),
                 QVariant(2));
        // Copying onto an existing file raises errDatabaseExists; copying a missing file raises
        // errFileNotFound and leaves no target behind.
        QCOMPARE(errorNumberOf([&] { DBEngine().CopyDatabase(folder.dataFile(), copy); }),
                 int(errDatabaseExists));
        const QString missing = folder.path() + QStringLiteral("/missing.mdb");
        QCOMPARE(errorNumberOf([&] {
                     DBEngine().CopyDatabase(missing, folder.path() + QStringLiteral("/x.mdb"));
                 }),
                 int(errFileNotFound));
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/x.mdb")));
    }

    void storedDateText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("read");
        // Text holding a valid ISO date is read as a QDate, and a date with a time is cut to its
        // day. Text with an impossible day, a non-padded date or other words comes back as the
        // stored text.
        QTest::newRow("date") << "2004-03-04" << QVariant(QDate(2004, 3, 4));
        QTest::newRow("date and time") << "2004-03-04T10:11:12" << QVariant(QDate(2004, 3, 4));
        QTest::newRow("no such day") << "2004-02-30" << QVariant(QStringLiteral("2004-02-30"));
        QTest::newRow("other text") << "soon" << QVariant(QStringLiteral("soon"));
        QTest::newRow("short text") << "2004-3-4" << QVariant(QStringLiteral("2004-3-4"));
    }

    void storedDateText() {
        QFETCH(QString, stored);
        QFETCH(QVariant, read);
        ProgramFolder folder;
        folder.addRow(QStringLiteral("A/B/C/D/E"));
        folder.sql(QStringLiteral("UPDATE records SET Document_Date = ?"), {stored});
        const auto db = OpenDataFile();
        const auto rows = db->OpenRecordset(
            QStringLiteral("SELECT Document, Document_Date FROM records"), dbOpenSnapshot);
        QCOMPARE(rows->Fields(QStringLiteral("Document_Date")), read);
        // Fields by index follows the SELECT list: 0 is Document, which is E, the last part of
        // A/B/C/D/E, and 1 is Document_Date. Index 2 is past the two columns and raises
        // errItemNotFound.
        QCOMPARE(rows->Fields(1), read);
        QCOMPARE(rows->Fields(0), QVariant(QStringLiteral("E")));
        QCOMPARE(errorNumberOf([&] { rows->Fields(2); }), int(errItemNotFound));
    }

    void overlongValueRaises3163() {
        ProgramFolder folder;
        const auto db = OpenDataFile();
        // Folder_Owner takes at most 40 characters: 41 raises 3163 and 40 affects one row.
        QCOMPARE(errorNumberOf([&] {
                     db->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                                 {QString(41, QLatin1Char('x'))});
                 }),
                 3163);
        db->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                    {QString(40, QLatin1Char('x'))});
        QCOMPARE(db->RecordsAffected(), 1);
    }

    void oneStatementPerCall() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Keep"));
        const auto db = OpenDataFile();
        // Two statements in one Execute are refused as a whole, so neither runs and the single row
        // is still Keep.
        QVERIFY(errorNumberOf([&] {
                    db->Execute(
                        QStringLiteral("UPDATE records SET Document = 'x'; DELETE FROM records"));
                }) != 0);
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("Keep")});
    }

    void transactionCoversDatabaseOpenedLater() {
        ProgramFolder folder;
        // The transaction is begun before the database is opened, and the later insert must still
        // fall under it for both Rollback and CommitTrans.
        DBEngine().BeginTrans();
        {
            const auto db = OpenDataFile();
            db->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                        {QStringLiteral("Gone")});
            DBEngine().Rollback();
        }
        QVERIFY(folder.rows().isEmpty());

        DBEngine().BeginTrans();
        {
            const auto db = OpenDataFile();
            db->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                        {QStringLiteral("Kept")});
            DBEngine().CommitTrans();
        }
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("Kept")});
    }

    void closingRollsBackWhatIsNotCommitted() {
        ProgramFolder folder;
        DBEngine().BeginTrans();
        {
            const auto db = OpenDataFile();
            db->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                        {QStringLiteral("Lost")});
        }
        DBEngine().Rollback();
        QVERIFY(folder.rows().isEmpty());
    }

    void snapshotDoesNotBlockAWriter() {
        ProgramFolder folder;
        // Four rows: A, A/B, C and C/D.
        folder.addTree({QStringLiteral("A/B"), QStringLiteral("C/D")});
        const auto reader = OpenDataFile();
        const auto rows =
            reader->OpenRecordset(QStringLiteral("SELECT * FROM records"), dbOpenSnapshot);
        // Another program's writer, then one of our own while the reader is still open.
        folder.sql(QStringLiteral("DELETE FROM records WHERE Folder_Owner = ?"),
                   {QStringLiteral("A")});
        ScriptedMessages boxes;
        bool ok = false;
        ExecuteSQL(QStringLiteral("DELETE FROM records WHERE Folder_Owner = ?"), ok,
                   {QStringLiteral("C")});
        QVERIFY(ok);
        // Both deletes go through while the snapshot still holds all 4 rows it read.
        QCOMPARE(rows->RecordCount(), 4);
        QVERIFY(folder.rows().isEmpty());
    }

    void dynasetEditsRowsByCounter() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B"), QStringLiteral("C")});
        const auto db = OpenDataFile();
        const auto rows = db->OpenRecordset(QStringLiteral("Select * from Records"), dbOpenDynaset);
        // Each of the three rows gets an x on its owner through Edit, SetField and Update, keyed
        // by Counter, giving Ax, Ax/B and Cx.
        for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
            rows->Edit();
            rows->SetField(QStringLiteral("Folder_Owner"),
                           rows->Fields(QStringLiteral("Folder_Owner")).toString() + "x");
            rows->Update();
        }
        QCOMPARE(folder.rows(),
                 (QStringList{QStringLiteral("Ax"), QStringLiteral("Ax/B"), QStringLiteral("Cx")}));
        const auto snapshot =
            db->OpenRecordset(QStringLiteral("Select * from Records"), dbOpenSnapshot);
        // A snapshot cannot be edited: 3027.
        QCOMPARE(errorNumberOf([&] { snapshot->Edit(); }), 3027);
    }

    // A walk forward reads the rows a snapshot reads, in the same order, a few at a time.
    void forwardOnlyReadsWhatASnapshotReads_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("whole table") << "Select * from Records";
        // The double space and the brackets are part of the query text being compared.
        QTest::newRow("ordered by the path")
            << "Select * from records  Order by [Folder_Owner], [File_Cabinet], "
               "[Hanging_Folder], [File_Folder], [Document]";
        QTest::newRow("no rows") << "Select * from Records where Folder_Owner = 'nobody'";
    }

    void forwardOnlyReadsWhatASnapshotReads() {
        QFETCH(QString, query);
        ProgramFolder folder;
        QList<QStringList> rows;
        // Owners cycle through 7 values and cabinets through 3. Every fifth row (i % 5 == 0), 300
        // in all, stops at the cabinet. Document numbers count down from 1500, against the order
        // of insertion.
        for (int i = 0; i < 1500; ++i)
            rows.append(QStringList{QStringLiteral("Owner %1").arg(i % 7),
                                    QStringLiteral("Cabinet %1").arg(i % 3)} +
                        (i % 5 ? QStringList{QStringLiteral("Hanging"), QStringLiteral("Folder"),
                                             QStringLiteral("Doc %1").arg(1500 - i)}
                               : QStringList{}));
        addRows(folder, rows);
        const auto db = OpenDataFile();
        const auto snapshot = db->OpenRecordset(query, dbOpenSnapshot);
        const auto forward = db->OpenRecordset(query, dbOpenForwardOnly);
        QCOMPARE(forward->Type(), int(dbOpenForwardOnly));
        QCOMPARE(forward->FieldNames(), snapshot->FieldNames());
        QCOMPARE(forward->Eof(), snapshot->Eof());
        // MoveFirst raises on an empty set, so the snapshot is rewound only when it has rows.
        if (!snapshot->Eof())
            snapshot->MoveFirst();
        int read = 0;
        for (; !forward->Eof(); forward->MoveNext(), snapshot->MoveNext(), ++read) {
            QVERIFY(!snapshot->Eof());
            for (int i = 0; i < snapshot->FieldNames().size(); ++i)
                QCOMPARE(forward->Fields(i), snapshot->Fields(i));
            // A forward-only set's RecordCount is the number of rows reached so far: 1 on the
            // first row, 2 on the second.
            QCOMPARE(forward->RecordCount(), read + 1);
        }
        QVERIFY(snapshot->Eof());
        QCOMPARE(read, snapshot->RecordCount());
        // Once past the last row, another MoveNext raises 3021.
        QCOMPARE(errorNumberOf([&] { forward->MoveNext(); }), 3021);
    }

    void forwardOnlyMovesOnlyForward() {
        ProgramFolder folder;
        const auto db = OpenDataFile();
        const auto empty =
            db->OpenRecordset(QStringLiteral("Select * from Records"), dbOpenForwardOnly);
        QVERIFY(empty->Eof());
        // An empty forward-only set starts at Eof and refuses MoveFirst with 3021.
        QCOMPARE(errorNumberOf([&] { empty->MoveFirst(); }), 3021);
        // Rows are added after the empty set was opened; the second recordset sees them.
        folder.addTree({QStringLiteral("A/B"), QStringLiteral("C")});
        const auto rows =
            db->OpenRecordset(QStringLiteral("Select * from Records"), dbOpenForwardOnly);
        rows->MoveFirst();
        rows->MoveNext();
        // MoveFirst is allowed before any step, but once MoveNext has run, both MoveFirst and
        // MoveLast raise 3251. The position stays on the second row, A/B, whose cabinet is B.
        QCOMPARE(errorNumberOf([&] { rows->MoveFirst(); }), 3251);
        QCOMPARE(errorNumberOf([&] { rows->MoveLast(); }), 3251);
        QCOMPARE(rows->Fields(QStringLiteral("File_Cabinet")).toString(), QStringLiteral("B"));
    }

    // Rows edited during the walk, made longer so that they move between pages, are each met
    // once, and their edits stay with the transaction.
    void forwardOnlyEditsEachRowOnce_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }

    void forwardOnlyEditsEachRowOnce() {
        QFETCH(bool, commit);
        ProgramFolder folder;
        QList<QStringList> owners;
        for (int i = 0; i < 2000; ++i)
            owners.append({QStringLiteral("O%1").arg(i)});
        addRows(folder, owners);
        const QStringList before = folder.rows();
        {
            const auto db = OpenDataFile();
            const auto rows =
                db->OpenRecordset(QStringLiteral("Select * from Records"), dbOpenForwardOnly);
            // The transaction is begun after the recordset is opened and must still cover its
            // updates.
            DBEngine().BeginTrans();
            int met = 0;
            for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext(), ++met) {
                rows->Edit();
                // Thirty x's take the longest owner, O1999, from 5 to 35 characters, within the
                // 40-character limit.
                rows->SetField(QStringLiteral("Folder_Owner"),
                               rows->Fields(QStringLiteral("Folder_Owner")).toString() +
                                   QString(30, QLatin1Char('x')));
                rows->Update();
            }
            // Exactly 2000 visits: a row moved by its longer value is neither met twice nor
            // skipped.
            QCOMPARE(met, 2000);
            if (commit)
                DBEngine().CommitTrans();
            else
                DBEngine().Rollback();
        }
        QStringList after = before;
        if (commit) {
            for (QString& row : after)
                row += QString(30, QLatin1Char('x'));
        }
        QCOMPARE(folder.rows(), after);
    }

    void accountsAndGroups() {
        ProgramFolder folder;
        Workspace& workspace = DBEngine().Workspaces(0);
        // The user is made with a name, a second value and the password secret, then appended with
        // a Users group.
        User user = workspace.CreateUser(QStringLiteral("Mona"), QStringLiteral("pid12345"),
                                         QStringLiteral("secret"));
        workspace.Users().Append(user);
        user.Groups().Append(user.CreateGroup(QStringLiteral("Users")));
        // Lookups ignore case, so mona finds Mona.
        QVERIFY(workspace.Users().Contains(QStringLiteral("mona")));
        // Appending the same user again raises 3390; a group named Nobody raises 3265 where Users
        // was accepted.
        QCOMPARE(errorNumberOf([&] { workspace.Users().Append(user); }), 3390);
        QCOMPARE(errorNumberOf(
                     [&] { user.Groups().Append(user.CreateGroup(QStringLiteral("Nobody"))); }),
                 3265);
        // The new account opens the data file without error.
        QCOMPARE(errorNumberOf([&] {
                     DBEngine().OpenDatabase(folder.dataFile(), false, false,
                                             QStringLiteral(";uid=Mona;pwd=secret"));
                 }),
                 0);

        // Users appended inside an engine transaction disappear again on Rollback.
        DBEngine().BeginTrans();
        workspace.Users().Append(
            workspace.CreateUser(QStringLiteral("Temp"), QStringLiteral("p"), QStringLiteral("q")));
        DBEngine().Rollback();
        QVERIFY(!workspace.Users().Contains(QStringLiteral("Temp")));
    }

    void compactWritesANewFile() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B/C/D/E")});
        const QString copy = folder.path() + QStringLiteral("/~Zivazuzazo.new");
        DBEngine().CompactDatabase(folder.dataFile(), copy);
        // The compacted copy holds the 5 rows of A/B/C/D/E.
        QCOMPARE(Connection(copy, true)
                     .query(QStringLiteral("SELECT count(*) FROM records"))
                     .rows.first()
                     .first()
                     .toInt(),
                 5);
        // Compacting onto an existing target raises 3204; a missing source raises 3024 and creates
        // no target.
        QCOMPARE(errorNumberOf([&] { DBEngine().CompactDatabase(folder.dataFile(), copy); }), 3204);
        QCOMPARE(errorNumberOf([&] {
                     DBEngine().CompactDatabase(folder.path() + "/none.mdb",
                                                folder.path() + "/x.new");
                 }),
                 3024);
        QVERIFY(!QFile::exists(folder.path() + "/x.new"));
    }

    void repairChecksTheFile() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B/C/D/E")});
        // An intact file passes repair without error.
        DBEngine().RepairDatabase(folder.dataFile());
        QFile file(folder.dataFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // SQLite's file header takes the first 100 bytes, so the 3000 bytes of 0xff leave the
        // header intact and spoil the first page's content.
        file.seek(100);
        file.write(QByteArray(3000, '\xff'));
        file.close();
        const int number = errorNumberOf([&] { DBEngine().RepairDatabase(folder.dataFile()); });
        // Either number is accepted for the damaged file.
        QVERIFY2(number == 3049 || number == 3343, qPrintable(QString::number(number)));
    }
};

// QTEST_MAIN provides main; the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
