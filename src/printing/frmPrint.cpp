// The print window's load, its defaults by level, the kind and option handlers, the tabs,
// Help and the unload.
#include "printing/frmPrint.h"

#include "platform/app/app.h"
#include "platform/help/help.h"
#include "platform/reports/report.h"
#include "platform/ui/events.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "printing/print_kinds.h"
#include "printing/up_down.h"
#include "record_store/database_access.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Stored as the window's HelpContextID property at load; keyPressEvent reads it back when F1 opens
// help.
constexpr int kHelpContext = 73;
// Index of the Labels tab; any other index is treated as the Reports tab.
constexpr int kLabelsTab = 0;

// Runs work and swallows any exception, so a failing step of the load or of a handler does not
// stop the steps after it.
template <typename Step> void step(const Step& work) {
    try {
        work();
    } catch (...) {
    }
}

} // namespace

// The controls are built and every handler is connected before Form_Load runs, because the load
// selects options through select(), which relies on those connections.
frmPrint::frmPrint(QWidget* parent)
    : QDialog(parent) {
    buildControls();
    connect(cmbType, &QComboBox::activated, this, [this] { cmbType_Click(); });
    // Each option's clicked signal runs its handler; select() emits clicked, so options chosen
    // from code run the same handlers.
    const QList<QPair<QRadioButton*, void (frmPrint::*)()>> options{
        {optAll, &frmPrint::optAll_Click},
        {optSelection, &frmPrint::optSelection_Click},
        {optSingleLabel, &frmPrint::optSingleLabel_Click},
        {optMultipleLabels, &frmPrint::optMultipleLabels_Click},
        {optFileCabinetIndexReport, &frmPrint::optFileCabinetIndexReport_Click},
        {opHangingFolderIndexReport, &frmPrint::opHangingFolderIndexReport_Click},
        {optFileFolderIndexReport, &frmPrint::optFileFolderIndexReport_Click},
        {optDocumentIndexReport, &frmPrint::optDocumentIndexReport_Click},
    };
    for (const auto& [control, handler] : options)
        connect(control, &QRadioButton::clicked, this, handler);
    connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrint::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmPrint::cmdHelp_Click);
    Form_Load();
}

frmPrint::~frmPrint() = default;

void frmPrint::Form_Load() {
    SetMousePointer(this, vbHourglass);
    step([&] { setWindowTitle(App::Title() + QStringLiteral(" - Print")); });
    step([&] { setProperty("HelpContextID", kHelpContext); });
    step([&] { mConnect = ConnectText(); });
    step([&] {
        fraLabels->setVisible(true);
        fraSelection->setVisible(true);
        fraReports->setVisible(false);
    });
    step([&] {
        ListView1->setSortingEnabled(false);
        ListView1->sortByColumn(0, Qt::AscendingOrder);
        ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        ListView1->setHeaderHidden(false);
    });
    step([&] { fillKinds(); });
    // Has to follow fillKinds: setKind sets an index in the filled kind list.
    step([&] { SetPrintOptionsForLevel(gCurrentNode); });
    step([&] {
        // Runs optAll_Click, which already selects Multiple Labels and disables the range frame.
        select(optAll);
        fraSelection->setEnabled(false);
        select(optMultipleLabels);
        optSingleLabel->setEnabled(false);
        UpDnRow->setValue(0);
        UpDnColumn->setValue(0);
        UpDnRow->setEnabled(false);
        UpDnColumn->setEnabled(false);
    });
    // The kind goes as decimal text of the list index, for example "2", and "-1" when no kind is
    // selected.
    step([&] { FillRecordList(QString::number(cmbType->currentIndex())); });
    step([&] {
        lblMsg[0]->setText(
            QStringLiteral("Before printing, insert labels in your printer's manual feeder."));
        lblMsg[1]->setText(
            QStringLiteral("Before printing, make sure your printer is loaded with plain paper."));
    });
    step([&] { ScaleToDisplay(); });
    step([&] {
        // The size after scaling, kept in twips, is what Form_Resize divides the next size by to
        // get its factors.
        mLastHeight = Twips::fromPixelsY(height());
        mLastWidth = Twips::fromPixelsX(width());
        // A fixed single border: the user does not size the window.
        setFixedSize(size());
    });
    DoEvents();
    SetMousePointer(this, vbDefault);
}

void frmPrint::fillKinds() {
    cmbType->clear();
    cmbType->addItems(PrintKindCaptions());
}

// setCurrentIndex does not emit activated, so cmbType_Click is called directly to set the kind's
// picker ranges.
void frmPrint::setKind(int kind) {
    cmbType->setCurrentIndex(kind);
    cmbType_Click();
}

// setChecked emits toggled but not clicked, so clicked is emitted by hand to run the handler.
void frmPrint::select(QRadioButton* option) {
    // Selecting an option from code runs its handler, as a click does.
    option->setChecked(true);
    Q_EMIT option->clicked(true);
}

// The combo box reports -1 while it is empty.
int frmPrint::printKind() const {
    return cmbType->currentIndex();
}

