// The look-in tree: building it from the table, and the search location it gives.
#include "search/frmFind.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/fill_node_record.h"
#include "record_store/tree_keys.h"
#include "search/look_in_node.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>

namespace {

// The names of one level under the stored names of its ancestors, which are bound as they
// were read, so a stored name is never encoded a second time.
QString childrenQuery(int depth) {
    const QString column = TreeLevels().at(depth).column;
    QString sql = QStringLiteral("Select Distinct [%1] from records ").arg(column);
    for (int above = 0; above < depth; ++above)
        sql += (above == 0 ? QStringLiteral(" where [%1] = ?") : QStringLiteral(" and [%1] = ?"))
                   .arg(TreeLevels().at(above).column);
    return sql + QStringLiteral(" Order by [%1]").arg(column);
}

// The place a record names, as the location box shows it: "Owner\Cabinet\...".
QString locationPath(const NodeRecord& place) {
    const QStringList path = PathNames(place);
    return path.isEmpty() ? NodeLevels::Root : path.join(QLatin1Char('\\'));
}

} // namespace

QTreeWidgetItem* frmFind::nodeByKey(const QString& key) const {
    return mNodesByKey.value(key.toCaseFolded());
}

void frmFind::reportUnreadableTree(const RuntimeError& error) {
    SetMousePointer(this, vbDefault);
    // A file that another program holds locked is not damaged; say who has it.
    const QString description = error.number == errLocked
                                    ? QStringLiteral("The data file is in use by another program.")
                                    : error.description;
    MsgBox(ReaderFailureLines(description) + QStringLiteral("\r\n"), vbCritical, App::Title());
}

QTreeWidgetItem* frmFind::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = tv1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmFind::PopulateTree() {
    SetMousePointer(this, vbHourglass);
    const QSignalBlocker quiet(tv1);
    tv1->clear();
    mNodesByKey.clear();
    tv1->setIconSize(QSize(16, 16));
    auto* root = new QTreeWidgetItem(tv1, {NodeLevels::Root});
    root->setData(0, kLookInKeyRole, TreeKeys::Root);
    root->setIcon(0, imlSmallIcons.value(QStringLiteral("Database")));
    mNodesByKey.insert(TreeKeys::Root, root);
    root->setExpanded(true);

    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> owners;
    try {
        db = OpenDataFile();
        owners = db->OpenRecordset(childrenQuery(0), dbOpenSnapshot);
    } catch (const RuntimeError& error) {
        owners.reset();
        db.reset();
        reportUnreadableTree(error);
        return;
    }
    gDatabaseOpened = true;
    // Depth first, each parent before its children. A key that exists already (a name equal
    // to another but for letter case) keeps its node, which takes the children found for it.
    const std::function<void(QTreeWidgetItem*, int, const QVariantList&, Recordset&)> addLevel =
        [&](QTreeWidgetItem* parent, int depth, const QVariantList& above, Recordset& rows) {
            const TreeLevel& level = TreeLevels().at(depth);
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
                    node->setData(0, kLookInKeyRole, key);
                    node->setIcon(0, imlSmallIcons.value(level.image));
                    mNodesByKey.insert(key.toCaseFolded(), node);
                }
                if (depth + 1 < TreeLevels().size()) {
                    const std::unique_ptr<Recordset> children =
                        db->OpenRecordset(childrenQuery(depth + 1), dbOpenSnapshot, path);
                    addLevel(node, depth + 1, path, *children);
                }
                DBEngine().Idle();
            }
        };
    // A level that cannot be read fails the whole tree: a place shown without what lies below
    // it would look empty, and a search there would find nothing.
    try {
        QTreeWidgetItem detachedRoot;
        addLevel(&detachedRoot, 0, {}, *owners);
        root->addChildren(detachedRoot.takeChildren());
    } catch (const RuntimeError& error) {
        mNodesByKey.clear();
        mNodesByKey.insert(TreeKeys::Root, root);
        owners.reset();
        db.reset();
        reportUnreadableTree(error);
        return;
    }
    tv1->expandAll();
    owners.reset();
    db.reset();
    DoEvents();
    SetMousePointer(this, vbDefault);
}

void frmFind::ShowSearchLocation() {
    mSearchLocation->clear();
    QTreeWidgetItem* node = selectedNode();
    if (!node) {
        cmbFolderType->setCurrentIndex(0);
        cmbFolderType_Click();
        gCurrentNode.NodeLevel = NodeLevels::Root;
        mSearchLocation->setText(NodeLevels::Root);
        return;
    }
    FillNodeRecordFromTree(LookInNode(node), gCurrentNode);
    mSearchLocation->setText(locationPath(gCurrentNode));
}

void frmFind::tv1_NodeClick() {
    try {
        if (QTreeWidgetItem* node = selectedNode()) {
            FillNodeRecordFromTree(LookInNode(node), gCurrentNode);
            ShowSearchLocation();
        }
    } catch (...) {
    }
}

void frmFind::reselectLocation(const QString& key) {
    QTreeWidgetItem* node = nodeByKey(key);
    if (!node)
        node = nodeByKey(TreeKeys::Root);
    if (!node)
        return;
    {
        const QSignalBlocker quiet(tv1);
        tv1->setCurrentItem(node);
        node->setSelected(true);
    }
    tv1->scrollToItem(node);
    NodeRecord place;
    FillNodeRecordFromTree(LookInNode(node), place);
    mSearchLocation->setText(locationPath(place));
}
