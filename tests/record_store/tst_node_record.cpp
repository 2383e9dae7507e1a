/*
 * Tests the helpers that turn tree nodes into records and back. It covers filling a NodeRecord
 * from a chain of tree nodes, building tree keys from a level and names, deciding whether a node
 * may be moved under another, reading a node's display name, and checking a name's length against
 * its column. FakeNode implements TreeNodeView over a list of key and text pairs, and chainFor
 * builds one from a path so that FillNodeRecordFromTree can walk upward through parent(). The last
 * test opens the data file to check that the length check and the stored column agree.
 */
#include "platform/app/runtime_error.h"
#include "record_store/database_access.h"
#include "record_store/fill_node_record.h"
#include "record_store/tree_keys.h"
#include "support/program_folder.h"

#include <QTest>

namespace {

// A tree node built from (key, text) pairs, root first.
class FakeNode : public TreeNodeView {
public:
    // The chain must not be empty: key() and text() read its last pair, which is the node itself,
    // and each earlier pair is one of its ancestors, root first.
    FakeNode(QList<QPair<QString, QString>> chain)
        : mChain(std::move(chain)) {}
    QString key() const override { return mChain.last().first; }
    QString text() const override { return mChain.last().second; }
    // Each call builds a new node from the chain minus its last pair, so a walk upward ends with
    // nullptr once only the root pair is left.
    std::unique_ptr<TreeNodeView> parent() const override {
        if (mChain.size() == 1)
            return nullptr;
        return std::make_unique<FakeNode>(mChain.mid(0, mChain.size() - 1));
    }

private:
    QList<QPair<QString, QString>> mChain;
};

// Builds a record at the given level, with the names filled in path order from Folder_Owner down
// to Document. Callers pass at most five names, one per field, and fields past the last name stay
// empty.
NodeRecord node(const QString& level, const QStringList& names) {
    NodeRecord record;
    record.NodeLevel = level;
    QString* fields[] = {&record.Folder_Owner, &record.File_Cabinet, &record.Hanging_Folder,
                         &record.File_Folder, &record.Document};
    for (int i = 0; i < names.size(); ++i)
        *fields[i] = names.at(i);
    return record;
}

// A chain of tree nodes for a path of names below the root.
FakeNode chainFor(const QStringList& names) {
    // The root pair comes first, keyed by TreeKeys::Root and carrying the root level as its text.
    QList<QPair<QString, QString>> chain{{TreeKeys::Root, NodeLevels::Root}};
    QStringList stored;
    // Each key is built from the level at that depth and every name down to it, so for {"Mona",
    // "Desk"} the second key is TreeNodeKey(EntryLevels().at(1), {"Mona", "Desk"}), while the text
    // holds only the last name.
    for (int i = 0; i < names.size(); ++i) {
        stored.append(names.at(i));
        chain.append({TreeNodeKey(EntryLevels().at(i), stored), names.at(i)});
    }
    return FakeNode(chain);
}

} // namespace

