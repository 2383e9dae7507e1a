// Tools > Preferences: three switches whose check mark and stored value change together.
#include "explorer/frmDatabaseExplorer.h"
#include "platform/ui/pointer.h"
#include "shell/settings.h"

namespace {

// Writes the switch as the text "True" or "False" under the program key while the busy pointer is
// shown. Any exception from the write is swallowed, and the menu's check mark is left as clicked.
void storeSwitch(QWidget* window, const QString& name, bool checked) {
    const PointerScope busy(window, vbArrowHourglass);
    try {
        SetRegString(ProgramKey(), name,
                     checked ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (...) {
    }
}

} // namespace

void frmDatabaseExplorer::mnuAddMoreData_Click(bool checked) {
    storeSwitch(this, QStringLiteral("AddMoreData"), checked);
}

void frmDatabaseExplorer::mnuPlayKAVROSound_Click(bool checked) {
    storeSwitch(this, QStringLiteral("PlaySoundOnExit"), checked);
}

void frmDatabaseExplorer::mnuPreserveLookAndFeel_Click(bool checked) {
    storeSwitch(this, QStringLiteral("PreserveLookAndFeel"), checked);
}
