/*
 * Every ShowModal goes through one replaceable service. By default that service runs the dialog's
 * own exec loop.
 */
#include "platform/ui/modal.h"

#include <QDialog>

namespace {

class ExecModal : public ModalService {
public:
    void showModal(QDialog& dialog) override { dialog.exec(); }
};

ModalService*& installed() {
    static ExecModal exec;
    // This points at the static exec service until setModalService replaces it.
    static ModalService* service = &exec;
    return service;
}

} // namespace

void setModalService(ModalService* service) {
    installed() = service;
}

ModalService* modalService() {
    return installed();
}

void ShowModal(QDialog& dialog) {
    installed()->showModal(dialog);
}
