// The print window's controls in twips, its scaling to the display at load and its resize.
#include "printing/frmPrint.h"

#include "platform/ui/pictures.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "printing/print_kinds.h"
#include "printing/up_down.h"
#include "shell/window_helpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <cmath>

namespace {

constexpr int kClientWidth = 9780;
constexpr int kClientHeight = 6270;

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                 Twips::toPixelsY(height));
}

template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(twipsRect(left, top, width, height));
    return control;
}

QRadioButton* option(QWidget* frame, const char* name, const QString& caption, int left, int top,
                     int width, int height) {
    return place(new QRadioButton(caption, frame), name, left, top, width, height);
}

constexpr int kNeighbourGap = 120;
constexpr double kSmallestCaptionPoints = 6;

// How far a frame may reach to the right: the inner edge of its container, or short of the
// nearest control beside it.
int freeRight(const QWidget* frame) {
    const QWidget* container = frame->parentWidget();
    int right = container->contentsRect().right();
    const QRect own = frame->geometry();
    for (const QWidget* sibling : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling != frame && other.left() > own.right() && other.top() <= own.bottom() &&
            other.bottom() >= own.top())
            right = qMin(right, other.left() - Twips::toPixelsX(kNeighbourGap));
    }
    return right;
}

// Widens a frame by up to extra pixels, its own container first when that is a frame too.
void widenFrame(QWidget* frame, int extra) {
    if (frame->isWindow() || extra <= 0)
        return;
    const int room = freeRight(frame) - frame->geometry().right();
    if (room < extra)
        widenFrame(frame->parentWidget(), extra - room);
    frame->resize(frame->width() + qMin(extra, freeRight(frame) - frame->geometry().right()),
                  frame->height());
}

// A caption wider than its designed room in this font gets the room it needs: first within its
// frame, then by widening the frame into the room beside it.
void fitCaption(QWidget* control) {
    const int wanted = control->sizeHint().width();
    if (wanted <= control->width())
        return;
    QWidget* frame = control->parentWidget();
    widenFrame(frame, control->x() + wanted - frame->width());
    control->resize(qMin(wanted, frame->width() - control->x()), control->height());
}

} // namespace