class TestNodeRecord : public QObject {
    Q_OBJECT

private slots:
    // The later rows use names that look like the root text, a level prefix or the key separator;
    // the fill must still return each of them unchanged.
    void fillFromTree_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("owner") << QStringList{"Mona"};
        QTest::newRow("file folder") << QStringList{"Mona", "Desk", "Bills", "Water"};
        QTest::newRow("owner named like the root") << QStringList{"My Folders", "Desk", "Bills"};
        QTest::newRow("owner named like a level") << QStringList{"x File Folder: y", "Desk"};
        QTest::newRow("names with separators") << QStringList{"a|b", "Folder Owner: c"};
    }

    void fillFromTree() {
        QFETCH(QStringList, names);
        NodeRecord record;
        // Document is set beforehand because at most four names are used here, and filling from a
        // node above the document level must leave that field alone.
        record.Document = QStringLiteral("kept");
        FillNodeRecordFromTree(chainFor(names), record);
        // The level is the one at the depth of the last name, so four names give
        // EntryLevels().at(3).
        QCOMPARE(record.NodeLevel, EntryLevels().at(names.size() - 1));
        QCOMPARE(PathNames(record), names);
        QCOMPARE(record.Document, QStringLiteral("kept"));
    }

    // The record starts full of names, so this checks that filling from the root clears them as
    // well as setting the root level.
    void fillFromRoot() {
        NodeRecord record = node(NodeLevels::FileFolder, {"a", "b", "c", "d"});
        FillNodeRecordFromTree(FakeNode({{TreeKeys::Root, NodeLevels::Root}}), record);
        QCOMPARE(record.NodeLevel, NodeLevels::Root);
        QVERIFY(record.Folder_Owner.isEmpty() && record.File_Folder.isEmpty());
    }

    // A file folder key placed straight under the root, with no ancestors in between, still yields
    // the file folder level and its own text, and the levels above it stay empty.
    void fileFolderDirectlyUnderRoot() {
        NodeRecord record;
        FillNodeRecordFromTree(FakeNode({{TreeKeys::Root, NodeLevels::Root},
                                         {TreeKeys::FileFolderPrefix + "a|b|c|d", "d"}}),
                               record);
        QCOMPARE(record.NodeLevel, NodeLevels::FileFolder);
        QCOMPARE(record.File_Folder, QStringLiteral("d"));
        QVERIFY(record.Hanging_Folder.isEmpty() && record.Folder_Owner.isEmpty());
    }

    // The root key is a fixed string. Entry keys put a level prefix before the names, stored in
    // encoded form and joined by a separator. The unequal pair checks that the separator keeps
    // names apart, so "AB", "C" and "A", "BC" give different keys.
    void treeKeys() {
        QCOMPARE(TreeNodeKey(node(NodeLevels::Root, {})), QStringLiteral("db"));
        QCOMPARE(TreeNodeKey(node(NodeLevels::FileCabinet, {"O'B", "C"})),
                 QStringLiteral("File Cabinet: Och39B|C"));
        QVERIFY(TreeNodeKey(node(NodeLevels::FileCabinet, {"AB", "C"})) !=
                TreeNodeKey(node(NodeLevels::FileCabinet, {"A", "BC"})));
        QCOMPARE(TreeNodeKey(NodeLevels::FileFolder, {"a", "b", "c", "d"}),
                 QStringLiteral("File Folder: a|b|c|d"));
    }

    // A move is legal only onto a target exactly one level above the source and only when that
    // target is not the current parent. A parent name in another letter case counts as a different
    // parent. Owners and the root never move.
    void canMove_data() {
        QTest::addColumn<QString>("sourceLevel");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QString>("targetLevel");
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<bool>("legal");
        const QStringList doc{"O", "C", "H", "F", "D"};
        QTest::newRow("document to another folder")
            << "Document" << doc << "File_Folder" << QStringList{"O", "C", "H", "G"} << true;
        QTest::newRow("document to its own folder")
            << "Document" << doc << "File_Folder" << QStringList{"O", "C", "H", "F"} << false;
        QTest::newRow("own folder in another case")
            << "Document" << doc << "File_Folder" << QStringList{"o", "C", "H", "F"} << true;
        QTest::newRow("document to a hanging folder")
            << "Document" << doc << "Hanging_Folder" << QStringList{"O", "C", "X"} << false;
        QTest::newRow("file folder, same-named parent elsewhere")
            << "File_Folder" << doc.mid(0, 4) << "Hanging_Folder" << QStringList{"O", "C2", "H"}
            << true;
        QTest::newRow("file folder to its own parent")
            << "File_Folder" << doc.mid(0, 4) << "Hanging_Folder" << QStringList{"O", "C", "H"}
            << false;
        QTest::newRow("hanging folder to a cabinet")
            << "Hanging_Folder" << doc.mid(0, 3) << "File_Cabinet" << QStringList{"P", "C"} << true;
        QTest::newRow("cabinet to another owner")
            << "File_Cabinet" << doc.mid(0, 2) << "Folder_Owner" << QStringList{"P"} << true;
        QTest::newRow("cabinet to its own owner")
            << "File_Cabinet" << doc.mid(0, 2) << "Folder_Owner" << QStringList{"O"} << false;
        QTest::newRow("owner never moves")
            << "Folder_Owner" << doc.mid(0, 1) << "My Folders" << QStringList{} << false;
        QTest::newRow("root never moves")
            << "My Folders" << QStringList{} << "Folder_Owner" << QStringList{"O"} << false;
    }

    void canMove() {
        QFETCH(QString, sourceLevel);
        QFETCH(QStringList, source);
        QFETCH(QString, targetLevel);
        QFETCH(QStringList, target);
        QFETCH(bool, legal);
        // result starts at the opposite of the expected value, so the comparison fails unless
        // CanMoveNodeTo writes it.
        bool result = !legal;
        CanMoveNodeTo(node(sourceLevel, source), node(targetLevel, target), result);
        QCOMPARE(result, legal);
    }

    void nodeName() {
        // name and isEntry start with values that GetNodeName must overwrite; a hanging folder
        // yields its own name, and the root yields an empty name with isEntry false.
        QString name = QStringLiteral("x");
        bool isEntry = false;
        GetNodeName(node(NodeLevels::HangingFolder, {"O", "C", "H"}), name, isEntry);
        QCOMPARE(name, QStringLiteral("H"));
        QVERIFY(isEntry);
        GetNodeName(node(NodeLevels::Root, {}), name, isEntry);
        QCOMPARE(name, QString());
        QVERIFY(!isEntry);
    }

    void fieldLength() {
        // On success, the limit for the level is written into maximum, 40 for a document. maximum
        // is reset before the root call so that the failing call can be seen to leave it
        // untouched.
        qint16 maximum = 5;
        QVERIFY(IsWithinFieldLength(QString(40, 'x'), NodeLevels::Document, maximum));
        QCOMPARE(maximum, qint16(40));
        QVERIFY(!IsWithinFieldLength(QString(41, 'x'), NodeLevels::FolderOwner, maximum));
        maximum = 5;
        QVERIFY(!IsWithinFieldLength(QString(6, 'x'), NodeLevels::Root, maximum));
        QCOMPARE(maximum, qint16(5));
    }

    // The check and the table count alike: characters, not UTF-16 units.
    void fieldLengthCountsCharactersAsTheTableDoes_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("21") << 21;
        QTest::newRow("40") << 40;
        QTest::newRow("41") << 41;
    }

    // Each repetition of the four-byte UTF-8 sequence is one character but two UTF-16 units. With
    // 21 repetitions the string is 42 units long, yet it must still fit the 40-character owner
    // column, and the insert must agree.
    void fieldLengthCountsCharactersAsTheTableDoes() {
        QFETCH(int, count);
        ProgramFolder folder;
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(count);
        qint16 maximum = 0;
        const bool fits = IsWithinFieldLength(emoji, NodeLevels::FolderOwner, maximum);
        bool stored = true;
        try {
            // The value goes straight into the records table, so a RuntimeError from Execute marks
            // a value that the column refuses.
            OpenDataFile()->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                                    {emoji});
        } catch (const RuntimeError&) {
            stored = false;
        }
        QCOMPARE(fits, count <= 40);
        QCOMPARE(stored, fits);
    }
};

// Generates main, which runs each private slot and feeds it the rows of its _data slot.
QTEST_MAIN(TestNodeRecord)
#include "tst_node_record.moc"
