/*
 * Builds and starts the main window: controls, menus, clipboard and drag setup, menu pictures,
 * then the form's initialize and load steps, in that order. The constructor records the window in
 * a file-wide pointer that ExplorerWindow returns and the destructor clears, and hands the
 * migration dialog a callback that shows the Tools menu's migration item. Form_Load, which does
 * nothing unless the program is running, fills the picture tables before the toolbar reads them,
 * creates the status panels the clock writes to, sets up the database engine, reads the stored
 * preference switches and starts the timer that fills the tree. Toolbar buttons and status panels
 * are counted from one.
 */
#include "explorer/frmDatabaseExplorer.h"

#include "explorer/catalogue_view.h"
#include "explorer/explorer_icons.h"
#include "explorer/tree_item_node.h"
#include "maintenance/migration_menu.h"
#include "platform/app/app.h"
#include "platform/desktop/desktop.h"
#include "platform/engine/dbengine.h"
#include "platform/help/help.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "record_store/database_access.h"
#include "shell/artwork.h"
#include "shell/settings.h"
#include "shell/start_end.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The one window ExplorerWindow returns; the constructor sets it and only the destructor of that
// same window clears it.
frmDatabaseExplorer* gExplorer = nullptr;

// Each menu helper gives the new action the object name of the member that will hold it.
QAction* addItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

QAction* addSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

// A submenu and its action in the parent menu both carry the same object name.
QMenu* addMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// A sunken panel label, used as the heading above the tree and above the list.
QLabel* titleBar(QWidget* parent, const char* name) {
    auto* bar = new QLabel(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->setIndent(4);
    return bar;
}

// A switch holds "True" or "False" in any case; a missing switch counts as on and is stored.
bool readSwitch(const QString& name) {
    // Example: "false" or "FALSE" reads as off, while "True", "yes" or any other non-empty text
    // reads as on.
    const QString value = GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), name);
    // An empty value, whether missing or stored empty, writes "True" back, so the next read finds
    // the switch on.
    if (value.isEmpty()) {
        SetRegString(ProgramKey(), name, QStringLiteral("True"));
        return true;
    }
    return value.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

} // namespace

frmDatabaseExplorer* ExplorerWindow() {
    return gExplorer;
}

// Order matters: the controls and menus must exist before the clipboard, drag, menu pictures,
// Form_Initialize and Form_Load steps reach for them.
frmDatabaseExplorer::frmDatabaseExplorer(QWidget* parent)
    : QMainWindow(parent) {
    gExplorer = this;
    // The migration dialog shows the Tools menu's migration item and its separator.
    setShowMigrationMenu([this] {
        mnuMigrateFromVersion2ToVersion3->setVisible(true);
        mnuSepOption->setVisible(true);
    });
    setObjectName(QStringLiteral("frmDatabaseExplorer"));
    // Form_Load replaces this caption with the program title, but only when the program is
    // running.
    setWindowTitle(QStringLiteral(" - Database Explorer"));
    buildControls();
    buildMenus();
    installClipboard();
    installDragAndDrop();
    ExplorerIcons::pictureTheMenus(*this);
    Form_Initialize();
    Form_Load();
}

frmDatabaseExplorer::~frmDatabaseExplorer() {
    // Only the window gExplorer still points at clears it and withdraws the migration callback, so
    // a newer window's registration survives an older window's destruction.
    if (gExplorer == this) {
        gExplorer = nullptr;
        setShowMigrationMenu({});
    }
}

