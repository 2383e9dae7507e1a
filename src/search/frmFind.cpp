// The search window itself: its controls, loading and scaling, re-layout on a size change,
// View > Status Bar, Help, Cancel, and the popup's captions by the kind of the rows.
#include "search/frmFind.h"

#include "platform/app/app.h"
#include "platform/help/help.h"
#include "platform/ui/events.h"
#include "platform/ui/pictures.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "platform/ui/zero_free_text.h"
#include "search/date_picker.h"
#include "search/result_list_model.h"
#include "search/search_kinds.h"
#include "shell/window_helpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Form_Load's SetHelpContextID and the Help button pass this same topic number, so the two stay on
// one topic.
constexpr int kHelpContext = 56;
// This is the client area's design size in twips. Form_Load also records it as the size of the
// last layout, so Form_Resize's first scaling compares against it.
constexpr int kClientWidth = 7695;
constexpr int kClientHeight = 6645;
// Both pickers start on this date. They stay disabled until a kind with dates is chosen.
const QDate kDesignDate(1999, 4, 19);

template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                         Twips::toPixelsY(height));
    return control;
}

// The design's widths suit a narrower font: a caption that needs more room takes it, up to
// the edge of its frame, which grows too while the window has room for it.
void fitCaption(QWidget* caption) {
    const QSize wanted = caption->sizeHint();
    QWidget* frame = caption->parentWidget();
    // Example: a caption at x 60 that wants 100 px in a frame 150 wide misses 60 + 100 + 2 - 150 =
    // 12 px. With 198 px spare to the right of the frame in its parent, the frame grows by 12 to
    // 162.
    const int missing = caption->x() + wanted.width() + 2 - frame->width();
    if (missing > 0 && frame->parentWidget()) {
        // This is the room the frame's parent has to the right of the frame, less a 2 px margin.
        // Negative spare is clamped to 0, so the frame never shrinks here.
        const int spare = frame->parentWidget()->width() - frame->geometry().right() - 2;
        frame->resize(frame->width() + qMin(missing, qMax(0, spare)), frame->height());
    }
    // The caption then takes what it wants up to the frame's inner edge, never less than its
    // design size. In the example that is 162 - 60 - 2 = 100 px, the whole wanted width.
    const int room = frame->width() - caption->x() - 2;
    caption->resize(qMax(caption->width(), qMin(wanted.width(), room)),
                    qMax(caption->height(), wanted.height()));
}

// Runs one step and swallows any exception it throws, so a failing step in Form_Load or
// Form_Resize does not stop the steps after it.
template <typename Work> void trapped(const Work& work) {
    try {
        work();
    } catch (...) {
    }
}

} // namespace

frmFind::frmFind()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    // The menus are built first because the layout takes their menu bar. The client area at design
    // size goes under it, and the controls are placed on that client.
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral(" - Find  Folder"));
    // The design's captions fit a small dialog font.
    QFont small = font();
    // This only lowers the size: a font already at or below 8 points is kept as it is.
    small.setPointSizeF(qMin(small.pointSizeF(), 8.0));
    setFont(small);
    buildMenus();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The menu bar built in buildMenus is mnuView's parent. Handing it to the layout keeps it
    // above the client area instead of over it.
    layout->setMenuBar(mnuView->parentWidget());
    mClient = new QWidget(this);
    mClient->resize(Twips::toPixelsX(kClientWidth), Twips::toPixelsY(kClientHeight));
    layout->addWidget(mClient);
    buildControls();
    // The window is as tall as the client's design height plus the menu bar, so the client itself
    // gets the full design size.
    resize(Twips::toPixelsX(kClientWidth),
           Twips::toPixelsY(kClientHeight) + mnuView->parentWidget()->sizeHint().height());
    // A one-second clock refreshes the date and time panels. It starts only after Form_Load has
    // built those panels, and cmdReturn_Click stops it.
    mClock = new QTimer(this);
    mClock->setInterval(1000);
    connect(mClock, &QTimer::timeout, this, &frmFind::updateClock);
    Form_Load();
    mClock->start();
}

frmFind::~frmFind() = default;

