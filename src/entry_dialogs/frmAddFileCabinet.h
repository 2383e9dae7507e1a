#pragma once

#include "entry_dialogs/folder_entry_dialog.h"

// Adds a file cabinet under the owner of its locked owner box, or renames the cabinet of
// gCurrentNode.
class frmAddFileCabinet : public FolderEntryDialog {
    Q_OBJECT

public:
    frmAddFileCabinet();
};
