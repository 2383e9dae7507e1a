/*
 * Sets up the file folder dialog, whose four name boxes run from the owner down to its own file
 * folder box; its Save and focus order come from FolderEntryDialog.
 */
#include "entry_dialogs/frmAddFileFolder.h"

namespace {

// The last row, File Folder, sets the dialog's level; the Hanging Folder label is 1815 twips wide,
// and the others take the default 1575.
const EntryDialog::Frame& fileFolderFrame() {
    static const EntryDialog::Frame frame{
        .name = "frmAddFileFolder",
        .caption = QStringLiteral("- File Folder Data Entry"),
        .helpContext = 40,
        .picture = QStringLiteral("FileFolder"),
        .entryKind = QStringLiteral("File Folder"),
        .width = 8235,
        .height = 3435,
        .names = {{NodeLevels::FolderOwner, "LblFolder_Owner", QStringLiteral("Folder Owner:"), 810,
                   240, 2850, 240},
                  {NodeLevels::FileCabinet, "Label5", QStringLiteral("File Cabinet Name:"), 810,
                   840, 2850, 840},
                  {NodeLevels::HangingFolder, "Label1", QStringLiteral("Hanging Folder Name:"), 810,
                   1440, 2850, 1440, 1815},
                  {NodeLevels::FileFolder, "Label2", QStringLiteral("File Folder Name:"), 840, 2040,
                   2880, 2040}},
        .buttonsTop = 2880,
        .saveLeft = 840,
        .helpLeft = 4800,
        .cancelLeft = 6240,
    };
    return frame;
}

} // namespace

// Its own box does not select its text on focus, and it saves without the hourglass.
frmAddFileFolder::frmAddFileFolder()
    : FolderEntryDialog(fileFolderFrame(), false) {
    // Tab passes the four boxes, then Save, Cancel and Help.
    finishFrame(false);
}
