/*
 * Shows a report's laid-out pages one at a time in a window whose toolbar turns the pages, zooms,
 * prints, sets up the page and exports. The window holds the pages through a shared pointer, and
 * ReportPageWidget paints the chosen page from a reference to them at a size set from the zoom.
 * ShowPage clamps the page number and refreshes the page text and buttons. applyZoom runs when the
 * zoom choice changes, and again on each viewport resize through the event filter when the choice
 * follows the room. The printer starts on the paper and orientation of the pages.
 */
#include "platform/reports/report_window.h"

#include "platform/reports/print_dialogs.h"
#include "platform/reports/report_layout.h"
#include "platform/reports/report_painter.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pictures.h"
#include "platform/ui/pointer.h"
#include "platform/ui/screen_area.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Compared with the combo's current text; any other choice is read as a percentage by applyZoom.
const QString kWholePage = QStringLiteral("Whole Page");
const QString kPageWidth = QStringLiteral("Page Width");

// A button of the toolbar. Its picture alone says what it does (its text is its tooltip and its
// access key), which keeps the toolbar narrow enough for a small screen; Close and a button
// without a picture show their text.
QToolButton* button(QWidget* parent, QLayout* layout, const QString& name, const QString& text,
                    const QString& icon, bool shown, bool pictureOnly = true) {
    // Owned by parent through Qt's parenting; the layout only places it.
    auto* result = new QToolButton(parent);
    result->setObjectName(name);
    result->setText(text);
    // The tooltip drops the access-key marker, so "&Print..." shows as "Print...".
    result->setToolTip(QString(text).remove(QLatin1Char('&')));
    result->setIcon(Pictures::themed(icon));
    // No themed picture means text only, whatever pictureOnly says.
    result->setToolButtonStyle(result->icon().isNull() ? Qt::ToolButtonTextOnly
                               : pictureOnly           ? Qt::ToolButtonIconOnly
                                                       : Qt::ToolButtonTextBesideIcon);
    result->setAutoRaise(true);
    result->setVisible(shown);
    layout->addWidget(result);
    return result;
}

} // namespace

// One page of the report, drawn at the window's zoom as a white sheet.
class ReportPageWidget : public QWidget {
public:
    explicit ReportPageWidget(const ReportPages& pages, QWidget* parent)
        : QWidget(parent)
        , mPages(pages) {}

    void setPage(int page) {
        mPage = page;
        update();
    }
    // Sizes the sheet for a zoom in per cent of its printed size.
    void setZoom(double zoom) {
        // Page sizes are in twips, 1440 to the inch: a Letter width of 12240 twips is 8.5 in, so
        // 816 px at 96 dpi and 100%.
        const QSizeF inches = mPages.pageSize / 1440.0;
        setFixedSize(qRound(inches.width() * logicalDpiX() * zoom / 100.0),
                     qRound(inches.height() * logicalDpiY() * zoom / 100.0));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.fillRect(rect(), Qt::white);
        // mPage counts from 1, while the painter takes a page index from 0.
        PaintReportPage(painter, mPages, mPage - 1, QRectF(rect()), true);
    }

private:
    // The pages are kept alive by the window's shared pointer, which outlives this child widget.
    const ReportPages& mPages;
    int mPage = 1;
};

