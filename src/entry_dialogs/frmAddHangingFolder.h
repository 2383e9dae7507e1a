#pragma once

#include "entry_dialogs/folder_entry_dialog.h"

// Adds a hanging folder under the cabinet of its locked boxes, or renames the hanging folder
// of gCurrentNode.
class frmAddHangingFolder : public FolderEntryDialog {
    Q_OBJECT

public:
    frmAddHangingFolder();
};
