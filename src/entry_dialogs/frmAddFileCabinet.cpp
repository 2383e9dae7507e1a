/*
 * Sets up the file cabinet dialog: the owner box and its own cabinet box, saved through
 * FolderEntryDialog with the hourglass shown, and both boxes selecting their whole text on focus.
 */
#include "entry_dialogs/frmAddFileCabinet.h"

namespace {

// Two name rows: the owner, then the cabinet, which is the own box and sets the dialog's level.
const EntryDialog::Frame& cabinetFrame() {
    static const EntryDialog::Frame frame{
        .name = "frmAddFileCabinet",
        .caption = QStringLiteral("- File Cabinet Data Entry"),
        .helpContext = 38,
        .picture = QStringLiteral("FileCabinet"),
        .entryKind = QStringLiteral("File Cabinet"),
        .width = 7605,
        .height = 2325,
        .names = {{NodeLevels::FolderOwner, "LblFolder_Owner", QStringLiteral("Folder Owner:"), 495,
                   240, 2415, 240},
                  {NodeLevels::FileCabinet, "Label5", QStringLiteral("File Cabinet Name:"), 495,
                   960, 2400, 960}},
        .buttonsTop = 1680,
        .saveLeft = 480,
        .helpLeft = 4440,
        .cancelLeft = 5880,
    };
    return frame;
}

} // namespace

frmAddFileCabinet::frmAddFileCabinet()
    : FolderEntryDialog(cabinetFrame(), true) {
    finishFrame(true);
}
