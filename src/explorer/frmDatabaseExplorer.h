#pragma once

#include "explorer/pane_element.h"
#include "explorer/splitters.h"
#include "record_store/marks_and_moves.h"
#include "record_store/node_record.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
struct RuntimeError;

// The main window: the catalogue tree beside the list of a file folder's documents, with the
// menus, toolbar and status bars through which the user works on the catalogue.
class frmDatabaseExplorer : public QMainWindow {
    Q_OBJECT

public:
    explicit frmDatabaseExplorer(QWidget* parent = nullptr);
    ~frmDatabaseExplorer() override;

    // Controls.
    QToolBar* Toolbar1;
    QWidget* picSplitterContainer;
    QWidget* picLeftPanel;
    QLabel* StatusBarTreeViewTop;
    QTreeWidget* tv1;
    QWidget* picVSplitter;
    QWidget* picRightPanel;
    QLabel* StatusBarListViewTop;
    QTreeWidget* ListView1;
    QStatusBar* StatusBar1;
    QTimer* TimerPopulateTree;
    QTimer* TmrTreeScroll;
    QLabel* lblMediaContent;
    QLabel* lblObjectCount;
    QHash<QString, QIcon> imlSmallIcons;
    QHash<QString, QIcon> imlIcons;

    // Menu items, in menu order.
    QMenu* mnuFile;
    QMenu* mnuNew;
    QAction* mnuNewFolderOwner;
    QAction* mnuNewFileCabinet;
    QAction* mnuNewHangingFolder;
    QAction* mnuNewFileFolder;
    QAction* mnuFileNewSep;
    QAction* mnuNewDocument;
    QAction* mnuSepAddMediaRecords;
    QAction* mnuOpen;
    QAction* mnuDelete;
    QAction* mnuRename;
    QAction* mnuToolSep1;
    QAction* mnuExportDatabase;
    QAction* mnuSepAdd;
    QAction* mnuPrint;
    QAction* mnuSepPrint;
    QAction* mnuExit;
    QMenu* mnuEdit;
    QAction* mnuCopy;
    QAction* mnuCut;
    QAction* mnuPaste;
    QMenu* mnuView;
    QAction* mnuToolbar;
    QAction* mnuStatusbar;
    QMenu* mnuToolS;
    QAction* mnuFindFiles;
    QAction* mnuSepDatabaseMaintenance;
    QMenu* mnuMaintenance;
    QAction* mnuBackupDatabase;
    QAction* mnuSepCompatDatabase;
    QAction* mnuCompactDatabase;
    QAction* mnuSepRepairDatabase;
    QAction* mnuRepairDatabase;
    QAction* mnuSepMigrate;
    QAction* mnuMigrateFromVersion2ToVersion3;
    QAction* mnuSepOption;
    QMenu* mnuOptions;
    QAction* mnuAddMoreData;
    QAction* SepAddMoreDataMessage;
    QAction* mnuPlayKAVROSound;
    QAction* mnuSepPreserveLookAndFeel;
    QAction* mnuPreserveLookAndFeel;
    QMenu* mnuHelp;
    QAction* mnuContents;
    QAction* mnuSearch;
    QAction* mnuHowToUseHelp;
    QAction* mnuSepHowToUseHelp;
    QAction* mnuLicenseAgreement;
    QAction* mnuSepContact;
    QAction* mnuRateThisSoftware;
    QAction* mnuSepRateThisSoftware;
    QAction* mnuVisitKAVROZura;
    QAction* mnuemailsupport;
    QAction* mnuSepHelpAboutBox;
    QAction* mnuAbout;
    QMenu* mnuPopup;
    QMenu* mnuPopupNew;
    QAction* mnuPopupNewFolderOwner;
    QAction* mnuPopupFileCabinet;
    QAction* mnuPopupHangingFolder;
    QAction* mnuPopupFileFolder;
    QAction* mnuPopupDocument;
    QAction* mnuPopupSep1;
    QAction* mnuPopupOpen;
    QAction* mnuPopupDelete;
    QAction* mnuPopupRename;
    QAction* mnuPopupSep2;
    QAction* mnuPopupCopy;
    QAction* mnuPopupCut;
    QAction* mnuPopupPaste;
    QAction* mnuPopupSep3;
    QAction* mnuPopupFind;
    QAction* mnuPopupSep4;
    QAction* mnuPopupPrintPreview;

