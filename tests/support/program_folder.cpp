/*
 * Builds a throwaway program folder for each fixture by copying files that are staged once per
 * process. It then points the app path and the database engine's workgroup and default login at
 * that folder. The helpers write and read the records table directly through Connection, outside
 * the program: addTree builds on addRow, which builds on sql. The engine's workspace is closed on
 * entry and on exit, so no handle opened on one fixture's files carries over.
 */
#include "support/program_folder.h"

#include "platform/app/app.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "record_store/encoding.h"
#include "tools/make_data_files/data_files.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Hashing the built-in account's password is slow by design: make the files once per test
// process and copy them into every fixture.
QString templateFolder() {
    // The static folder and flag are set up once per process, so every ProgramFolder copies the
    // same staged files; the folder itself goes only when the process ends.
    static QTemporaryDir folder;
    static const bool staged = [] {
        DataFiles::StageProgramFolder(folder.path(), QStringLiteral(TESSALEAF_CONFIG_TEMPLATE));
        return true;
    }();
    Q_UNUSED(staged);
    return folder.path();
}

} // namespace

ProgramFolder::ProgramFolder() {
    const QString source = templateFolder();
    for (const QString& name : QDir(source).entryList(QDir::Files))
        QFile::copy(source + QLatin1Char('/') + name, mDir.path() + QLatin1Char('/') + name);
    // Workspace 0 is closed before SystemDB and the default login change, so the next open uses
    // the copied workgroup file with the user and password from the copied configuration.
    App::setPath(mDir.path());
    DBEngine().Workspaces(0).Close();
    DBEngine().SystemDB = workgroupFile();
    DBEngine().DefaultUser = App::Config(QStringLiteral("Workgroup/UserName"));
    DBEngine().DefaultPassword = App::Config(QStringLiteral("Workgroup/Password"));
}

ProgramFolder::~ProgramFolder() {
    // Closed before the path is cleared and mDir is deleted, so no open workspace still points at
    // the removed files.
    DBEngine().Workspaces(0).Close();
    App::setPath(QString());
}

QString ProgramFolder::dataFile() const {
    return mDir.path() + QStringLiteral("/Zivazuzazo.mdb");
}

QString ProgramFolder::workgroupFile() const {
    return mDir.path() + QStringLiteral("/Zivazuzazo.mdw");
}

void ProgramFolder::addRow(const QString& path, const QVariantMap& columns) {
    const QStringList names = path.split(QLatin1Char('/'));
    QStringList assigned;
    QVariantList values;
    // Segment i goes into the column named by EntryLevels().at(i), so a path may have no more
    // segments than EntryLevels() lists.
    for (int i = 0; i < names.size(); ++i) {
        assigned.append(EntryLevels().at(i));
        values.append(EncodeSpecialChars(names.at(i)));
    }
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        assigned.append(it.key());
        values.append(it.value());
    }
    // One placeholder for each column, in the same order as values: two path segments plus one
    // extra column give "?,?,?".
    const QString marks = QStringList(assigned.size(), QStringLiteral("?")).join(QLatin1Char(','));
    sql(QStringLiteral("INSERT INTO records (%1) VALUES (%2)")
            .arg(assigned.join(QLatin1Char(',')), marks),
        values);
}

void ProgramFolder::addTree(const QStringList& paths) {
    QStringList added;
    for (const QString& path : paths) {
        const QStringList names = path.split(QLatin1Char('/'));
        // Each prefix is added only once, so "A/B/C" and "A/B/D" add four rows: A, A/B, A/B/C and
        // A/B/D. Only depth-5 rows, the documents, get the active flag, date and empty comments.
        for (int depth = 1; depth <= names.size(); ++depth) {
            const QString partial = names.mid(0, depth).join(QLatin1Char('/'));
            if (added.contains(partial))
                continue;
            added.append(partial);
            addRow(partial,
                   depth == 5
                       ? QVariantMap{{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                                     {QStringLiteral("Document_Date"), QDate(2004, 3, 4)},
                                     {QStringLiteral("Comments"), QString()}}
                       : QVariantMap{});
        }
    }
}

QStringList ProgramFolder::rows(const QString& condition) const {
    Connection db(dataFile(), true);
    const ResultRows result =
        db.query(QStringLiteral("SELECT Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, "
                                "Document FROM records ") +
                 (condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition) +
                 QStringLiteral(" ORDER BY Counter"));
    QStringList paths;
    for (const QVariantList& row : result.rows) {
        QStringList names;
        // Null level columns are skipped, so a row filled only to level three reads "A/B/C".
        for (const QVariant& name : row) {
            if (!name.isNull())
                names.append(name.toString());
        }
        paths.append(names.join(QLatin1Char('/')));
    }
    return paths;
}

void ProgramFolder::sql(const QString& statement, const QVariantList& params) const {
    Connection db(dataFile(), false);
    db.execute(statement, params);
}

QVariant ProgramFolder::value(const QString& query, const QVariantList& params) const {
    Connection db(dataFile(), true);
    const ResultRows result = db.query(query, params);
    // The first column of the first row, or an invalid QVariant when no row matches.
    return result.rows.isEmpty() ? QVariant() : result.rows.first().first();
}
