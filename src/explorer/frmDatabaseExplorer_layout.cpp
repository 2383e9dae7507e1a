// Window layout in twips: the three bands, the two panes, the splitter drag and its clamps,
// and the pointer resets around the bar.
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/look_settings.h"

#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "shell/window_helpers.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <cmath>

namespace {

// 16-bit rounding of the layout arithmetic: halves go to the even neighbour.
int rounded(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

void frmDatabaseExplorer::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmDatabaseExplorer::Form_Resize() {
    SetMousePointer(this, vbArrowHourglass);
    if (windowState() == Qt::WindowNoState)
        CenterOnScreen(this);
    if (!gResizeReady) {
        gResizeReady = true;
        SetMousePointer(this, vbDefault);
        return;
    }
    Toolbar1->update();
    picSplitterContainer->hide();
    picSplitterContainer_Resize();
    picSplitterContainer->show();
    if (mStatusPanels.size() == 3) {
        mStatusPanels.at(0)->setText(TrimText(mStatusPanels.at(0)->text()));
        mStatusPanels.at(2)->setText(TrimText(mStatusPanels.at(2)->text()));
    }
    StatusBar1->update();
    if (mVSplitter.SplitBar()) {
        const int p = rounded(mBarElement->Left() - 500);
        if (p < mHostElement->Left()) {
            mBarElement->setLeft(mHostElement->Left() + 500);
            mVSplitter.ResizePanes(0);
        } else if (p > mHostElement->Width() - 500) {
            mBarElement->setLeft(mHostElement->Width() - 500);
            mVSplitter.ResizePanes(0);
        }
    }
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::picSplitterContainer_Resize() {
    // The client area below the menu bar: placed here too, as the window may not have laid
    // itself out yet when it loads.
    QWidget* client = centralWidget();
    const int menuHeight =
        menuBar()->isVisibleTo(this) || !isVisible() ? menuBar()->sizeHint().height() : 0;
    client->setGeometry(0, menuHeight, width(), qMax(0, height() - menuHeight));
    // The bands are placed first, so that the container is measured by the heights they have.
    Toolbar1->setGeometry(0, 0, client->width(), Toolbar1->sizeHint().height());
    StatusBar1->setGeometry(0, client->height() - StatusBar1->sizeHint().height(), client->width(),
                            StatusBar1->sizeHint().height());
    const int toolbarBottom = Twips::fromPixelsY(Toolbar1->y() + Toolbar1->height());
    const int statusHeight = Twips::fromPixelsY(StatusBar1->height());
    const int top = (mInitialLayout || Toolbar1->isVisibleTo(this)) ? toolbarBottom : 0;
    const int bottom = (mInitialLayout || StatusBar1->isVisibleTo(this)) ? statusHeight : 0;
    const int innerWidth = Twips::fromPixelsX(client->width());
    const int innerHeight = Twips::fromPixelsY(client->height());

    mHostElement->setTop(top);
    mHostElement->setLeft(0);
    mHostElement->setWidth(innerWidth);
    mHostElement->setHeight(innerHeight - (top + bottom));
    mVSplitter.ResizePanes(0);
    // A hidden pane hears of its new size only when shown: fit its contents now.
    picLeftPanel_Resize();
    picRightPanel_Resize();
    // A quarter of the room inside the list's frame, so that the columns need no scroll bar.
    const int quarter = ListView1->contentsRect().width() / 4;
    for (int column = 0; column < ListView1->columnCount(); ++column)
        ListView1->setColumnWidth(column, quarter);
    applySavedColumnWidths();
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::picLeftPanel_Resize() {
    const QRect inner = picLeftPanel->contentsRect();
    StatusBarTreeViewTop->setGeometry(inner.left(), inner.top(), inner.width(),
                                      StatusBarTreeViewTop->sizeHint().height());
    const int titleBottom = StatusBarTreeViewTop->y() + StatusBarTreeViewTop->height();
    tv1->setGeometry(0, titleBottom, inner.width(),
                     qMax(0, inner.height() - StatusBarTreeViewTop->height()));
}

void frmDatabaseExplorer::picRightPanel_Resize() {
    const QRect inner = picRightPanel->contentsRect();
    StatusBarListViewTop->setGeometry(inner.left(), inner.top(), inner.width(),
                                      StatusBarListViewTop->sizeHint().height());
    const int titleBottom = StatusBarListViewTop->y() + StatusBarListViewTop->height();
    ListView1->setGeometry(0, titleBottom, inner.width(),
                           qMax(0, inner.height() - StatusBarListViewTop->height()));
}

void frmDatabaseExplorer::picVSplitter_MouseDown(int x) {
    mVSplitter.SetPointer(vbSizeWE);
    mVSplitter.setSplitOn(true);
    mSplitterGrabX = static_cast<qint16>(rounded(x));
}

void frmDatabaseExplorer::picVSplitter_MouseMove(int x) {
    mVSplitter.SetPointer(vbSizeWE);
    if (mVSplitter.SplitOn())
        mVSplitter.ResizePanes(x);
}

void frmDatabaseExplorer::picVSplitter_MouseUp(int x) {
    mVSplitter.SetPointer(vbDefault);
    if (!mVSplitter.SplitOn() || !mVSplitter.SplitBar())
        return;
    mVSplitter.ResizePanes(x);
    const int p = rounded(mBarElement->Left() + x - mSplitterGrabX);
    if (p < mHostElement->Left()) {
        mBarElement->setLeft(mHostElement->Left() + 500);
        mVSplitter.ResizePanes(x);
    } else if (p > mHostElement->Width() - 500) {
        mBarElement->setLeft(mHostElement->Width() - 500);
        mVSplitter.ResizePanes(x);
    }
    mVSplitter.setSplitOn(false);
}

void frmDatabaseExplorer::resetSplitterPointer(bool windowToo) {
    mVSplitter.SetPointer(vbDefault);
    if (windowToo)
        SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::applySavedSplitterPosition() {
    const auto position = SavedTwips(QStringLiteral("TV1_Width"));
    if (!position)
        return;
    // A position saved on a wider window is kept inside this one, as a resize would.
    const int width = mHostElement->Width();
    const int bar = qBound(qMin(500, width), *position, qMax(500, width - 500));
    mBarElement->setLeft(bar);
    mVSplitter.ResizePanes(0);
}
