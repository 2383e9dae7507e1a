#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QIcon>

class QAction;
class QComboBox;
class DatePicker;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QTreeView;
class QTreeWidget;
struct RuntimeError;
class QTreeWidgetItem;
class ResultListModel;

// The search window: finds entries of one kind by name, comment or date within a place chosen
// in its own look-in tree, lists them, and deletes or renames them from the list. Opened
// modally by the main window; nothing of a search survives its closing.
class frmFind : public QDialog {
    Q_OBJECT

public:
    frmFind();
    ~frmFind() override;

    // Controls.
    QGroupBox* Frame1;
    QLabel* Label2;
    QComboBox* cmbFolderType;
    QLabel* lblFromDate;
    DatePicker* DTStart;
    QLabel* lblToDate;
    DatePicker* DTEnd;
    QLabel* Label3;
    QLineEdit* mlocate;
    QRadioButton* optPatternMatching[2]; // 0 whole word only, 1 pattern matching
    QLabel* Label1;
    QLineEdit* mSearchLocation;
    QTreeWidget* tv1;
    QGroupBox* frmActiveDocuments;
    QRadioButton* optActiveDocumentsOnly[3]; // all, active only, inactive only
    QPushButton* cmdRun;
    QPushButton* cmdReturn;
    QPushButton* cmdHelp;
    QGroupBox* frmResults;
    QTreeView* ListView1;
    QLabel* lblObjectCount;
    QStatusBar* StatusBar1;
    QHash<QString, QIcon> imlSmallIcons;
    QHash<QString, QIcon> imlIcons;

    // Menus.
    QMenu* mnuView;
    QAction* mnuStatusbar;
    QMenu* mnuPopup;
    QAction* mnuPopupOpen;
    QAction* mnuPopupDelete;
    QAction* mnuPopupRename;

    // The text of a status bar panel (1 message, 2 date, 3 time).
    QString statusPanelText(int panel) const;
    ResultListModel* results() const { return mResults; }

    // Members.
    int mLastWidth = 0; // client area at the last layout, in twips
    int mLastHeight = 0;

    // Window.
    void Form_Load();
    void Form_Resize();
    void cmdReturn_Click();
    void cmdHelp_Click();
    void mnuStatusbar_Click();
    void ListView1_GotFocus();
    void ListView1_LostFocus();

    // Look-in tree and search location.
    void PopulateTree();
    void ShowSearchLocation();
    void tv1_NodeClick();
    QTreeWidgetItem* nodeByKey(const QString& key) const;
    QTreeWidgetItem* selectedNode() const;

    // Search kinds, request and query.
    void cmbFolderType_Click();
    void cmdRun_Click();
    void RunSearch(const QString& kind, const QString& searchText, const QDate& startDate,
                   const QDate& endDate);

    // Result actions.
    void ListView1_MouseDown(int button, const QPoint& position);
    void mnuPopupDelete_Click();
    void mnuPopupRename_Click();
    void ListView1_DblClick();
    void tv1_KeyDown(int keyCode);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildStatusBar();
    void updateClock();
    void setCountText(const QString& text);
    void scaleToScreen();
    // Widens the captions that their text does not fit.
    void fitCaptions();
    // Gives each result column an equal share of the list's width.
    void shareColumnWidths();
    // The rows that the result actions work on: selected and not ghosted, in list order.
    QList<int> availableRows() const;
    // Opens the entry dialog of the kind on gCurrentNode; false for no kind.
    bool openEntryDialog(const QString& kind);
    // Selects the node of a key again after a rebuild, else the root, and shows its place.
    void reselectLocation(const QString& key);
    // The read-failure box of a look-in tree that could not be read.
    void reportUnreadableTree(const RuntimeError& error);

    QWidget* mClient;
    ResultListModel* mResults;
    QList<QLabel*> mStatusPanels;
    QHash<QString, QTreeWidgetItem*> mNodesByKey;
    QTimer* mClock;
    bool mClosing = false;
};