// Creates every widget with a parent but no layout, wires the tree and list signals, and starts
// the clock.
void frmDatabaseExplorer::buildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // Sizes are given in twips; at 1440 twips per inch and 96 dots per inch, 12000 by 8000 twips
    // comes to 800 by about 533 pixels.
    resize(Twips::toPixelsX(12000), Twips::toPixelsY(8000));

    Toolbar1 = new QToolBar(client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);

    picSplitterContainer = new QWidget(client);
    picSplitterContainer->setObjectName(QStringLiteral("picSplitterContainer"));
    picLeftPanel = new QWidget(picSplitterContainer);
    picLeftPanel->setObjectName(QStringLiteral("picLeftPanel"));
    StatusBarTreeViewTop = titleBar(picLeftPanel, "StatusBarTreeViewTop");
    // The tree is a CatalogueView, so its rows can start drags; its header is hidden and in-place
    // editing is off.
    tv1 = new CatalogueView(picLeftPanel);
    tv1->setObjectName(QStringLiteral("tv1"));
    tv1->setHeaderHidden(true);
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    picVSplitter = new QWidget(picSplitterContainer);
    picVSplitter->setObjectName(QStringLiteral("picVSplitter"));
    // The thin bar between the panels shows a horizontal-resize pointer; its starting x of 3375
    // twips holds until Form_Load applies the saved splitter position.
    picVSplitter->setCursor(Qt::SizeHorCursor);
    picVSplitter->resize(Twips::toPixelsX(30), picVSplitter->height());
    picVSplitter->move(Twips::toPixelsX(3375), 0);

    picRightPanel = new QWidget(picSplitterContainer);
    picRightPanel->setObjectName(QStringLiteral("picRightPanel"));
    StatusBarListViewTop = titleBar(picRightPanel, "StatusBarListViewTop");
    ListView1 = new CatalogueView(picRightPanel);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    // Extended selection lets shift and ctrl pick several rows at once.
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    // Clickable header sections feed ListView1_ColumnClick, connected below.
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);

    StatusBar1 = new QStatusBar(client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    // Form_Load starts this timer; each timeout calls TimerPopulateTree_Timer.
    TimerPopulateTree = new QTimer(this);
    TimerPopulateTree->setObjectName(QStringLiteral("TimerPopulateTree"));
    TimerPopulateTree->setInterval(1);
    connect(TimerPopulateTree, &QTimer::timeout, this,
            &frmDatabaseExplorer::TimerPopulateTree_Timer);
    TmrTreeScroll = new QTimer(this);
    TmrTreeScroll->setObjectName(QStringLiteral("TmrTreeScroll"));

    // These hidden labels hold the list title and the object count; setListTitle and setStatusText
    // copy their text to the visible bars.
    lblMediaContent = new QLabel(client);
    lblMediaContent->setObjectName(QStringLiteral("lblMediaContent"));
    lblMediaContent->hide();
    lblObjectCount = new QLabel(client);
    lblObjectCount->setObjectName(QStringLiteral("lblObjectCount"));
    lblObjectCount->hide();

    // Ticks once a second to refresh the date and time panels; updateClock writes nothing until
    // buildStatusBars has made three panels.
    mClock = new QTimer(this);
    connect(mClock, &QTimer::timeout, this, &frmDatabaseExplorer::updateClock);
    mClock->start(1000);

    // The window's own eventFilter sees the events of these frame widgets, and of both views and
    // their viewports below.
    const QList<QWidget*> watched{
        picSplitterContainer, picLeftPanel,         picRightPanel, picVSplitter,
        StatusBarTreeViewTop, StatusBarListViewTop, Toolbar1,      StatusBar1};
    for (QWidget* widget : watched) {
        widget->installEventFilter(this);
        // Moving over them gives the splitter back its default pointer.
        widget->setMouseTracking(true);
    }
    for (QTreeWidget* view : {tv1, ListView1}) {
        view->installEventFilter(this);
        // Mouse events of an item view arrive at its viewport, so the filter and mouse tracking go
        // there as well as on the view itself.
        view->viewport()->installEventFilter(this);
        view->viewport()->setMouseTracking(true);
    }
    picVSplitter->setMouseTracking(true);
    connect(tv1, &QTreeWidget::itemSelectionChanged, this, [this] {
        // A selection the user moves with the keyboard acts like a click on the node.
        if (tv1->hasFocus() && QApplication::mouseButtons() == Qt::NoButton) {
            // The selected node's key becomes the current node first, so the current key and the
            // selection agree when tv1_Click runs; with no selected node the old key stays.
            if (QTreeWidgetItem* node = selectedNode())
                mCurrentNode = node->data(0, kTreeKeyRole).toString();
            tv1_Click();
        }
    });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            &frmDatabaseExplorer::ListView1_ColumnClick);
    // The double-clicked item and column are dropped, as ListView1_DblClick takes no arguments.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
}

