#pragma once

#include "entry_dialogs/folder_entry_dialog.h"

// Adds a file folder under the hanging folder of its locked boxes, or renames the file folder
// of gCurrentNode.
class frmAddFileFolder : public FolderEntryDialog {
    Q_OBJECT

public:
    frmAddFileFolder();
};
