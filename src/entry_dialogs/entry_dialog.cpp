// The entry dialogs' frame: window and controls, loading, placement, help, focus behaviour
// and closing.
#include "entry_dialogs/entry_dialog.h"

#include "entry_dialogs/comments_box.h"
#include "platform/app/app.h"
#include "platform/help/help.h"
#include "platform/ui/pictures.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "platform/ui/zero_free_text.h"
#include "shell/window_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kNameLength = 40;
constexpr int kBoxWidth = 3735;
constexpr int kRowHeight = 375;
constexpr int kButtonWidth = 1215;
// Between a label and the control to its right.
constexpr int kLabelGap = 15;
constexpr double kSmallestLabelPoints = 6;

// The client area at its designed size. Only on a screen too small for the dialog is it shown
// smaller, and then it scrolls, so that every box and button stays within reach.
class ClientArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        return widget() ? widget()->size() : QScrollArea::sizeHint();
    }
};

template <typename Work> void trapped(const Work& work) {
    try {
        work();
    } catch (...) {
    }
}

bool isEditKey(const QKeyEvent* key) {
    return key->modifiers() == Qt::ControlModifier &&
           (key->key() == Qt::Key_X || key->key() == Qt::Key_C || key->key() == Qt::Key_V);
}

} // namespace

EntryDialog::EntryDialog(const Frame& frame)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QLatin1String(frame.name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildEditMenu();
    layout->setMenuBar(mnuEdit->parentWidget());
    mClient = new QWidget;
    mClient->setFixedSize(Twips::toPixelsX(frame.width), Twips::toPixelsY(frame.height));
    auto* area = new ClientArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(mClient);
    layout->addWidget(area);

    QLineEdit** boxes[] = {&mFolder_Owner, &mFile_Cabinet, &mHanging_Folder, &mFile_Folder,
                           &mDocument};
    const QStringList levels{QStringLiteral("Folder_Owner"), QStringLiteral("File_Cabinet"),
                             QStringLiteral("Hanging_Folder"), QStringLiteral("File_Folder"),
                             QStringLiteral("Document")};
    for (const NameRow& row : frame.names) {
        placeLabel(new QLabel(row.caption, mClient), row.label, row.labelLeft, row.labelTop,
                   row.labelWidth, kRowHeight, row.boxLeft);
        auto* box = new QLineEdit(mClient);
        DropZeroCharacters(box);
        place(box, qPrintable(QLatin1Char('m') + row.level), row.boxLeft, row.boxTop, kBoxWidth,
              kRowHeight);
        *boxes[levels.indexOf(row.level)] = box;
        mNameBoxes.append(box);
    }

    cmdSave = new QPushButton(QStringLiteral("Sa&ve"), mClient);
    place(cmdSave, "cmdSave", frame.saveLeft, frame.buttonsTop, kButtonWidth, kRowHeight);
    cmdSave->setDefault(true);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), mClient);
    place(cmdHelp, "cmdHelp", frame.helpLeft, frame.buttonsTop, kButtonWidth, kRowHeight);
    cmdCancel = new QPushButton(QStringLiteral("Can&cel"), mClient);
    place(cmdCancel, "cmdCancel", frame.cancelLeft, frame.buttonsTop, kButtonWidth, kRowHeight);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &EntryDialog::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &EntryDialog::cmdHelp_Click);

    mEntryKind = frame.entryKind;
    setWindowIcon(Pictures::level(frame.picture));
    Form_Load(frame);
    // A fixed size: the menu bar above the client area as designed.
    setFixedSize(layout->totalSizeHint());
}

void EntryDialog::buildEditMenu() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    const auto addItem = [this](const char* name, const QString& caption, Qt::Key key,
                                void (EntryDialog::*handler)()) {
        QAction* item = mnuEdit->addAction(caption);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(QKeySequence(Qt::CTRL | key));
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    mnuCut = addItem("mnuCut", QStringLiteral("Cu&t"), Qt::Key_X, &EntryDialog::mnuCut_Click);
    mnuCopy = addItem("mnuCopy", QStringLiteral("&Copy"), Qt::Key_C, &EntryDialog::mnuCopy_Click);
    mnuPaste =
        addItem("mnuPaste", QStringLiteral("&Paste"), Qt::Key_V, &EntryDialog::mnuPaste_Click);
}

void EntryDialog::place(QWidget* control, const char* name, int left, int top, int width,
                        int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                         Twips::toPixelsY(height));
}