void frmPrint::buildControls() {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral(" - Print"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(Twips::toPixelsX(kClientWidth), Twips::toPixelsY(kClientHeight));
    setSizeGripEnabled(false);
    // The layout is drawn for an 8-point dialog font.
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);

    TabStrip1 = place(new QTabWidget(this), "TabStrip1", 120, 120, 9495, 3615);
    TabStrip1->addTab(new QWidget(TabStrip1), QStringLiteral("Labels"));
    TabStrip1->addTab(new QWidget(TabStrip1), QStringLiteral("Reports"));

    fraLabels =
        place(new QGroupBox(QStringLiteral("Print"), this), "fraLabels", 360, 600, 7575, 2955);
    Label3 = place(new QLabel(QStringLiteral("&What?"), fraLabels), "Label3", 240, 480, 855, 315);
    cmbType = place(new QComboBox(fraLabels), "cmbType", 840, 480, 3135, 315);
    Label3->setBuddy(cmbType);
    Frame1 = place(new QGroupBox(QStringLiteral("Print Range"), fraLabels), "Frame1", 240, 1080,
                   3735, 1335);
    optAll = option(Frame1, "optAll", QStringLiteral("&All items in the Record List below"), 600,
                    360, 2775, 255);
    optAll->setChecked(true);
    optSelection = option(Frame1, "optSelection", QStringLiteral("Sele&cted item(s) only"), 600,
                          720, 2295, 255);
    frmLabelOptions = place(new QGroupBox(fraLabels), "frmLabelOptions", 4080, 360, 3300, 2055);
    optSingleLabel = option(frmLabelOptions, "optSingleLabel",
                            QStringLiteral("Selected item on &Single Label"), 360, 240, 2535, 375);
    optSingleLabel->setChecked(true);
    optMultipleLabels =
        option(frmLabelOptions, "optMultipleLabels",
               QStringLiteral("Selected Items on &Multiple Labels"), 360, 1440, 2775, 375);
    Label1 =
        place(new QLabel(QStringLiteral("Ro&w"), frmLabelOptions), "Label1", 840, 600, 585, 285);
    txtRow =
        place(new QLineEdit(QStringLiteral("0"), frmLabelOptions), "txtRow", 840, 960, 375, 285);
    UpDnRow = place(new UpDown(txtRow, frmLabelOptions), "UpDnRow", 1200, 960, 240, 285);
    Label2 = place(new QLabel(QStringLiteral("Colum&n"), frmLabelOptions), "Label2", 1920, 600, 600,
                   285);
    txtColumn = place(new QLineEdit(QStringLiteral("0"), frmLabelOptions), "txtColumn", 1920, 960,
                      375, 285);
    UpDnColumn = place(new UpDown(txtColumn, frmLabelOptions), "UpDnColumn", 2280, 960, 240, 285);
    // The spinners set the position; the boxes only show it.
    for (QLineEdit* box : {txtRow, txtColumn}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
    }
    Label1->setBuddy(txtRow);
    Label2->setBuddy(txtColumn);
    lblMsg[0] = place(new QLabel(fraLabels), "lblMsg", 240, 2640, 6855, 255);
    lblMsg[0]->setProperty("Index", 0);

    fraReports =
        place(new QGroupBox(QStringLiteral("Print"), this), "fraReports", 360, 600, 7335, 2955);
    optFileCabinetIndexReport =
        option(fraReports, "optFileCabinetIndexReport", QStringLiteral("File Cabinet Index Report"),
               2640, 480, 3015, 255);
    optFileCabinetIndexReport->setChecked(true);
    opHangingFolderIndexReport =
        option(fraReports, "opHangingFolderIndexReport",
               QStringLiteral("Hanging Folder Index Report"), 2640, 960, 2895, 255);
    optFileFolderIndexReport =
        option(fraReports, "optFileFolderIndexReport", QStringLiteral("File Folder Index Report"),
               2640, 1440, 2775, 255);
    optDocumentIndexReport = option(fraReports, "optDocumentIndexReport",
                                    QStringLiteral("Document Index Report"), 2640, 1920, 2895, 255);
    lblMsg[1] = place(new QLabel(fraReports), "lblMsg", 240, 2520, 6855, 255);
    lblMsg[1]->setProperty("Index", 1);

    fraSelection = place(new QGroupBox(QStringLiteral("Select from Record List"), this),
                         "fraSelection", 120, 3840, 9495, 2295);
    ListView1 = place(new QTreeWidget(fraSelection), "ListView1", 120, 360, 9255, 1815);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->header()->setStretchLastSection(false);

    cmdPrint = place(new QPushButton(QStringLiteral("Print Pre&view"), this), "cmdPrint", 8160,
                     1320, 1215, 375);
    cmdPrint->setDefault(true);
    cmdCancel =
        place(new QPushButton(QStringLiteral("Can&cel"), this), "cmdCancel", 8160, 1920, 1215, 375);
    cmdHelp =
        place(new QPushButton(QStringLiteral("&Help"), this), "cmdHelp", 8160, 2520, 1215, 375);
    for (QPushButton* button : {cmdCancel, cmdHelp})
        button->setAutoDefault(false);

    for (QWidget* caption : std::initializer_list<QWidget*>{
             optAll, optSelection, optSingleLabel, optMultipleLabels, optFileCabinetIndexReport,
             opHangingFolderIndexReport, optFileFolderIndexReport, optDocumentIndexReport, Label1,
             Label2})
        fitCaption(caption);
    fitKindBox();

    imlIcons = Pictures::levels();
    imlSmallIcons = Pictures::levels();
}

