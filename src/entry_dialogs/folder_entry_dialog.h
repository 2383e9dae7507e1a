#pragma once

#include "entry_dialogs/entry_dialog.h"
#include "record_store/node_record.h"

// An entry dialog of one of the four folder levels. Its Save adds the entry named by the
// boxes or, in modify mode, renames the entry of gCurrentNode; it names the saved entry's
// tree key in gNewNodeKey before it asks the record store, so that after a refused duplicate
// the key names the entry that exists.
class FolderEntryDialog : public EntryDialog {
    Q_OBJECT

public:
    void cmdSave_Click() override;

protected:
    FolderEntryDialog(const Frame& frame, bool hourglassWhileSaving);

    // A fresh record of the boxes' names (as typed, trimmed) at the dialog's level.
    NodeRecord workingRecord() const;
    // Ends the construction: the focus order and the own box's Edit popup.
    void finishFrame(bool ownBoxSelectsOnFocus);

private:
    void save();

    QString mLevel;
    bool mHourglassWhileSaving;
};
