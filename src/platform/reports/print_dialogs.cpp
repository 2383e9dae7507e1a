#include "platform/reports/print_dialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {

class RealPrintDialogs : public PrintDialogService {
public:
    bool print(QPrinter& printer, QWidget* owner) override {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
    bool pageSetup(QPrinter& printer, QWidget* owner) override {
        QPageSetupDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
};

PrintDialogService* gService = nullptr;

} // namespace

void setPrintDialogService(PrintDialogService* service) {
    gService = service;
}

PrintDialogService* printDialogService() {
    static RealPrintDialogs real;
    return gService ? gService : &real;
}