// A window made smaller than designed (on a screen smaller than the window) narrows its
// controls in proportion: a caption or kind that no longer fits its control is set smaller
// rather than cut, and only as much smaller as it must.
void frmPrint::keepCaptionsWhole() {
    const auto fits = [](const QWidget* control) {
        // A push button's own least width is the style's, not its caption's.
        if (const auto* button = qobject_cast<const QPushButton*>(control))
            return button->fontMetrics().horizontalAdvance(
                       QString(button->text()).remove(QLatin1Char('&'))) +
                       2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin) <=
                   button->width();
        const auto* box = qobject_cast<const QComboBox*>(control);
        if (!box)
            return control->sizeHint().width() <= control->width();
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.frame = box->hasFrame();
        const int room =
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .width();
        int widest = 0;
        for (const QString& kind : PrintKindCaptions())
            widest = qMax(widest, box->fontMetrics().horizontalAdvance(kind));
        return widest <= room;
    };
    for (QWidget* control : findChildren<QWidget*>()) {
        // The spinners' arrow buttons carry no caption: they keep their font.
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        const bool captioned = (button && !button->text().isEmpty()) ||
                               qobject_cast<QLabel*>(control) || control == cmbType;
        if (!captioned || control->isWindow())
            continue;
        // Each layout starts from the designed font, so that a window made wider again shows
        // its captions as drawn.
        control->setFont(QFont());
        QFont smaller = control->font();
        while (!fits(control) && smaller.pointSizeF() > kSmallestCaptionPoints) {
            smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
            control->setFont(smaller);
        }
    }
}

// The What? box shows its longest kind whole. The label options beside it move over; what its
// frame cannot give, the window gives: the buttons move right, and the tab strip and the
// record list grow with the window.
void frmPrint::fitKindBox() {
    cmbType->addItems(PrintKindCaptions());
    cmbType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int extra = cmbType->sizeHint().width() - cmbType->width();
    cmbType->clear();
    cmbType->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    if (extra <= 0)
        return;
    cmbType->resize(cmbType->width() + extra, cmbType->height());
    frmLabelOptions->move(frmLabelOptions->x() + extra, frmLabelOptions->y());
    fraLabels->resize(fraLabels->width() + extra, fraLabels->height());
    const int overflow =
        fraLabels->geometry().right() + Twips::toPixelsX(kNeighbourGap) - cmdPrint->x();
    if (overflow <= 0)
        return;
    for (QWidget* button : std::initializer_list<QWidget*>{cmdPrint, cmdCancel, cmdHelp})
        button->move(button->x() + overflow, button->y());
    for (QWidget* wide : std::initializer_list<QWidget*>{TabStrip1, fraSelection, ListView1, this})
        wide->resize(wide->width() + overflow, wide->height());
}

void frmPrint::ScaleToDisplay() {
    GetScreenSize(gScreenWidth, gScreenHeight);
    mDesktopWidth = static_cast<qint16>(gScreenWidth);
    mDesktopHeight = static_cast<qint16>(gScreenHeight);
    gblnScaleWholeForm = true;
    gResizeReady = false;
    mTwipsPerPixelX = static_cast<qint16>(Twips::perPixelX());
    mTwipsPerPixelY = static_cast<qint16>(Twips::perPixelY());
    // The display measured in twips and back: the same primary screen, so both factors are 1
    // on an ordinary system.
    mDisplayWidth = static_cast<qint16>(
        std::lround(double(Twips::fromPixelsX(gScreenWidth)) / mTwipsPerPixelX));
    mDisplayHeight = static_cast<qint16>(
        std::lround(double(Twips::fromPixelsY(gScreenHeight)) / mTwipsPerPixelY));
    const float xFactor = float(mDisplayWidth) / float(mDesktopWidth);
    const float yFactor = float(mDisplayHeight) / float(mDesktopHeight);
    ResizeFormControls(xFactor, yFactor, this);
}

void frmPrint::Form_Resize() {
    try {
        SetMousePointer(this, vbHourglass);
        CenterOnScreen(this);
        if (!gResizeReady) {
            gResizeReady = true;
            SetMousePointer(this, vbDefault);
            return;
        }
        gblnScaleWholeForm = false;
        const float xFactor = float(Twips::fromPixelsX(width())) / float(mLastWidth);
        const float yFactor = float(Twips::fromPixelsY(height())) / float(mLastHeight);
        ResizeFormControls(xFactor, yFactor, this);
        keepCaptionsWhole();
        mLastHeight = Twips::fromPixelsY(height());
        mLastWidth = Twips::fromPixelsX(width());
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmPrint::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}
