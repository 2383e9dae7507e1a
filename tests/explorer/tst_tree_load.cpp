#include "explorer/tree_item_node.h"
#include "explorer_under_test.h"
#include "platform/engine/dbengine.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/tree_keys.h"

#include <QTest>

namespace {

const QStringList kColumns{NodeLevels::FolderOwner, NodeLevels::FileCabinet,
                           NodeLevels::HangingFolder, NodeLevels::FileFolder};
const QStringList kImages{QStringLiteral("FolderOwner"), QStringLiteral("FileCabinet"),
                          QStringLiteral("HangingFolder"), QStringLiteral("FileFolder")};

// One node as a line: its depth, key, text and picture.
QString line(int depth, const QString& key, const QString& text, const QString& image) {
    return QStringLiteral("%1 %2 | %3 | %4").arg(depth).arg(key, text, image);
}

// The tree as the load built it before it read the whole catalogue in one scan: one query for
// the owners and one for the children of every owner, cabinet and hanging folder, each parent
// before its children, a Null skipped, a key met before not added again (what lies below it
// goes under the node that has the key).
class PerParentTree {
public:
    QStringList lines;

    PerParentTree() {
        const auto db = OpenDataFile();
        addLevel(*db, 0, {}, QString());
    }

private:
    void addLevel(Database& db, int depth, const QVariantList& above, const QString& parentKey) {
        const QString column = kColumns.at(depth);
        QString sql = QStringLiteral("Select Distinct [%1] from records ").arg(column);
        for (int i = 0; i < depth; ++i)
            sql += QStringLiteral(" %1 [%2] = ?").arg(i == 0 ? "where" : "and", kColumns.at(i));
        sql += QStringLiteral(" Order by [%1]").arg(column);
        const auto rows = db.OpenRecordset(sql, dbOpenSnapshot, above);
        for (; !rows->Eof(); rows->MoveNext()) {
            const QVariant stored = rows->Fields(0);
            if (stored.isNull())
                continue;
            QVariantList path = above;
            path.append(stored);
            QStringList names;
            for (const QVariant& name : path)
                names.append(name.toString());
            const QString key = TreeNodeKey(column, names);
            if (!mKeys.contains(key.toCaseFolded())) {
                mKeys.insert(key.toCaseFolded());
                mChildren[parentKey.toCaseFolded()].append(
                    line(depth, key, DecodeSpecialChars(stored), kImages.at(depth)));
            }
            if (depth + 1 < kColumns.size())
                addLevel(db, depth + 1, path, key);
        }
        if (depth == 0)
            flatten(QString());
    }

    // Depth first from the root's children, as a walk of the finished tree gives them.
    void flatten(const QString& parentKey) {
        for (const QString& child : mChildren.value(parentKey.toCaseFolded())) {
            lines.append(child);
            flatten(child.section(QLatin1Char(' '), 1).section(QStringLiteral(" | "), 0, 0));
        }
    }

    QSet<QString> mKeys;
    QHash<QString, QStringList> mChildren;
};

// The window's tree below the root, depth first.
void walk(const frmDatabaseExplorer& window, const QTreeWidgetItem* parent, int depth,
          QStringList& lines) {
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem* node = parent->child(i);
        QString image;
        for (auto it = window.imlSmallIcons.cbegin(); it != window.imlSmallIcons.cend(); ++it) {
            if (it.value().cacheKey() == node->icon(0).cacheKey())
                image = it.key();
        }
        lines.append(line(depth, node->data(0, kTreeKeyRole).toString(), node->text(0), image));
        walk(window, node, depth + 1, lines);
    }
}

} // namespace

class TestTreeLoad : public QObject {
    Q_OBJECT

private slots:
    // Names equal but for letter case (a Kelvin sign against a k included), accented letters,
    // encoded characters, two asterisks, Null levels, values stored before the encoding (a bare
    // apostrophe) and two paths that give one key: the one-scan load builds the tree that one
    // query per parent built.
    void oneScanBuildsThePerParentTree() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"Smith/Desk/Bills/Water", "smith/desk/Tax/2004", "SMITH/Drawer",
                                 "Smith/DESK/bills/Gas", "Élan/Ärmel/x", "élan/ärmel/Y", "Zoë/Öl",
                                 "O'Brien/[Box] #1/50%/a|b", "O'Brien/[box] #1/51%",
                                 "**Star*/two **/*", "Ann/Desk", "ann",
                                 "Smith/Desk/Bills/Heat 5\u212A", "smith/desk/bills/HEAT 5k"});
        const QString insert = QStringLiteral(
            "INSERT INTO records (Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder) "
            "VALUES (?, ?, ?, ?)");
        const QVariant null;
        for (const QVariantList& row :
             QList<QVariantList>{{"Gap", null, "Hanging", "Folder"},
                                 {"Gap", "Cab", null, "Folder"},
                                 {null, "Orphan", "Hanging", null},
                                 {"O'Hara", "it's", null, null},
                                 {"A|B", "C", "under the first", null},
                                 {"A", "B|C", "under the first too", null}})
            explorer.folder.sql(insert, row);

        frmDatabaseExplorer& window = explorer.start();
        QStringList built;
        walk(window, window.tv1->topLevelItem(0), 0, built);
        const QStringList expected = PerParentTree().lines;
        QCOMPARE(built, expected);
        QCOMPARE(window.tv1->topLevelItem(0)->childCount(), 10);
        QVERIFY(gDatabaseOpened);
        QVERIFY(built.contains(line(3, "File Folder: Och39Brien|ch91Boxch93 ch351|50ch37|ach124b",
                                    "a|b", "FileFolder")));
        QVERIFY(
            built.contains(line(1, "File Cabinet: ch42*Star*|two ch42*", "two **", "FileCabinet")));
        QVERIFY(built.contains(line(2, "Hanging Folder: A|B|C|under the first too",
                                    "under the first too", "HangingFolder")));
        QVERIFY(!built.join(QLatin1Char('\n')).contains(QStringLiteral("Orphan")));
    }
};

QTEST_MAIN(TestTreeLoad)
#include "tst_tree_load.moc"