void frmFind::buildMenus() {
    auto* bar = new QMenuBar(this);
    mnuView = bar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuStatusbar = mnuView->addAction(QStringLiteral("Status &Bar"));
    mnuStatusbar->setObjectName(QStringLiteral("mnuStatusbar"));
    mnuStatusbar->setCheckable(true);
    // The action is checked from the start to match the visible status bar. mnuStatusbar_Click
    // reads the state after the toggle.
    mnuStatusbar->setChecked(true);
    connect(mnuStatusbar, &QAction::triggered, this, &frmFind::mnuStatusbar_Click);

    mnuPopup = new QMenu(QStringLiteral("Popup Menu"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuPopupOpen = mnuPopup->addAction(QStringLiteral("&Open"));
    mnuPopupOpen->setObjectName(QStringLiteral("mnuPopupOpen"));
    mnuPopupDelete = mnuPopup->addAction(QStringLiteral("&Delete"));
    mnuPopupDelete->setObjectName(QStringLiteral("mnuPopupDelete"));
    mnuPopupRename = mnuPopup->addAction(QStringLiteral("Rena&me"));
    mnuPopupRename->setObjectName(QStringLiteral("mnuPopupRename"));
    connect(mnuPopupDelete, &QAction::triggered, this, &frmFind::mnuPopupDelete_Click);
    connect(mnuPopupRename, &QAction::triggered, this, &frmFind::mnuPopupRename_Click);
}

void frmFind::buildControls() {
    // Every position below is in twips relative to the control's parent, so Frame1's children are
    // placed from Frame1's corner.
    Frame1 = place(new QGroupBox(mClient), "Frame1", 120, 120, 5655, 3975);
    Label2 = place(new QLabel(QStringLiteral("Find &What?"), Frame1), "Label2", 240, 360, 855, 315);
    cmbFolderType = place(new QComboBox(Frame1), "cmbFolderType", 1200, 360, 4215, 315);
    Label2->setBuddy(cmbFolderType);
    lblFromDate =
        place(new QLabel(QStringLiteral("From:"), Frame1), "lblFromDate", 240, 840, 855, 315);
    DTStart = place(new DatePicker(kDesignDate, Frame1), "DTStart", 1200, 840, 1455, 300);
    lblToDate = place(new QLabel(QStringLiteral("To"), Frame1), "lblToDate", 3120, 840, 495, 315);
    DTEnd = place(new DatePicker(kDesignDate, Frame1), "DTEnd", 3960, 840, 1455, 300);
    Label3 = place(new QLabel(QStringLiteral("&Named:"), Frame1), "Label3", 240, 1320, 855, 285);
    mlocate = place(new QLineEdit(QStringLiteral("*"), Frame1), "mlocate", 1200, 1320, 4215, 285);
    mlocate->setMaxLength(25);
    DropZeroCharacters(mlocate);
    Label3->setBuddy(mlocate);
    // Index 1, pattern matching, is checked by default. cmdRun_Click treats an unchecked index 0
    // as pattern mode and checks the text with StoredSearchPatterns.
    optPatternMatching[1] = place(new QRadioButton(QStringLiteral("&Use Pattern Matching"), Frame1),
                                  "optPatternMatching_1", 1200, 1800, 1935, 195);
    optPatternMatching[0] = place(new QRadioButton(QStringLiteral("Find Whole Word &Only"), Frame1),
                                  "optPatternMatching_0", 3360, 1800, 2175, 255);
    optPatternMatching[1]->setChecked(true);
    Label1 = place(new QLabel(QStringLiteral("&Look in:"), Frame1), "Label1", 240, 2160, 855, 285);
    mSearchLocation = place(new QLineEdit(Frame1), "mSearchLocation", 1200, 2160, 4215, 285);
    // The box is read-only, so the place shown changes only from code.
    mSearchLocation->setReadOnly(true);
    tv1 = place(new QTreeWidget(Frame1), "tv1", 1200, 2640, 4215, 1215);
    tv1->setHeaderHidden(true);
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label1->setBuddy(tv1);

    frmActiveDocuments = place(new QGroupBox(QStringLiteral("Find"), mClient), "frmActiveDocuments",
                               5880, 240, 1695, 1095);
    optActiveDocumentsOnly[0] =
        place(new QRadioButton(QStringLiteral("&All Documents"), frmActiveDocuments),
              "optActiveDocumentsOnly_0", 120, 240, 1330, 255);
    optActiveDocumentsOnly[1] =
        place(new QRadioButton(QStringLiteral("Acti&ve Only"), frmActiveDocuments),
              "optActiveDocumentsOnly_1", 120, 510, 1330, 195);
    optActiveDocumentsOnly[2] =
        place(new QRadioButton(QStringLiteral("&Inactive Only"), frmActiveDocuments),
              "optActiveDocumentsOnly_2", 120, 720, 1330, 255);
    optActiveDocumentsOnly[0]->setChecked(true);

    cmdRun =
        place(new QPushButton(QStringLiteral("&Find"), mClient), "cmdRun", 6120, 1560, 1215, 405);
    // This is the default button, so Enter activates Find unless the focused control takes the key
    // itself.
    cmdRun->setDefault(true);
    cmdReturn = place(new QPushButton(QStringLiteral("Can&cel"), mClient), "cmdReturn", 6120, 2160,
                      1215, 405);
    cmdHelp =
        place(new QPushButton(QStringLiteral("&Help"), mClient), "cmdHelp", 6120, 2760, 1215, 405);

    frmResults = place(new QGroupBox(QStringLiteral("Find Results"), mClient), "frmResults", 180,
                       4200, 7335, 1935);
    ListView1 = place(new QTreeView(frmResults), "ListView1", 120, 240, 6975, 1575);
    // The model is parented to the view, so it is destroyed with it.
    mResults = new ResultListModel(ListView1);
    ListView1->setModel(mResults);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The last column is not stretched because shareColumnWidths sets every column's width itself.
    ListView1->header()->setStretchLastSection(false);

    // The count label lies under the results frame and the status bar, which show the count.
    lblObjectCount = place(new QLabel(mClient), "lblObjectCount", 240, 6000, 7335, 615);
    lblObjectCount->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Lowering it only hides it because the results frame and the status bar fill their
    // backgrounds and so paint over it.
    lblObjectCount->lower();
    frmResults->setAutoFillBackground(true);
    // The status bar is a plain child of the client, not the dialog's own bar, so Form_Resize
    // places it at the client's foot itself.
    StatusBar1 = place(new QStatusBar(mClient), "StatusBar1", 0, 6270, 7695, 375);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setAutoFillBackground(true);

    // activated fires only on a user's choice, not on Form_Load's setCurrentIndex(-1), so nothing
    // is enabled until a kind is picked.
    connect(cmbFolderType, &QComboBox::activated, this, [this] { cmbFolderType_Click(); });
    connect(cmdRun, &QPushButton::clicked, this, &frmFind::cmdRun_Click);
    connect(cmdReturn, &QPushButton::clicked, this, &frmFind::cmdReturn_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmFind::cmdHelp_Click);
    connect(tv1, &QTreeWidget::itemSelectionChanged, this, &frmFind::tv1_NodeClick);
    // The filter on the view catches focus changes, the one on its viewport catches mouse presses
    // and resizes, and the one on tv1 catches the Delete key.
    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);
    tv1->installEventFilter(this);
    // This runs once every caption exists, since fitting one caption can widen the frame that the
    // next one is measured against.
    fitCaptions();
}

void frmFind::fitCaptions() {
    for (QWidget* caption : std::initializer_list<QWidget*>{
             Label2, lblFromDate, lblToDate, Label3, Label1, optPatternMatching[0],
             optPatternMatching[1], optActiveDocumentsOnly[0], optActiveDocumentsOnly[1],
             optActiveDocumentsOnly[2]})
        fitCaption(caption);
}

void frmFind::shareColumnWidths() {
    const int columns = mResults->columnCount();
    // With no columns, as before any search sets headers, returning here avoids a division by
    // zero.
    if (columns == 0)
        return;
    // Each column gets an integer share: 700 px over 3 columns gives 233 each, and the 1 px left
    // over goes unused.
    const int width = ListView1->viewport()->width() / columns;
    for (int column = 0; column < columns; ++column)
        ListView1->setColumnWidth(column, width);
}

void frmFind::buildStatusBar() {
    // The panels of an earlier build are deleted first, so calling this again does not stack extra
    // labels in the bar.
    for (QLabel* panel : mStatusPanels)
        delete panel;
    mStatusPanels.clear();
    // Panel 1, the message, stretches on the left. Panels 2 and 3, date and time, are permanent
    // and right-aligned.
    for (int panel = 1; panel <= 3; ++panel) {
        auto* label = new QLabel(StatusBar1);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (panel == 1) {
            StatusBar1->addWidget(label, 1);
        } else {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            StatusBar1->addPermanentWidget(label);
        }
        mStatusPanels.append(label);
    }
    // The date and time are filled at once instead of after the first clock tick.
    updateClock();
}

void frmFind::updateClock() {
    // A tick does nothing until buildStatusBar has made all three panels.
    if (mStatusPanels.size() != 3)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Indexes 1 and 2 are panels 2 and 3, which show the date and the time in the locale's short
    // format.
    mStatusPanels.at(1)->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    mStatusPanels.at(2)->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

QString frmFind::statusPanelText(int panel) const {
    // Panel numbers are 1-based, so panel n is index n - 1. Any number outside 1 to the panel
    // count gives an empty string.
    return panel >= 1 && panel <= mStatusPanels.size() ? mStatusPanels.at(panel - 1)->text()
                                                       : QString();
}

void frmFind::setCountText(const QString& text) {
    lblObjectCount->setText(text);
    // The message panel copies the label's text, so both show one count. Before the panels exist,
    // only the label is set.
    if (!mStatusPanels.isEmpty())
        mStatusPanels.first()->setText(lblObjectCount->text());
}

void frmFind::Form_Load() {
    // Each step is trapped on its own, so one that fails, such as the title, does not skip the
    // tree or the scaling.
    SetMousePointer(this, vbHourglass);
    trapped([this] { setWindowTitle(App::Title() + QStringLiteral(" - Find  Folder")); });
    trapped([this] { SetHelpContextID(this, kHelpContext); });
    trapped([this] { buildStatusBar(); });
    DoEvents();
    trapped([this] {
        cmbFolderType->clear();
        cmbFolderType->addItems(SearchKinds::All());
        // Index -1 leaves the box empty, so cmdRun_Click refuses a Find until a kind is chosen.
        cmbFolderType->setCurrentIndex(-1);
    });
    DTStart->setEnabled(false);
    DTEnd->setEnabled(false);
    imlSmallIcons = Pictures::levels();
    // Both icon sets hold the same level pictures.
    imlIcons = imlSmallIcons;
    trapped([this] { PopulateTree(); });
    trapped([this] { ShowSearchLocation(); });
    trapped([this] {
        ListView1->header()->setSectionsMovable(false);
        ListView1->setAllColumnsShowFocus(true);
        ListView1->setSortingEnabled(false);
    });
    // This clears gResizeReady, so the first resize after loading is not scaled again. mLastWidth
    // and mLastHeight below match that unscaled layout.
    trapped([this] { scaleToScreen(); });
    // The client area is laid out when the window is first shown, at its design size.
    mLastWidth = kClientWidth;
    mLastHeight = kClientHeight;
    DoEvents();
    SetMousePointer(this, vbDefault);
}

void frmFind::scaleToScreen() {
    // The measured screen is also kept as the saved size. The guard below stops a zero or negative
    // size from being divided by.
    GetScreenSize(gScreenWidth, gScreenHeight);
    gSavedScreenWidth = gScreenWidth;
    gSavedScreenHeight = gScreenHeight;
    // True marks a scaling of the whole window. Form_Resize sets it false when it scales only the
    // client.
    gblnScaleWholeForm = true;
    gResizeReady = false;
    // The same screen measured a second way, in twips through the rounded twips per pixel:
    // the factors differ from 1 only by that rounding.
    const int widthPixels = static_cast<int>(
        std::lround(double(Twips::fromPixelsX(gScreenWidth)) / Twips::perPixelX()));
    const int heightPixels = static_cast<int>(
        std::lround(double(Twips::fromPixelsY(gScreenHeight)) / Twips::perPixelY()));
    if (gSavedScreenWidth <= 0 || gSavedScreenHeight <= 0)
        return;
    const float xFactor = float(widthPixels) / float(gSavedScreenWidth);
    const float yFactor = float(heightPixels) / float(gSavedScreenHeight);
    // The whole window is passed here, unlike Form_Resize, which scales only mClient.
    ResizeFormControls(xFactor, yFactor, this);
}

void frmFind::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmFind::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A window state change also runs the re-layout, so maximizing and restoring rescale the
    // client.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmFind::Form_Resize() {
    SetMousePointer(this, vbHourglass);
    trapped([this] {
        // Only a normal window is re-centred; a minimized, maximized or full-screen one keeps its
        // placement.
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            CenterOnScreen(this);
    });
    // A minimized window has no real client size to scale to.
    if (windowState() & Qt::WindowMinimized) {
        SetMousePointer(this, vbDefault);
        return;
    }
    // The first resize after scaleToScreen only arms the later ones. The client is then at the
    // design size that Form_Load recorded.
    if (!gResizeReady) {
        gResizeReady = true;
        SetMousePointer(this, vbDefault);
        return;
    }
    trapped([this] {
        gblnScaleWholeForm = false;
        const int width = Twips::fromPixelsX(mClient->width());
        const int height = Twips::fromPixelsY(mClient->height());
        // The client is scaled by its change since the last layout: a width going from 7695 to
        // 9234 twips gives 1.2. An unchanged size, or a last size of zero, scales nothing.
        if (mLastWidth > 0 && mLastHeight > 0 && (width != mLastWidth || height != mLastHeight))
            ResizeFormControls(float(width) / float(mLastWidth), float(height) / float(mLastHeight),
                               mClient);
        // The size is recorded even when nothing was scaled, so the next resize compares against
        // this one.
        mLastWidth = width;
        mLastHeight = height;
        // A status bar keeps its height and lies along the foot of the window.
        StatusBar1->setGeometry(0, mClient->height() - StatusBar1->height(), mClient->width(),
                                StatusBar1->height());
        // The loop starts at index 1, so only the date and time panels are trimmed. The message
        // panel keeps its text.
        for (int panel = 1; panel < mStatusPanels.size(); ++panel)
            mStatusPanels.at(panel)->setText(TrimText(mStatusPanels.at(panel)->text()));
        StatusBar1->update();
    });
    SetMousePointer(this, vbDefault);
}

void frmFind::mnuStatusbar_Click() {
    const PointerScope busy(this, vbArrowHourglass);
    const int height = StatusBar1->height();
    // The action has already toggled. When the bar has just been shown, the results frame and list
    // give up its height; when it has just been hidden, they get it back.
    const int change = mnuStatusbar->isChecked() ? -height : height;
    StatusBar1->setVisible(mnuStatusbar->isChecked());
    frmResults->resize(frmResults->width(), frmResults->height() + change);
    ListView1->resize(ListView1->width(), ListView1->height() + change);
}

void frmFind::cmdHelp_Click() {
    trapped([this] { WinHelp(this, ApplicationHelpFile(), HELP_CONTEXT, kHelpContext); });
}

void frmFind::cmdReturn_Click() {
    SetMousePointer(this, vbHourglass);
    // This is set before done(), so a close event that follows does not run this a second time.
    mClosing = true;
    // The clock stops first so that no tick touches the panels while the dialog closes.
    mClock->stop();
    trapped([this] { done(QDialog::Rejected); });
    SetMousePointer(this, vbDefault);
}

void frmFind::closeEvent(QCloseEvent* event) {
    // A close from the title bar takes the Cancel path. A close that Cancel started is simply
    // accepted.
    if (!mClosing)
        cmdReturn_Click();
    event->accept();
}

void frmFind::reject() {
    // Escape also goes through Cancel, so the clock stops and mClosing is set whichever way the
    // dialog is left.
    cmdReturn_Click();
}

void frmFind::ListView1_GotFocus() {
    // Document results get the Modify caption and a visible Open. Every other kind gets Rename and
    // no Open.
    const bool document = TrimText(cmbFolderType->currentText()) == SearchKinds::Document;
    mnuPopupRename->setText(document ? QStringLiteral("Modify") : QStringLiteral("Rename"));
    mnuPopupOpen->setVisible(document);
    mnuPopupOpen->setEnabled(document);
}

void frmFind::ListView1_LostFocus() {
    // Only the caption is reset; Open keeps the visibility that the last focus gave it.
    mnuPopupRename->setText(QStringLiteral("Rename"));
}

bool frmFind::eventFilter(QObject* watched, QEvent* event) {
    const auto focusChange = [event] {
        // The popup and the boxes the window opens take the focus only for a moment.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    };
    // Only a change in the viewport's width matters here. A height change leaves the column shares
    // as they are.
    if (watched == ListView1->viewport() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->size().width() !=
            static_cast<QResizeEvent*>(event)->oldSize().width()) {
        // The columns share the list's width again whenever it changes: with the window's
        // size, or when a scroll bar comes or goes.
        shareColumnWidths();
    }
    if (watched == ListView1) {
        if (event->type() == QEvent::FocusIn && focusChange())
            ListView1_GotFocus();
        else if (event->type() == QEvent::FocusOut && focusChange())
            ListView1_LostFocus();
    } else if (watched == ListView1->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                                    event->type() == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            // The right button leaves the selection as it is: the popup acts on it.
            ListView1->setFocus(Qt::MouseFocusReason);
            // The position is in viewport coordinates, and ListView1_MouseDown maps it to the
            // screen.
            ListView1_MouseDown(Qt::RightButton, mouse->position().toPoint());
            return true;
        }
        // A left double click opens the entry as Rename or Modify would. The event is eaten so the
        // view does not start its own action.
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            ListView1_DblClick();
            return true;
        }
    } else if (watched == tv1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete in the look-in tree deletes the selected result rows, not a tree node.
        if (key->key() == Qt::Key_Delete) {
            tv1_KeyDown(Qt::Key_Delete);
            return true;
        }
    }
    // Anything not handled here goes on to the dialog's normal processing.
    return QDialog::eventFilter(watched, event);
}
