#pragma once

#include "entry_dialogs/folder_entry_dialog.h"

// Adds a folder owner. Opened in add mode only: an owner is renamed in the explorer's tree.
class frmAddFolderOwner : public FolderEntryDialog {
    Q_OBJECT

public:
    frmAddFolderOwner();

    void cmdSave_Click() override;

private:
    void save();
};
