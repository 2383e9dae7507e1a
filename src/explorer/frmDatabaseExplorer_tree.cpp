// The catalogue tree: loading it from the table, finding nodes by key, and the repair offer
// when the data file cannot be read.
#include "explorer/frmDatabaseExplorer.h"

#include "explorer/tree_item_node.h"
#include "explorer/tree_order.h"
#include "maintenance/compact_repair.h"
#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/engine/journal_in_the_way.h"
#include "platform/engine/pattern.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/tree_keys.h"

#include <QTreeWidget>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A key as the node index files it, without regard to letter case. Keys are mostly ASCII, which
// folds by itself far faster than through the Unicode tables.
QString foldedKey(const QString& key) {
    const qsizetype size = key.size();
    const QChar* chars = key.constData();
    qsizetype first = 0;
    for (; first < size; ++first) {
        const char16_t u = chars[first].unicode();
        if (u >= 0x80)
            return key.toCaseFolded();
        if (u >= u'A' && u <= u'Z')
            break;
    }
    if (first == size)
        return key;
    QString folded = key;
    QChar* out = folded.data();
    for (qsizetype i = first; i < size; ++i) {
        const char16_t u = out[i].unicode();
        if (u >= 0x80)
            return key.toCaseFolded();
        if (u >= u'A' && u <= u'Z')
            out[i] = QChar(u + 32);
    }
    return folded;
}

// Whether two names are one name to the catalogue, as CompareNoCase tells. Names met one after
// the other mostly repeat letter for letter or differ in ASCII, which needs no Unicode tables;
// texts are folded character by character, so texts of two lengths always differ.
bool sameName(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    const QChar* ca = a.constData();
    const QChar* cb = b.constData();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t ua = ca[i].unicode();
        const char16_t ub = cb[i].unicode();
        if (ua == ub)
            continue;
        if (ua >= 0x80 || ub >= 0x80)
            return CompareNoCase(a, b) == 0;
        const char16_t la = (ua >= u'A' && ua <= u'Z') ? ua + 32 : ua;
        const char16_t lb = (ub >= u'A' && ub <= u'Z') ? ub + 32 : ub;
        if (la != lb)
            return false;
    }
    return true;
}

// Every distinct path of the four folder levels, in tree order: each level sorted under its
// parent as the catalogue compares names, a Null before any name.
QString pathsQuery() {
    QStringList columns;
    for (const TreeLevel& level : TreeLevels())
        columns.append(QLatin1Char('[') + level.column + QLatin1Char(']'));
    const QString list = columns.join(QStringLiteral(", "));
    return QStringLiteral("Select Distinct %1 from records ").arg(list) +
           QStringLiteral(" Order by %1").arg(list);
}

// Adds the nodes of every path under top, each parent before its children, and files each
// node under its case-folded key.
void addPaths(QTreeWidgetItem* top, Recordset& paths, QHash<QString, QTreeWidgetItem*>& nodesByKey,
              const QHash<QString, QIcon>& icons) {
    // The rows come sorted level by level, so the rows below one node follow each other: a row
    // opens new nodes from the first level where it leaves the path of the row before. A node
    // takes the stored name of the first row that reaches it, and its children's keys are built
    // from it. A level that is Null ends its row; a node whose key already exists is not added
    // twice, and what lies below it goes under the node that has the key.
    const int depths = static_cast<int>(TreeLevels().size());
    QStringList names;
    QList<QTreeWidgetItem*> nodes;
    for (; !paths.Eof(); paths.MoveNext()) {
        int depth = 0;
        while (depth < names.size() && !paths.Fields(depth).isNull() &&
               sameName(paths.Fields(depth).toString(), names.at(depth)))
            ++depth;
        names.resize(depth);
        nodes.resize(depth);
        for (; depth < depths; ++depth) {
            const QVariant stored = paths.Fields(depth);
            if (stored.isNull())
                break;
            const TreeLevel& level = TreeLevels().at(depth);
            names.append(stored.toString());
            const QString key = TreeNodeKey(level.column, names);
            const QString folded = foldedKey(key);
            QTreeWidgetItem*& node = nodesByKey[folded];
            if (!node) {
                node = new QTreeWidgetItem;
                node->setText(0, DecodeSpecialChars(stored));
                node->setData(0, kTreeKeyRole, key);
                node->setIcon(0, icons.value(level.image));
                (depth == 0 ? top : nodes.last())->addChild(node);
            }
            nodes.append(node);
            DBEngine().Idle();
        }
    }
}

} // namespace

void frmDatabaseExplorer::AttachImageLists() {
    // The tree and the list take their pictures from the window's image lists by key.
    tv1->setIconSize(QSize(16, 16));
    ListView1->setIconSize(QSize(16, 16));
}

QTreeWidgetItem* frmDatabaseExplorer::nodeByKey(const QString& key) const {
    return mNodesByKey.value(foldedKey(key));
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

void frmDatabaseExplorer::reselectAfterRebuild(const QStringList& keys, SortOnReselect sort) {
    QTreeWidgetItem* node = nullptr;
    for (const QString& key : keys) {
        node = key.isEmpty() ? nullptr : nodeByKey(key);
        if (node)
            break;
    }
    if (!node)
        node = nodeByKey(TreeKeys::Root);
    if (node) {
        // Sorting takes the children out and back, so it comes before the selection.
        SortChildrenByText(sort == SortOnReselect::Children ? node : node->parent());
        mCurrentNode = node->data(0, kTreeKeyRole).toString();
        // What the command changed lies in the node it selects again (the renamed or deleted
        // entry's parent, the paste target), so the node is opened to show it.
        node->setExpanded(true);
        selectNode(node);
    }
    tv1_Click();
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
    // A rebuild holds about as many nodes as the tree before it.
    const qsizetype previous = mNodesByKey.size();
    mNodesByKey.clear();
    mNodesByKey.reserve(previous);
    auto* root = new QTreeWidgetItem(tv1, {NodeLevels::Root});
    root->setData(0, kTreeKeyRole, TreeKeys::Root);
    root->setIcon(0, imlSmallIcons.value(QStringLiteral("Database")));
    mNodesByKey.insert(TreeKeys::Root, root);

    // The nodes are built away from the tree, which then takes them in one insertion.
    QTreeWidgetItem detachedRoot;
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        const std::unique_ptr<Recordset> paths = db->OpenRecordset(pathsQuery(), dbOpenForwardOnly);
        gDatabaseOpened = true;
        addPaths(&detachedRoot, *paths, mNodesByKey, imlSmallIcons);
    } catch (const RuntimeError& error) {
        // A read that fails part way leaves no node that is not in the tree.
        mNodesByKey.clear();
        mNodesByKey.insert(TreeKeys::Root, root);
        offerRepairAndExit(error);
        return;
    }
    root->addChildren(detachedRoot.takeChildren());
    // Every build shows the owners, as the start does, so that the catalogue never looks empty.
    root->setExpanded(true);
    setStatusText(QString());
    DoEvents();
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::offerRepairAndExit(const RuntimeError& error) {
    SetMousePointer(this, vbDefault);
    // A file that another program holds locked is not damaged, nor is one behind a journal that
    // this user may not roll back: there is nothing to repair.
    const QString inTheWay = error.number == errLocked
                                 ? QStringLiteral("The data file is in use by another program.")
                                 : JournalInTheWay(DataFilePath());
    if (!inTheWay.isEmpty()) {
        MsgBox(ReaderFailureLines(inTheWay) + kCrLf + kCrLf + QStringLiteral("Program exiting...."),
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
        if (RepairAndCompactDatabase(kDataFilesBase, message)) {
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