    // A toolbar button by its index, 1 to 15 (6, 11 and 14 are separators).
    QAction* toolbarButton(int index) const;
    // The text of a status bar's panel (StatusBar1: 1 message, 2 date, 3 time).
    QString statusPanelText(int panel) const;

    // Members.
    QString mCurrentNode; // the key of the current tree node; empty when none
    bool mDragFromTree = false;
    bool mCopyMode = false;
    NodeRecord mClipboardRecord;
    // The rows this window's last Cut or Copy marked: a paste takes these rows and no other
    // marked row, and a new Cut or Copy clears only the marks it set.
    RowMarks mClipboardRows;
    bool mInitialLayout = false;
    qint16 mScrollDirection = 0;
    VSplit mVSplitter;
    qint16 mSplitterGrabX = 0;

    // Life cycle.
    void Form_Initialize();
    void Form_Load();

    // Tree (catalogue tree and its keys).
    // Builds the tree afresh from the table, the root opened on the owners; selects nothing.
    void PopulateTree();
    void AttachImageLists();
    QTreeWidgetItem* nodeByKey(const QString& key) const;
    QTreeWidgetItem* selectedNode() const;
    void selectNode(QTreeWidgetItem* node);
    // Which nodes a command sorts when it selects a node again after a rebuild.
    enum class SortOnReselect { Children, Siblings };
    // After a rebuild: selects the node of the first of keys that still names one, else the
    // root, makes it the current node, sorts its children or siblings, opens it and its
    // ancestors and scrolls it into view, and brings list, titles, menus and toolbar in line
    // with it.
    void reselectAfterRebuild(const QStringList& keys, SortOnReselect sort);

    // Document list.
    void ShowDocuments(const NodeRecord& folder);
    void SetupListColumns();

    // Deferred start-up.
    void TimerPopulateTree_Timer();

    // Menus and toolbar by level.
    void SetMenusForLevel(const NodeRecord& node);
    void Toolbar1_ButtonClick(int index);
    void mnuPopupNewFolderOwner_Click();
    void mnuPopupFileCabinet_Click();
    void mnuPopupHangingFolder_Click();
    void mnuPopupFileFolder_Click();
    void mnuPopupDocument_Click();
    void mnuPopupDelete_Click();
    void mnuPopupRename_Click();
    void mnuPopupCopy_Click();
    void mnuPopupCut_Click();
    void mnuPopupPaste_Click();
    void mnuPopupFind_Click();
    void mnuPopupPrintPreview_Click();
    void mnuStatusbar_Click();
    void mnuToolbar_Click();

    // Selection and focus of tree and list.
    void tv1_Click();
    void tv1_GotFocus();
    void tv1_KeyDown(int keyCode, int shift);
    void tv1_MouseDown(int button, int shift, const QPoint& position);
    void ListView1_ColumnClick(int column);
    void ListView1_DblClick();
    void ListView1_GotFocus();
    void ListView1_LostFocus();
    void ListView1_KeyDown(int keyCode, int shift);
    void ListView1_MouseDown(int button, int shift, const QPoint& position);
    void ListView1_OLEStartDrag();

    // New entry commands.
    void mnuNewFolderOwner_Click();
    void mnuNewFileCabinet_Click();
    void mnuNewHangingFolder_Click();
    void mnuNewFileFolder_Click();
    void mnuNewDocument_Click();

    // Rename and modify.
    void mnuRename_Click();
    void tv1_DblClick();
    void tv1_BeforeLabelEdit(bool& cancel);
    void tv1_AfterLabelEdit(bool& cancel, QString& newString);