// Builds the five bar menus and the popup menu, names each action after its member, and connects
// the commands.
void frmDatabaseExplorer::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // Bar menus come from QMenuBar::addMenu, so their names are set by hand here; submenus go
    // through the local helper.
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = addMenu(mnuFile, "mnuNew", QStringLiteral("Ne&w"));
    mnuNewFolderOwner = addItem(mnuNew, "mnuNewFolderOwner", QStringLiteral("Folder &Owner"));
    mnuNewFileCabinet = addItem(mnuNew, "mnuNewFileCabinet", QStringLiteral("File &Cabinet"));
    mnuNewHangingFolder = addItem(mnuNew, "mnuNewHangingFolder", QStringLiteral("&Hanging Folder"));
    mnuNewFileFolder = addItem(mnuNew, "mnuNewFileFolder", QStringLiteral("File Fol&der"));
    mnuFileNewSep = addSeparator(mnuNew, "mnuFileNewSep");
    mnuNewDocument = addItem(mnuNew, "mnuNewDocument", QStringLiteral("&Document"));
    mnuSepAddMediaRecords = addSeparator(mnuFile, "mnuSepAddMediaRecords");
    mnuOpen = addItem(mnuFile, "mnuOpen", QStringLiteral("&Open"));
    mnuDelete = addItem(mnuFile, "mnuDelete", QStringLiteral("&Delete"));
    mnuRename = addItem(mnuFile, "mnuRename", QStringLiteral("Rena&me"));
    mnuToolSep1 = addSeparator(mnuFile, "mnuToolSep1");
    mnuExportDatabase =
        addItem(mnuFile, "mnuExportDatabase", QStringLiteral("E&xport All My Folders..."));
    mnuSepAdd = addSeparator(mnuFile, "mnuSepAdd");
    mnuPrint = addItem(mnuFile, "mnuPrint", QStringLiteral("Print Pre&view"));
    mnuSepPrint = addSeparator(mnuFile, "mnuSepPrint");
    mnuExit = addItem(mnuFile, "mnuExit", QStringLiteral("E&xit"));

    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuCopy = addItem(mnuEdit, "mnuCopy", QStringLiteral("&Copy"));
    // Qt maps CTRL to the Command key on macOS, so these shortcuts follow the platform.
    mnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuCut = addItem(mnuEdit, "mnuCut", QStringLiteral("Cu&t"));
    mnuCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuPaste = addItem(mnuEdit, "mnuPaste", QStringLiteral("&Paste"));
    mnuPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuPaste->setEnabled(false);

    mnuView = bar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuToolbar = addItem(mnuView, "mnuToolbar", QStringLiteral("&Toolbar"));
    // The toolbar and status bar items start checked; mnuToolbar_Click and mnuStatusbar_Click run
    // when they are triggered.
    mnuToolbar->setCheckable(true);
    mnuToolbar->setChecked(true);
    mnuStatusbar = addItem(mnuView, "mnuStatusbar", QStringLiteral("Status &bar"));
    mnuStatusbar->setCheckable(true);
    mnuStatusbar->setChecked(true);

    mnuToolS = bar->addMenu(QStringLiteral("&Tools"));
    mnuToolS->setObjectName(QStringLiteral("mnuToolS"));
    mnuFindFiles = addItem(mnuToolS, "mnuFindFiles", QStringLiteral("&Find Files"));
    mnuSepDatabaseMaintenance = addSeparator(mnuToolS, "mnuSepDatabaseMaintenance");
    mnuMaintenance = addMenu(mnuToolS, "mnuMaintenance", QStringLiteral("&Database Maintenance"));
    mnuBackupDatabase =
        addItem(mnuMaintenance, "mnuBackupDatabase", QStringLiteral("&Backup Database"));
    mnuSepCompatDatabase = addSeparator(mnuMaintenance, "mnuSepCompatDatabase");
    mnuCompactDatabase =
        addItem(mnuMaintenance, "mnuCompactDatabase", QStringLiteral("&Compact Database"));
    mnuSepRepairDatabase = addSeparator(mnuMaintenance, "mnuSepRepairDatabase");
    mnuRepairDatabase =
        addItem(mnuMaintenance, "mnuRepairDatabase", QStringLiteral("&Repair Database"));
    mnuSepMigrate = addSeparator(mnuToolS, "mnuSepMigrate");
    // The callback registered in the constructor sets this item and mnuSepOption visible.
    mnuMigrateFromVersion2ToVersion3 =
        addItem(mnuToolS, "mnuMigrateFromVersion2ToVersion3",
                QStringLiteral("&Migrate from version 2.x to version 3"));
    mnuSepOption = addSeparator(mnuToolS, "mnuSepOption");
    mnuOptions = addMenu(mnuToolS, "mnuOptions", QStringLiteral("&Preferences"));
    mnuAddMoreData = addItem(mnuOptions, "mnuAddMoreData",
                             QStringLiteral("&Show the Message \"Add More Data\""));
    // The three preference items are checkable, and Form_Load sets their checks from the stored
    // switches.
    mnuAddMoreData->setCheckable(true);
    SepAddMoreDataMessage = addSeparator(mnuOptions, "SepAddMoreDataMessage");
    mnuPlayKAVROSound =
        addItem(mnuOptions, "mnuPlayKAVROSound", QStringLiteral("&Play KAVRO Revu sound on Exit"));
    mnuPlayKAVROSound->setCheckable(true);
    mnuSepPreserveLookAndFeel = addSeparator(mnuOptions, "mnuSepPreserveLookAndFeel");
    mnuPreserveLookAndFeel =
        addItem(mnuOptions, "mnuPreserveLookAndFeel", QStringLiteral("Pre&serve Look And Feel"));
    mnuPreserveLookAndFeel->setCheckable(true);

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuContents = addItem(mnuHelp, "mnuContents", QStringLiteral("&Contents"));
    mnuSearch = addItem(mnuHelp, "mnuSearch", QStringLiteral("&Search"));
    mnuHowToUseHelp = addItem(mnuHelp, "mnuHowToUseHelp", QStringLiteral("&How To Use Help"));
    mnuSepHowToUseHelp = addSeparator(mnuHelp, "mnuSepHowToUseHelp");
    mnuLicenseAgreement =
        addItem(mnuHelp, "mnuLicenseAgreement", QStringLiteral("&License Agreement"));
    mnuSepContact = addSeparator(mnuHelp, "mnuSepContact");
    mnuRateThisSoftware =
        addItem(mnuHelp, "mnuRateThisSoftware", QStringLiteral("&Rate This Software"));
    mnuSepRateThisSoftware = addSeparator(mnuHelp, "mnuSepRateThisSoftware");
    mnuVisitKAVROZura =
        addItem(mnuHelp, "mnuVisitKAVROZura", QStringLiteral("KAVRO Revu &Web Site"));
    mnuemailsupport = addItem(mnuHelp, "mnuemailsupport", QStringLiteral("Email Support"));
    mnuSepHelpAboutBox = addSeparator(mnuHelp, "mnuSepHelpAboutBox");
    mnuAbout = addItem(mnuHelp, "mnuAbout", QStringLiteral("&About Tessaleaf"));

    // The popup menu never shows on the bar; it opens at the pointer.
    mnuPopup = new QMenu(QStringLiteral("Popup Menu"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuPopupNew = addMenu(mnuPopup, "mnuPopupNew", QStringLiteral("New"));
    mnuPopupNewFolderOwner =
        addItem(mnuPopupNew, "mnuPopupNewFolderOwner", QStringLiteral("Folder &Owner"));
    mnuPopupFileCabinet =
        addItem(mnuPopupNew, "mnuPopupFileCabinet", QStringLiteral("File &Cabinet"));
    mnuPopupHangingFolder =
        addItem(mnuPopupNew, "mnuPopupHangingFolder", QStringLiteral("&Hanging Folder"));
    mnuPopupFileFolder = addItem(mnuPopupNew, "mnuPopupFileFolder", QStringLiteral("File Fol&der"));
    mnuPopupDocument = addItem(mnuPopupNew, "mnuPopupDocument", QStringLiteral("&Document"));
    mnuPopupSep1 = addSeparator(mnuPopup, "mnuPopupSep1");
    mnuPopupOpen = addItem(mnuPopup, "mnuPopupOpen", QStringLiteral("Open"));
    mnuPopupDelete = addItem(mnuPopup, "mnuPopupDelete", QStringLiteral("Delete"));
    mnuPopupRename = addItem(mnuPopup, "mnuPopupRename", QStringLiteral("Re&name"));
    mnuPopupSep2 = addSeparator(mnuPopup, "mnuPopupSep2");
    mnuPopupCopy = addItem(mnuPopup, "mnuPopupCopy", QStringLiteral("Copy"));
    mnuPopupCut = addItem(mnuPopup, "mnuPopupCut", QStringLiteral("Cu&t"));
    mnuPopupPaste = addItem(mnuPopup, "mnuPopupPaste", QStringLiteral("Paste"));
    mnuPopupSep3 = addSeparator(mnuPopup, "mnuPopupSep3");
    mnuPopupFind = addItem(mnuPopup, "mnuPopupFind", QStringLiteral("Find"));
    mnuPopupSep4 = addSeparator(mnuPopup, "mnuPopupSep4");
    mnuPopupPrintPreview =
        addItem(mnuPopup, "mnuPopupPrintPreview", QStringLiteral("Print Pre&view"));

    connect(mnuExit, &QAction::triggered, this, &frmDatabaseExplorer::mnuExit_Click);
    connect(mnuMigrateFromVersion2ToVersion3, &QAction::triggered, this,
            &frmDatabaseExplorer::mnuMigrateFromVersion2ToVersion3_Click);
    connect(mnuFindFiles, &QAction::triggered, this, &frmDatabaseExplorer::mnuFindFiles_Click);
    connect(mnuPrint, &QAction::triggered, this, &frmDatabaseExplorer::mnuPrint_Click);
    connect(mnuToolbar, &QAction::triggered, this, &frmDatabaseExplorer::mnuToolbar_Click);
    connect(mnuStatusbar, &QAction::triggered, this, &frmDatabaseExplorer::mnuStatusbar_Click);
    connect(mnuNewFolderOwner, &QAction::triggered, this,
            &frmDatabaseExplorer::mnuNewFolderOwner_Click);
    connect(mnuNewFileCabinet, &QAction::triggered, this,
            &frmDatabaseExplorer::mnuNewFileCabinet_Click);
    connect(mnuNewHangingFolder, &QAction::triggered, this,
            &frmDatabaseExplorer::mnuNewHangingFolder_Click);
    connect(mnuNewFileFolder, &QAction::triggered, this,
            &frmDatabaseExplorer::mnuNewFileFolder_Click);
    connect(mnuNewDocument, &QAction::triggered, this, &frmDatabaseExplorer::mnuNewDocument_Click);
    connect(mnuRename, &QAction::triggered, this, &frmDatabaseExplorer::mnuRename_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmDatabaseExplorer::mnuDelete_Click);
    connect(tv1, &QTreeWidget::itemDoubleClicked, this, [this] { tv1_DblClick(); });
    // Each popup item triggers its own _Click member; pairing them in a table keeps a single
    // connect loop.
    const QList<QPair<QAction*, void (frmDatabaseExplorer::*)()>> forwarders{
        {mnuPopupNewFolderOwner, &frmDatabaseExplorer::mnuPopupNewFolderOwner_Click},
        {mnuPopupFileCabinet, &frmDatabaseExplorer::mnuPopupFileCabinet_Click},
        {mnuPopupHangingFolder, &frmDatabaseExplorer::mnuPopupHangingFolder_Click},
        {mnuPopupFileFolder, &frmDatabaseExplorer::mnuPopupFileFolder_Click},
        {mnuPopupDocument, &frmDatabaseExplorer::mnuPopupDocument_Click},
        {mnuPopupDelete, &frmDatabaseExplorer::mnuPopupDelete_Click},
        {mnuPopupRename, &frmDatabaseExplorer::mnuPopupRename_Click},
        {mnuPopupCopy, &frmDatabaseExplorer::mnuPopupCopy_Click},
        {mnuPopupCut, &frmDatabaseExplorer::mnuPopupCut_Click},
        {mnuPopupPaste, &frmDatabaseExplorer::mnuPopupPaste_Click},
        {mnuPopupFind, &frmDatabaseExplorer::mnuPopupFind_Click},
        {mnuPopupPrintPreview, &frmDatabaseExplorer::mnuPopupPrintPreview_Click},
    };
    for (const auto& [item, handler] : forwarders)
        connect(item, &QAction::triggered, this, handler);
    connectOtherCommands();
}

// The item's checked state goes along as the signal's argument, as it does when the user picks the
// item.
void frmDatabaseExplorer::runMenuItem(QAction* item) {
    // Emitting the signal runs the item's handler even while the item itself is disabled.
    Q_EMIT item->triggered(item->isChecked());
}

// Buttons count from 1 with separators included, so 6 is the first separator and 7 is Cut;
// anything outside the built list, or any index before buildToolbar, gives null.
QAction* frmDatabaseExplorer::toolbarButton(int index) const {
    return index >= 1 && index <= mToolbarButtons.size() ? mToolbarButtons.at(index - 1) : nullptr;
}

// Panels count from 1: panel 1 is the stretching text panel, 2 the date and 3 the time; out of
// range, or before buildStatusBars, gives empty text.
QString frmDatabaseExplorer::statusPanelText(int panel) const {
    return panel >= 1 && panel <= mStatusPanels.size() ? mStatusPanels.at(panel - 1)->text()
                                                       : QString();
}

// The hidden label takes the text first, and the visible list heading then copies it from that
// label.
void frmDatabaseExplorer::setListTitle(const QString& text) {
    lblMediaContent->setText(text);
    StatusBarListViewTop->setText(lblMediaContent->text());
}

// Before buildStatusBars there are no panels, so only the hidden label is set.
void frmDatabaseExplorer::setStatusText(const QString& text) {
    lblObjectCount->setText(text);
    if (!mStatusPanels.isEmpty())
        mStatusPanels.first()->setText(lblObjectCount->text());
}

// The window owns the four panes through unique_ptr members, and mVSplitter receives plain
// pointers to them.
void frmDatabaseExplorer::Form_Initialize() {
    mHostElement = std::make_unique<WidgetPane>(picSplitterContainer);
    mLeftElement = std::make_unique<WidgetPane>(picLeftPanel);
    mRightElement = std::make_unique<WidgetPane>(picRightPanel);
    mBarElement = std::make_unique<WidgetPane>(picVSplitter);
    mVSplitter.setHostPane(mHostElement.get());
    mVSplitter.setLeftPane(mLeftElement.get());
    mVSplitter.setRightPane(mRightElement.get());
    mVSplitter.setSplitBar(mBarElement.get());
    mVSplitter.setSplitOn(false);
    SetMousePointer(this, vbDefault);
}

// Fifteen slots in a fixed order, with null entries as separators; the slot numbers are the
// indexes that Toolbar1_ButtonClick receives and that toolbarButton takes.
void frmDatabaseExplorer::buildToolbar() {
    struct Button {
        const char* image;
        const char* tooltip;
    };
    static const Button buttons[15] = {
        {"FolderOwner", "New Folder Owner"},
        {"FileCabinet", "New File Cabinet"},
        {"HangingFolder", "New Hanging Folder"},
        {"FileFolder", "New File Folder"},
        {"Document", "New Document"},
        {nullptr, nullptr},
        {"Cut", "Cut"},
        {"Copy", "Copy"},
        {"Paste", "Paste"},
        {"Delete", "Delete"},
        {nullptr, nullptr},
        {"Find", "Find"},
        {"Print", "Print"},
        {nullptr, nullptr},
        {"Help", "Help"},
    };
    // Clearing first lets a second call rebuild the buttons instead of appending another fifteen.
    Toolbar1->clear();
    mToolbarButtons.clear();
    for (int index = 1; index <= 15; ++index) {
        const Button& button = buttons[index - 1];
        // Pictures come from imlSmallIcons, so Form_Load fills that table before calling here; a
        // key it lacks gives an empty icon.
        QAction* action =
            button.image
                ? Toolbar1->addAction(imlSmallIcons.value(QLatin1String(button.image)), QString())
                : Toolbar1->addSeparator();
        if (button.tooltip)
            action->setToolTip(QLatin1String(button.tooltip));
        // Names run Toolbar1_1 to Toolbar1_15, separators included.
        action->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        // Separators get no handler; each button passes its own 1-based slot, so Cut sends 7.
        if (button.image)
            connect(action, &QAction::triggered, this,
                    [this, index] { Toolbar1_ButtonClick(index); });
        mToolbarButtons.append(action);
    }
    Toolbar1->resize(Toolbar1->width(), Toolbar1->sizeHint().height());
}

// Writes the date to panel 2 and the time to panel 3 in the locale's short format; with any count
// of panels other than three, it writes nothing.
void frmDatabaseExplorer::updateClock() {
    if (mStatusPanels.size() != 3)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    mStatusPanels.at(1)->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    mStatusPanels.at(2)->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

// Deleting and recreating the panels lets this run again without stacking labels on the status
// bar.
void frmDatabaseExplorer::buildStatusBars() {
    StatusBarTreeViewTop->setText(QStringLiteral("Database Contents:"));
    StatusBarListViewTop->setText(QString());
    for (QLabel* panel : mStatusPanels)
        delete panel;
    mStatusPanels.clear();
    for (int panel = 1; panel <= 3; ++panel) {
        auto* label = new QLabel(StatusBar1);
        label->setObjectName(QStringLiteral("StatusBar1_%1").arg(panel));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Panel 1 takes stretch factor 1 on the left, while panels 2 and 3 are permanent widgets
        // at the right end.
        if (panel == 1)
            StatusBar1->addWidget(label, 1);
        else
            StatusBar1->addPermanentWidget(label);
        mStatusPanels.append(label);
    }
    mStatusPanels.at(1)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mStatusPanels.at(2)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fills the date and time at once, rather than waiting up to a second for the clock.
    updateClock();
}

void frmDatabaseExplorer::Form_Load() {
    // When the program is not running, the window keeps the constructor's caption and gets no
    // pictures, toolbar buttons or status panels.
    if (!gProgramRunning)
        return;
    // The hourglass stays for the whole load, and the last step puts the default pointer back.
    SetMousePointer(this, vbHourglass);
    setWindowTitle(App::Title());
    setWindowIcon(ProgramIcon());
    setApplicationHelpFile(App::Path() + QStringLiteral("/quirewell.hlp"));
    SetHelpContextID(this, 1);
    // Both picture tables are filled here, before AttachImageLists and buildToolbar are called.
    imlSmallIcons = ExplorerIcons::small();
    imlIcons = ExplorerIcons::large();
    AttachImageLists();
    SetupListColumns();
    mListSortOrder = Qt::AscendingOrder;
    buildToolbar();
    buildStatusBars();

    // The rating page opens when the value is empty or "False" in any case, and the value then
    // becomes "True"; on a first run the key is missing, so the page opens once and later runs
    // skip it.
    const QString rating =
        GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("ShowRateThisProduct"));
    if (rating.isEmpty() || rating.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        SetRegString(ProgramKey(), QStringLiteral("ShowRateThisProduct"), QStringLiteral("True"));
        Desktop().openWebPage(App::Config(QStringLiteral("Web/RatingPageAddress")));
    }

    DBEngine().SystemDB = WorkgroupFilePath();
    DBEngine().DefaultUser = WorkgroupUserName();
    DBEngine().DefaultPassword = WorkgroupPassword();
    DBEngine().Workspaces(0).Close();

    // Both switches default to on: a missing value is stored as "True" and checks the item.
    mnuPlayKAVROSound->setChecked(readSwitch(QStringLiteral("PlaySoundOnExit")));
    mnuAddMoreData->setChecked(readSwitch(QStringLiteral("AddMoreData")));
    // A timer's timeout is delivered by the event loop, so tree filling begins only once events
    // are processed.
    TimerPopulateTree->start();
    TmrTreeScroll->stop();
    TmrTreeScroll->setInterval(20);
    // A record with only NodeLevel set to Root sets the menus as for the root before any node is
    // chosen.
    NodeRecord root;
    root.NodeLevel = NodeLevels::Root;
    SetMenusForLevel(root);
    // mInitialLayout is true only during this one call to picSplitterContainer_Resize.
    mInitialLayout = true;
    picSplitterContainer_Resize();
    mInitialLayout = false;
    mnuPreserveLookAndFeel->setChecked(readSwitch(QStringLiteral("PreserveLookAndFeel")));
    applySavedSplitterPosition();
    SetMousePointer(this, vbDefault);
}
