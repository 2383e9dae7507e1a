#pragma once

class QDialog;

// Shows a dialog modally and returns when it has closed. Tests replace the service with
// a script that fills the dialog's boxes and presses its buttons.
class ModalService {
public:
    virtual ~ModalService() = default;
    virtual void showModal(QDialog& dialog) = 0;
};

void setModalService(ModalService* service);
ModalService* modalService();

void ShowModal(QDialog& dialog);