    // Delete.
    void mnuDelete_Click();

    // Cut, copy and paste.
    void mnuCopy_Click();
    void mnuCut_Click();
    void mnuPaste_Click();
    void MarkRecords();
    void PasteRecords(bool& success);

    // Drag and drop with auto-scroll; positions are in pixels of the tree's viewport.
    void tv1_OLEStartDrag(QMimeData& data);
    void tv1_OLEDragOver(const QMimeData* data, Qt::DropAction& effect, const QPoint& position);
    void tv1_OLEDragDrop(const QMimeData* data, Qt::DropAction& effect, int shift,
                         const QPoint& position);
    void TmrTreeScroll_Timer();
    void tv1_MouseUp();
    void DropRecords(const NodeRecord& source, const NodeRecord& target, int shift, bool& success);
    QTreeWidgetItem* dropHighlight() const;

    // Layout and splitter drag.
    void Form_Resize();
    void picSplitterContainer_Resize();
    void picLeftPanel_Resize();
    void picRightPanel_Resize();
    void picVSplitter_MouseDown(int x);
    void picVSplitter_MouseMove(int x);
    void picVSplitter_MouseUp(int x);
    void resetSplitterPointer(bool windowToo);
    void applySavedSplitterPosition();

    // Opening other windows.
    void mnuMigrateFromVersion2ToVersion3_Click();
    void mnuFindFiles_Click();

    // Opening a document's linked file.
    void mnuOpen_Click();
    void mnuPopupOpen_Click();

    // Preferences and maintenance commands.
    void mnuAddMoreData_Click(bool checked);
    void mnuPlayKAVROSound_Click(bool checked);
    void mnuPreserveLookAndFeel_Click(bool checked);
    void mnuBackupDatabase_Click();
    void mnuCompactDatabase_Click();
    void mnuRepairDatabase_Click();
    void mnuExportDatabase_Click();

    // Help, web and About.
    void mnuContents_Click();
    void mnuSearch_Click();
    void mnuHowToUseHelp_Click();
    void mnuLicenseAgreement_Click();
    void mnuRateThisSoftware_Click();
    void mnuVisitKAVROZura_Click();
    void mnuemailsupport_Click();
    void mnuAbout_Click();
    void mnuPrint_Click();

    // Exit.
    void mnuExit_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildToolbar();
    void buildStatusBars();
    void connectOtherCommands();
    void updateClock();
    void setListTitle(const QString& text);
    void setStatusText(const QString& text);
    void clearList();
    void offerRepairAndExit(const RuntimeError& error);
    // The update of stored names with its backup copy; false when the program is ending.
    bool runUpdateAtStartUp();
    void noteSettingsState(bool saved);
    void applySavedColumnWidths();
    void showPopupAt(const QPoint& globalPosition);
    // Runs the handler of a menu-bar item whatever its enabled state.
    static void runMenuItem(QAction* item);
    void installClipboard();
    int confirmReplace();
    void installDragAndDrop();
    void setDropHighlight(QTreeWidgetItem* node);
    void finishDrop(const QString& targetKey, int shift);

    QList<QAction*> mToolbarButtons;
    QList<QLabel*> mStatusPanels;
    QHash<QString, QTreeWidgetItem*> mNodesByKey;
    std::unique_ptr<WidgetPane> mHostElement;
    std::unique_ptr<WidgetPane> mLeftElement;
    std::unique_ptr<WidgetPane> mRightElement;
    std::unique_ptr<WidgetPane> mBarElement;
    QTimer* mClock;
    Qt::SortOrder mListSortOrder = Qt::AscendingOrder;
    bool mExiting = false;
    QString mDropHighlightKey;
    // A drop is taken and its question and work wait for the drag to end.
    bool mDropPending = false;
};

// The main window's one instance while it exists.
frmDatabaseExplorer* ExplorerWindow();
