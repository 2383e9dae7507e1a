#pragma once

class QPrinter;
class QWidget;

// Where the preview window's Print and Print Setup dialogs go. The program uses the real
// dialogs; tests install a double that chooses a printer (a PDF file) without a window.
class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    // Lets the user choose the printer and which of the report's pages (1 to pages) to print;
    // false when cancelled.
    virtual bool print(QPrinter& printer, int pages, QWidget* owner) = 0;
    // Lets the user set up the page and the printer; false when cancelled.
    virtual bool pageSetup(QPrinter& printer, QWidget* owner) = 0;
};

// Installs a service (null restores the real dialogs).
void setPrintDialogService(PrintDialogService* service);
PrintDialogService* printDialogService();