void EntryDialog::placeLabel(QLabel* label, const char* name, int left, int top, int width,
                             int height, int nextLeft) {
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, name, left, top, qMax(width, nextLeft - left - kLabelGap), height);
    // A text wider than all that room is set smaller rather than cut.
    QFont font = label->font();
    const int room = label->contentsRect().width();
    bool smaller = false;
    while (QFontMetrics(font).horizontalAdvance(label->text()) > room &&
           font.pointSizeF() > kSmallestLabelPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        smaller = true;
    }
    if (smaller)
        label->setFont(font);
}

void EntryDialog::setFocusOrder(const QList<QWidget*>& controls,
                                const QList<QWidget*>& selectingOnFocus) {
    for (qsizetype i = 0; i + 1 < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i), controls.at(i + 1));
    for (QWidget* control : controls)
        control->installEventFilter(this);
    mFocusOrder = controls;
    mSelectingOnFocus = selectingOnFocus;
}

void EntryDialog::popUpEditMenuFromOwnBox() {
    // The Edit menu takes the place of the box's own context menu.
    mEditPopup = true;
    ownBox()->setContextMenuPolicy(Qt::PreventContextMenu);
}

void EntryDialog::Form_Load(const Frame& frame) {
    setWindowTitle(App::Title() + frame.caption);
    setProperty("HelpContextID", frame.helpContext);
    for (QLineEdit* box : std::as_const(mNameBoxes))
        box->setMaxLength(kNameLength);
}

void EntryDialog::Form_Resize() {
    trapped([this] {
        const PointerScope busy(this, vbHourglass);
        CenterOnScreen(this);
    });
    SetMousePointer(this, vbDefault);
}

void EntryDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void EntryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // A name written by the opener leaves the cursor after its last character, where a box shows
    // only the end of a long name; a name is read from its start.
    for (QLineEdit* box : std::as_const(mNameBoxes))
        box->setCursorPosition(0);
    // The first enabled control in focus order takes the focus, as when it is tabbed to.
    for (QWidget* control : std::as_const(mFocusOrder)) {
        if (!control->isEnabled())
            continue;
        control->setFocus(Qt::OtherFocusReason);
        if (mSelectingOnFocus.contains(control))
            selectWholeText(control);
        break;
    }
}

void EntryDialog::Form_Unload() {
    trapped([this] { cmdCancel_Click(); });
    SetMousePointer(this, vbDefault);
}

void EntryDialog::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void EntryDialog::reject() {}

void EntryDialog::cmdCancel_Click() {
    trapped([this] {
        const PointerScope busy(this, vbHourglass);
        closeDialog();
    });
    SetMousePointer(this, vbDefault);
}

void EntryDialog::closeDialog() {
    done(QDialog::Rejected);
}

void EntryDialog::cmdHelp_Click() {
    trapped([this] {
        // Help is the F1 key: the key goes where the focus is and reaches the dialog.
        QWidget* target = focusWidget() ? focusWidget() : this;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    });
    SetMousePointer(this, vbDefault);
}

void EntryDialog::openHelpTopic() {
    WinHelp(this, ApplicationHelpFile(), HELP_CONTEXT, property("HelpContextID").toInt());
}

void EntryDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        openHelpTopic();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EntryDialog::selectWholeText(QObject* box) {
    // Selected from its end back to its start: the cursor, and with it the part of a long name in
    // sight, stays at the start.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setSelection(static_cast<int>(line->text().size()),
                           -static_cast<int>(line->text().size()));
    else if (auto* comments = qobject_cast<CommentsBox*>(box))
        comments->selectAll();
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A text box keeps Ctrl+X, Ctrl+C and Ctrl+V for itself; here they belong to the menu.
        if (isEditKey(static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool selecting = mSelectingOnFocus.contains(static_cast<QWidget*>(watched));
        // A name box that does not select its text keeps the platform from selecting it
        // when it is tabbed to.
        if (!selecting && mNameBoxes.contains(qobject_cast<QLineEdit*>(watched)) &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason)) {
            QFocusEvent untabbed(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(watched, &untabbed);
            return true;
        }
        // A menu closing or the window coming back gives the focus back; it is not received.
        if (selecting && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            selectWholeText(watched);
        break;
    }
    case QEvent::MouseButtonPress:
        if (mEditPopup && watched == ownBox() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            mnuEdit->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