// Only the level's default report option stays enabled. Selecting it runs its handler, which sets
// the report kind. setKind then sets the kind again for the current tab, so on the Labels tab the
// label kind replaces the report kind. The kind list is then locked. reportOption must be 0 to 3,
// or at() throws.
void frmPrint::SetPrintOptionsForLevel(const NodeRecord& node) {
    const LevelPrintDefaults defaults = PrintDefaultsForLevel(node.NodeLevel);
    const std::array<QRadioButton*, 4> reportOptions{
        optFileCabinetIndexReport, opHangingFolderIndexReport, optFileFolderIndexReport,
        optDocumentIndexReport};
    for (int i = 0; i < 4; ++i)
        reportOptions.at(static_cast<size_t>(i))->setEnabled(i == defaults.reportOption);
    select(reportOptions.at(static_cast<size_t>(defaults.reportOption)));
    setKind(TabStrip1->currentIndex() == kLabelsTab ? defaults.labelKind : defaults.reportKind);
    cmbType->setEnabled(false);
}

// Both values go back to 0 and their enabled state is left as it was. For example, 14 and 1 give a
// row from 0 to 14 and a column from 0 to 1.
void frmPrint::setPickerRanges(int rows, int columns) {
    for (auto [picker, maximum] : {std::pair{UpDnRow, rows}, std::pair{UpDnColumn, columns}}) {
        picker->setMin(0);
        picker->setMax(maximum);
    }
    UpDnRow->setValue(0);
    UpDnColumn->setValue(0);
}

void frmPrint::resetPickers() {
    UpDnRow->setValue(0);
    UpDnColumn->setValue(0);
    UpDnRow->setEnabled(false);
    UpDnColumn->setEnabled(false);
}

void frmPrint::cmbType_Click() {
    // Document labels and the document report share a 9 by 2 range. Any kind not listed, including
    // -1, leaves the pickers as they are.
    switch (cmbType->currentIndex()) {
    case kDocumentLabels:
    case kDocumentReport:
        setPickerRanges(9, 2);
        break;
    case kFileFolderLabels:
        setPickerRanges(14, 1);
        break;
    case kHangingFolderLabels:
        setPickerRanges(9, 1);
        break;
    case kFileCabinetLabels:
        setPickerRanges(4, 1);
        break;
    case kFileCabinetReport:
        resetPickers();
        break;
    default:
        break;
    }
}

// Printing every item allows only multiple labels, with no start position and no row selection.
void frmPrint::optAll_Click() {
    select(optMultipleLabels);
    optSingleLabel->setEnabled(false);
    UpDnRow->setValue(0);
    UpDnColumn->setValue(0);
    UpDnRow->setEnabled(false);
    UpDnColumn->setEnabled(false);
    fraSelection->setEnabled(false);
}

// A selection may go on a single label, so the pickers are enabled, starting at 0.
void frmPrint::optSelection_Click() {
    optSingleLabel->setEnabled(true);
    UpDnRow->setValue(0);
    UpDnColumn->setValue(0);
    UpDnRow->setEnabled(true);
    UpDnColumn->setEnabled(true);
    fraSelection->setEnabled(true);
}

// The pickers go back to 0 and are disabled, and the list allows more than one chosen row again.
void frmPrint::optMultipleLabels_Click() {
    UpDnRow->setValue(0);
    UpDnColumn->setValue(0);
    UpDnRow->setEnabled(false);
    UpDnColumn->setEnabled(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void frmPrint::optSingleLabel_Click() {
    step([&] {
        UpDnRow->setEnabled(true);
        UpDnColumn->setEnabled(true);
    });
    step([&] { ListView1->setSelectionMode(QAbstractItemView::SingleSelection); });
    // The list has no current row any more; rows chosen before stay chosen, and the print run
    // refuses more than one on a single label.
    step([&] {
        ListView1->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}

// Each report option picks its report kind through setKind, which also updates the pickers.
void frmPrint::optFileCabinetIndexReport_Click() {
    setKind(kFileCabinetReport);
}

void frmPrint::opHangingFolderIndexReport_Click() {
    setKind(kHangingFolderReport);
}

void frmPrint::optFileFolderIndexReport_Click() {
    setKind(kFileFolderReport);
}

void frmPrint::optDocumentIndexReport_Click() {
    setKind(kDocumentReport);
}

void frmPrint::TabStrip1_Click() {
    // Refilling clears the kind list, so the level defaults are applied again to choose the kind
    // for the new tab.
    fillKinds();
    SetPrintOptionsForLevel(gCurrentNode);
    if (TabStrip1->currentIndex() == kLabelsTab) {
        fraLabels->setVisible(true);
        fraSelection->setVisible(true);
        fraReports->setVisible(false);
        fraSelection->setEnabled(true);
        ListView1->setEnabled(true);
    } else {
        fraLabels->setVisible(false);
        fraSelection->setVisible(true);
        fraSelection->setEnabled(false);
        ListView1->setEnabled(false);
        fraReports->setVisible(true);
    }
}

void frmPrint::cmdHelp_Click() {
    step([&] {
        // Help is the F1 key: it goes where the focus is and reaches the window.
        QWidget* target = focusWidget() ? focusWidget() : this;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    });
}

void frmPrint::keyPressEvent(QKeyEvent* event) {
    // Every other key goes to QDialog, which turns Escape into reject(); because reject() does
    // nothing here, Escape leaves the window open.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        WinHelp(this, ApplicationHelpFile(), HELP_CONTEXT, property("HelpContextID").toInt());
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPrint::Form_Unload() {
    // The flag prevents a second run while unloading is under way; otherwise the closing work is
    // done by cmdCancel_Click.
    if (mUnloading)
        return;
    cmdCancel_Click();
}

void frmPrint::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // The close is always accepted once the unload has run.
    event->accept();
}

// Left empty so that Escape and any other reject path never close the window; only a close event
// does.
void frmPrint::reject() {}
