// The exit sequence: saves the current node and, when the user keeps the window's look, the
// column widths and the splitter position; then the exit screen ends the program.
#include "explorer/current_node.h"
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/look_settings.h"
#include "explorer/tree_item_node.h"

#include "platform/ui/events.h"
#include "platform/ui/modal.h"
#include "platform/ui/twips.h"
#include "shell/frmEnd.h"
#include "shell/settings.h"
#include "shell/start_end.h"

#include <QCloseEvent>
#include <QTreeWidget>

namespace {

// Numbers are stored as decimal text with a blank before a non-negative number.
QString storedNumber(int value) {
    return value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value);
}

} // namespace

void frmDatabaseExplorer::mnuExit_Click() {
    // Exit and the close box may both be queued: the sequence runs once.
    if (mExiting)
        return;
    mExiting = true;
    const int barLeft = mBarElement->Left();
    mVSplitter.setHostPane(nullptr);
    mVSplitter.setLeftPane(nullptr);
    mVSplitter.setRightPane(nullptr);
    mVSplitter.setSplitBar(nullptr);
    DoEvents();
    gProgramRunning = false;
    if (const QTreeWidgetItem* current = CurrentOrSelectedNode(*this))
        SetRegString(ProgramKey(), QStringLiteral("CurrentState"),
                     current->data(0, kTreeKeyRole).toString());
    if (PreservesLookAndFeel()) {
        for (int column = 1; column <= ListView1->columnCount(); ++column)
            SetRegString(ProgramKey(), QStringLiteral("LV1_Column %1").arg(column),
                         storedNumber(Twips::fromPixelsX(ListView1->columnWidth(column - 1))));
        SetRegString(ProgramKey(), QStringLiteral("TV1_Width"), storedNumber(barLeft));
    }
    hide();
    frmEnd end;
    ShowModal(end);
    DoEvents();
    EndProgram();
}

void frmDatabaseExplorer::closeEvent(QCloseEvent* event) {
    if (gProgramRunning)
        mnuExit_Click();
    event->accept();
}
