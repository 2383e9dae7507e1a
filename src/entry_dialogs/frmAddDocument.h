#pragma once

#include "entry_dialogs/entry_dialog.h"
#include "record_store/node_record.h"

class CommentsBox;
class QCheckBox;
class QLabel;

// Adds a document to the file folder of its locked boxes, or changes the name, date, active
// flag and comments of the document in gCurrentNode.
class frmAddDocument : public EntryDialog {
    Q_OBJECT

public:
    frmAddDocument();

    QLineEdit* mDocumentDate; // "MM/DD/YYYY", "_" in an unfilled place
    QCheckBox* mChkActive;
    CommentsBox* mComments;

    void cmdSave_Click() override;

private:
    void save();
    bool dateBoxPasses();
    // The date box shows today and the active flag is ticked, for the next document.
    void prepareNextDocument();
};