ReportWindow::ReportWindow(std::shared_ptr<const ReportPages> pages,
                           const ReportWindowButtons& buttons, bool exportEvent,
                           const QString& title, QWidget* owner)
    : QWidget(owner, Qt::Window)
    , mPages(std::move(pages))
    , mPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , mExportEvent(exportEvent) {
    setObjectName(QStringLiteral("ReportWindow"));
    setWindowTitle(title);
    // Printing starts on the paper the preview shows, not on the default printer's own paper
    // (A4 in much of the world); Print Setup and the Print dialog may choose another.
    const QSizeF points = mPages->pageSize / 20.0;
    // QPageSize takes the portrait size, so a wide page is transposed and turned: 15840 x 12240
    // twips gives 792 x 612 points, set as 612 x 792 Landscape.
    const bool landscape = points.width() > points.height();
    mPrinter->setPageSize(QPageSize(landscape ? points.transposed() : points, QPageSize::Point));
    mPrinter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Closing only hides the window, so the object and its printer settings stay.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* bar = new QHBoxLayout;
    cmdFirstPage = button(this, bar, QStringLiteral("cmdFirstPage"), tr("First Page"),
                          QStringLiteral("go-first"), buttons.navigation);
    cmdPreviousPage = button(this, bar, QStringLiteral("cmdPreviousPage"), tr("Previous Page"),
                             QStringLiteral("go-previous"), buttons.navigation);
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setVisible(buttons.progress);
    bar->addWidget(lblPage);
    cmdNextPage = button(this, bar, QStringLiteral("cmdNextPage"), tr("Next Page"),
                         QStringLiteral("go-next"), buttons.navigation);
    cmdLastPage = button(this, bar, QStringLiteral("cmdLastPage"), tr("Last Page"),
                         QStringLiteral("go-last"), buttons.navigation);
    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->addItems({kWholePage, kPageWidth, QStringLiteral("50%"), QStringLiteral("75%"),
                       QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    bar->addWidget(cmbZoom);
    bar->addStretch();
    cmdPrint = button(this, bar, QStringLiteral("cmdPrint"), tr("&Print..."),
                      QStringLiteral("document-print"), buttons.print);
    cmdPrintSetup = button(this, bar, QStringLiteral("cmdPrintSetup"), tr("Print &Setup..."),
                           QStringLiteral("document-page-setup"), buttons.printSetup);
    // The print window's hint tells the user to click the envelope to export.
    cmdExport = button(this, bar, QStringLiteral("cmdExport"), tr("&Export..."),
                       QStringLiteral("mail-forward"), buttons.exportButton);
    cmdClose = button(this, bar, QStringLiteral("cmdClose"), tr("&Close"),
                      QStringLiteral("window-close"), buttons.close, false);

    mScroll = new QScrollArea(this);
    mScroll->setObjectName(QStringLiteral("scrPage"));
    mScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mScroll->setBackgroundRole(QPalette::Dark);
    mPageWidget = new ReportPageWidget(*mPages, mScroll);
    mScroll->setWidget(mPageWidget);
    // Lets the window see the viewport's resizes and rezoom the page.
    mScroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(mScroll, 1);

    connect(cmdFirstPage, &QToolButton::clicked, this, [this] { ShowPage(1); });
    // ShowPage clamps, so these need no check of their own at the ends.
    connect(cmdPreviousPage, &QToolButton::clicked, this, [this] { ShowPage(mPage - 1); });
    connect(cmdNextPage, &QToolButton::clicked, this, [this] { ShowPage(mPage + 1); });
    connect(cmdLastPage, &QToolButton::clicked, this, [this] { ShowPage(PageCount()); });
    connect(cmdPrint, &QToolButton::clicked, this, &ReportWindow::cmdPrint_Click);
    connect(cmdPrintSetup, &QToolButton::clicked, this, &ReportWindow::cmdPrintSetup_Click);
    connect(cmdExport, &QToolButton::clicked, this, &ReportWindow::cmdExport_Click);
    connect(cmdClose, &QToolButton::clicked, this, &ReportWindow::cmdClose_Click);
    connect(cmbZoom, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    // The page keys turn the pages; Escape closes the window like its Close button.
    const auto key = [this](const QKeySequence& keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { ShowPage(mPage + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { ShowPage(mPage - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { ShowPage(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { ShowPage(PageCount()); });
    key(QKeySequence(Qt::Key_Escape), [this] { cmdClose_Click(); });

    resize(900, 800);
    // The viewport has no final size before the window is laid out; its Resize event reapplies
    // this zoom then.
    cmbZoom->setCurrentText(kPageWidth);
    applyZoom();
    // Needs the page count, and it must run before ShowPage writes the first page text.
    keepPageTextWidth();
    ShowPage(1);
}

ReportWindow::~ReportWindow() = default;

int ReportWindow::PageCount() const {
    return static_cast<int>(mPages->pages.size());
}

void ReportWindow::ShowPage(int page) {
    // ShowPage(0) gives 1, and a page past the end gives the last one; with no pages the window
    // stays on page 1.
    mPage = std::clamp(page, 1, std::max(1, PageCount()));
    mPageWidget->setPage(mPage);
    // Each new page is shown from its top.
    mScroll->verticalScrollBar()->setValue(0);
    updateNavigation();
}

// The page text keeps the width of its longest form, so that turning the pages never moves
// the buttons beside it under the pointer.
void ReportWindow::keepPageTextWidth() {
    const QFontMetrics metrics = lblPage->fontMetrics();
    int widestDigit = 0;
    // The widest digit, so that any page number fits the space reserved for it.
    for (char digit = '0'; digit <= '9'; ++digit)
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(QLatin1Char(digit)));
    // Both numbers have at most as many digits as the page count: 123 pages reserve 3 digits for
    // each.
    const int digits = static_cast<int>(QString::number(std::max(1, PageCount())).size());
    // With both numbers empty, this measures only the words and blanks around them.
    const int words = metrics.horizontalAdvance(tr("Page %1 of %2").arg(QString(), QString()));
    lblPage->setAlignment(Qt::AlignCenter);
    // One average character more keeps the centred text off the label's edges.
    lblPage->setFixedWidth(words + 2 * digits * widestDigit + metrics.averageCharWidth());
}

// The first time it is shown: centred over the window that opened it, all of it on the screen,
// made smaller when the screen is smaller than the window.
void ReportWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show placed by the program counts; shows that come from the window system
    // leave the place as the user left it.
    if (mPlaced || event->spontaneous())
        return;
    mPlaced = true;
    const QWidget* owner = parentWidget();
    // The opener's screen, or the whole usable screen area when there is no opener.
    const QRect area = owner ? owner->screen()->availableGeometry() : AvailableScreenArea();
    // Never quite as large as the screen: the opener's edges stay in sight around it.
    resize(size().boundedTo(area.size() * 9 / 10));
    FitWindowWithin(this, area);
    // The frame's size, title bar included, so that the whole outer window is centred.
    const QSize outer = FrameRect(this).size();
    const QPoint centre = owner ? FrameRect(owner).center() : area.center();
    const QPoint place(centre.x() - outer.width() / 2, centre.y() - outer.height() / 2);
    // PlaceWithin pulls the centred rectangle back inside the area when the opener lies near an
    // edge.
    MoveFrameTo(this, PlaceWithin(QRect(place, outer), area));
}

void ReportWindow::updateNavigation() {
    lblPage->setText(tr("Page %1 of %2").arg(mPage).arg(PageCount()));
    // The buttons at each end are disabled where they would lead nowhere, so a single page
    // disables all four.
    cmdFirstPage->setEnabled(mPage > 1);
    cmdPreviousPage->setEnabled(mPage > 1);
    cmdNextPage->setEnabled(mPage < PageCount());
    cmdLastPage->setEnabled(mPage < PageCount());
}

void ReportWindow::applyZoom() {
    const QString choice = cmbZoom->currentText();
    const QSizeF inches = mPages->pageSize / 1440.0;
    // 24 px of each side are kept free; a viewport of 824 x 700 leaves 800 x 676.
    const QSize room = mScroll->viewport()->size() - QSize(24, 24);
    // Continuing the example, a Letter page at 96 dpi gives 800 * 100 / 816 ≈ 98.0 for the width
    // and 676 * 100 / 1056 ≈ 64.0 for the height, so Whole Page picks 64.0.
    const double widthZoom = room.width() * 100.0 / (inches.width() * logicalDpiX());
    const double heightZoom = room.height() * 100.0 / (inches.height() * logicalDpiY());
    double zoom = 100.0;
    if (choice == kWholePage)
        zoom = std::min(widthZoom, heightZoom);
    else if (choice == kPageWidth)
        zoom = widthZoom;
    else
        zoom = QString(choice).remove(QLatin1Char('%')).toDouble();
    zoom = std::max(zoom, 10.0);
    mPageWidget->setZoom(zoom);
}

// "Whole Page" and "Page Width" follow the room the page has.
bool ReportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mScroll->viewport() && event->type() == QEvent::Resize) {
        const QString choice = cmbZoom->currentText();
        // Fixed percentages keep their size when the window is resized.
        if (choice == kWholePage || choice == kPageWidth)
            applyZoom();
    }
    return QWidget::eventFilter(watched, event);
}

void ReportWindow::cmdPrint_Click() {
    // A cancelled dialog prints nothing and shows no message.
    if (!printDialogService()->print(*mPrinter, PageCount(), this))
        return;
    bool printed = false;
    {
        // The inner block ends this scope before any message box is shown.
        PointerScope hourglass(this, vbHourglass);
        try {
            // Any exception counts as a failed print and leads to the same message.
            printed = PrintReport(*mPages, *mPrinter);
        } catch (...) {
            printed = false;
        }
    }
    if (!printed)
        MsgBox(tr("The report could not be printed: the printer could not be started."), vbCritical,
               windowTitle());
}

void ReportWindow::cmdPrintSetup_Click() {
    // The choices stay in mPrinter for the next Print.
    printDialogService()->pageSetup(*mPrinter, this);
}

void ReportWindow::cmdExport_Click() {
    // Export only signals when the window was built with exportEvent and events are enabled.
    if (!mExportEvent || !mEventsEnabled)
        return;
    bool useDefault = true;
    // useDefault starts true and reaches the handlers by reference.
    emit ExportButtonClicked(useDefault);
}

void ReportWindow::cmdClose_Click() {
    // The window only hides here, since it does not delete itself on close; Escape comes here too.
    close();
}
