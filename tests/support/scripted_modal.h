#pragma once

#include "platform/ui/modal.h"

#include <QStringList>
#include <functional>

// Instead of running a dialog's own event loop, hands the dialog to a script (which fills
// its boxes and presses its buttons) and records the dialogs shown by objectName. Installs
// itself for its lifetime.
class ScriptedModal : public ModalService {
public:
    ScriptedModal();
    ~ScriptedModal() override;

    QStringList shown;
    std::function<void(QDialog& dialog)> script;

    void showModal(QDialog& dialog) override;

private:
    ModalService* mPrevious;
};
