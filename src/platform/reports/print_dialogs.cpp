#include "platform/reports/print_dialogs.h"

#include "platform/ui/modal.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <algorithm>

namespace {

class RealPrintDialogs : public PrintDialogService {
public:
    bool print(QPrinter& printer, int pages, QWidget* owner) override {
        QPrintDialog dialog(&printer, owner);
        // Only the report's pages can be chosen: a range past the last one holds nothing to print.
        dialog.setMinMax(1, std::max(1, pages));
        ShowModal(dialog);
        return dialog.result() == QDialog::Accepted;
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
