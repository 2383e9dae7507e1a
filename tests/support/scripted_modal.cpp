/*
 * Records each dialog's objectName, then lets script drive it; with no script, showModal returns
 * without touching the dialog.
 */
#include "support/scripted_modal.h"

#include <QDialog>

ScriptedModal::ScriptedModal()
    : mPrevious(modalService()) {
    setModalService(this);
}

ScriptedModal::~ScriptedModal() {
    setModalService(mPrevious);
}

void ScriptedModal::showModal(QDialog& dialog) {
    shown.append(dialog.objectName());
    if (script)
        script(dialog);
}
