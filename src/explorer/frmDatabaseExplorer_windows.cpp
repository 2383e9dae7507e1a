// Commands that open other windows and rebuild the tree when they close.
#include "explorer/frmDatabaseExplorer.h"

#include "maintenance/frmMigrate.h"
#include "platform/ui/modal.h"
#include "platform/ui/pointer.h"

void frmDatabaseExplorer::mnuMigrateFromVersion2ToVersion3_Click() {
    const PointerScope wait(this, vbHourglass);
    {
        frmMigrate migration(this);
        ShowModal(migration);
    }
    PopulateTree();
}
