/*
 * Sets up the hanging folder dialog: the owner, the cabinet and its own hanging folder box, saved
 * through FolderEntryDialog with the hourglass shown, and every box selecting its whole text on
 * focus.
 */
#include "entry_dialogs/frmAddHangingFolder.h"

namespace {

// The last row sets the dialog's level; its label is 1815 twips wide, against the default 1575 of
// the others.
const EntryDialog::Frame& hangingFolderFrame() {
    static const EntryDialog::Frame frame{
        .name = "frmAddHangingFolder",
        .caption = QStringLiteral("- Hanging Folder Data Entry"),
        .helpContext = 39,
        .picture = QStringLiteral("HangingFolder"),
        .entryKind = QStringLiteral("Hanging Folder"),
        .width = 8235,
        .height = 2655,
        .names = {{NodeLevels::FolderOwner, "LblFolder_Owner", QStringLiteral("Folder Owner:"), 810,
                   240, 2850, 240},
                  {NodeLevels::FileCabinet, "Label5", QStringLiteral("File Cabinet Name:"), 810,
                   840, 2850, 840},
                  {NodeLevels::HangingFolder, "Label1", QStringLiteral("Hanging Folder Name:"), 810,
                   1440, 2850, 1440, 1815}},
        .buttonsTop = 2040,
        .saveLeft = 810,
        .helpLeft = 4800,
        .cancelLeft = 6210,
    };
    return frame;
}

} // namespace

frmAddHangingFolder::frmAddHangingFolder()
    : FolderEntryDialog(hangingFolderFrame(), true) {
    finishFrame(true);
}
