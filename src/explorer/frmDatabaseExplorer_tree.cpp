// The catalogue tree: loading it from the table, finding nodes by key, and the repair offer
// when the data file cannot be read.
#include "explorer/frmDatabaseExplorer.h"

#include "explorer/tree_item_node.h"
#include "maintenance/compact_repair.h"
#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/tree_keys.h"

#include <QTreeWidget>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Level {
    QString column;
    QString image;
};

// The folder levels below the root, in tree order.
const QList<Level>& treeLevels() {
    static const QList<Level> levels{
        {NodeLevels::FolderOwner, QStringLiteral("FolderOwner")},
        {NodeLevels::FileCabinet, QStringLiteral("FileCabinet")},
        {NodeLevels::HangingFolder, QStringLiteral("HangingFolder")},
        {NodeLevels::FileFolder, QStringLiteral("FileFolder")},
    };
    return levels;
}

// "Select Distinct [<column>] from records where <ancestors> Order by [<column>]"; the ancestor
// values are bound as they were read, so stored names are matched exactly as stored.
QString childrenQuery(int depth) {
    const QString column = treeLevels().at(depth).column;
    QString sql = QStringLiteral("Select Distinct [%1] from records ").arg(column);
    for (int above = 0; above < depth; ++above)
        sql += (above == 0 ? QStringLiteral(" where [%1] = ?") : QStringLiteral(" and [%1] = ?"))
                   .arg(treeLevels().at(above).column);
    return sql + QStringLiteral(" Order by [%1]").arg(column);
}

} // namespace

void frmDatabaseExplorer::AttachImageLists() {
    // The tree and the list take their pictures from the window's image lists by key.
    tv1->setIconSize(QSize(16, 16));
    ListView1->setIconSize(QSize(16, 16));
}

QTreeWidgetItem* frmDatabaseExplorer::nodeByKey(const QString& key) const {
    return mNodesByKey.value(key.toCaseFolded());
}

QTreeWidgetItem* frmDatabaseExplorer::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = tv1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmDatabaseExplorer::selectNode(QTreeWidgetItem* node) {
    if (!node)
        return;
    for (QTreeWidgetItem* above = node->parent(); above; above = above->parent())
        above->setExpanded(true);
    const QSignalBlocker quiet(tv1);
    tv1->clearSelection();
    tv1->setCurrentItem(node);
    node->setSelected(true);
    tv1->scrollToItem(node);
}

void frmDatabaseExplorer::PopulateTree() {
    SetMousePointer(this, vbHourglass);
    clearList();
    AttachImageLists();
    setListTitle(QString());
    setStatusText(QStringLiteral("Fetching the database. Please wait..."));
    DoEvents();

    {
        const QSignalBlocker quiet(tv1);
        tv1->clear();
    }
    mNodesByKey.clear();
    auto* root = new QTreeWidgetItem(tv1, {NodeLevels::Root});
    root->setData(0, kTreeKeyRole, TreeKeys::Root);
    root->setIcon(0, imlSmallIcons.value(QStringLiteral("Database")));
    mNodesByKey.insert(TreeKeys::Root, root);

    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> owners;
    try {
        db = OpenDataFile();
        owners = db->OpenRecordset(childrenQuery(0), dbOpenSnapshot);
    } catch (const RuntimeError& error) {
        owners.reset();
        db.reset();
        offerRepairAndExit(error);
        return;
    }
    gDatabaseOpened = true;
    {
        // Depth first, each parent before its children; a node whose key already exists (a
        // name equal to another but for letter case) is not added twice.
        const std::function<void(QTreeWidgetItem*, int, const QVariantList&, Recordset&)> addLevel =
            [&](QTreeWidgetItem* parent, int depth, const QVariantList& above, Recordset& rows) {
                const Level& level = treeLevels().at(depth);
                for (; !rows.Eof(); rows.MoveNext()) {
                    const QVariant stored = rows.Fields(level.column);
                    if (stored.isNull())
                        continue;
                    QVariantList path = above;
                    path.append(stored);
                    QStringList names;
                    for (const QVariant& name : path)
                        names.append(name.toString());
                    const QString key = TreeNodeKey(level.column, names);
                    QTreeWidgetItem* node = nodeByKey(key);
                    if (!node) {
                        node = new QTreeWidgetItem(QStringList{DecodeSpecialChars(stored)});
                        parent->addChild(node);
                        node->setData(0, kTreeKeyRole, key);
                        node->setIcon(0, imlSmallIcons.value(level.image));
                        mNodesByKey.insert(key.toCaseFolded(), node);
                    }
                    // A level that cannot be read fails the whole load: a folder shown
                    // without its children would look empty.
                    if (depth + 1 < treeLevels().size()) {
                        const std::unique_ptr<Recordset> children =
                            db->OpenRecordset(childrenQuery(depth + 1), dbOpenSnapshot, path);
                        addLevel(node, depth + 1, path, *children);
                    }
                    DBEngine().Idle();
                }
            };
        // The nodes are built away from the tree, which then takes them in one insertion.
        QTreeWidgetItem detachedRoot;
        try {
            addLevel(&detachedRoot, 0, {}, *owners);
        } catch (const RuntimeError& error) {
            owners.reset();
            db.reset();
            offerRepairAndExit(error);
            return;
        }
        root->addChildren(detachedRoot.takeChildren());
    }
    owners.reset();
    db.reset();
    setStatusText(QString());
    DoEvents();
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::offerRepairAndExit(const RuntimeError& error) {
    SetMousePointer(this, vbDefault);
    // A file that another program holds locked is not damaged: there is nothing to repair.
    if (error.number == errLocked) {
        MsgBox(ReaderFailureLines(QStringLiteral("The data file is in use by another program.")) +
                   kCrLf + kCrLf + QStringLiteral("Program exiting...."),
               vbCritical, App::Title());
        setStatusText(QString());
        mnuExit_Click();
        return;
    }
    const QString& description = error.description;
    const QString title = App::Title() + QStringLiteral(" - Repairing the database.");
    const QString question =
        QStringLiteral("The Program encountered an error while accessing the database (") +
        description + QStringLiteral(").") + kCrLf + kCrLf +
        QStringLiteral("Make sure that the database files exist in ") + App::Path() +
        QStringLiteral(". ") +
        QStringLiteral(
            "Also make sure that you have permissions to read, write, and modify the directory ") +
        App::Path() + QStringLiteral(".") + kCrLf + kCrLf +
        QStringLiteral("The program will make an attempt to repair the database.") + kCrLf + kCrLf +
        QStringLiteral("Continue?");
    if (MsgBox(question, vbYesNo + vbQuestion, title) == vbYes) {
        SetMousePointer(this, vbHourglass);
        QString message;
        if (RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message)) {
            message += kCrLf + kCrLf + QStringLiteral("You need to restart the application.") +
                       kCrLf + kCrLf + QStringLiteral("Program exiting....");
        } else {
            SetMousePointer(this, vbDefault);
            message += kCrLf + kCrLf + QStringLiteral("Program exiting....");
        }
        MsgBox(message, vbCritical, title);
    } else {
        MsgBox(QStringLiteral("Program exiting...."), vbCritical, title);
    }
    setStatusText(QString());
    mnuExit_Click();
}
