#pragma once

#include <QPrinter>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class ReportPageWidget;
struct ReportPages;

// Which commands the preview window offers (the report's print-window options).
struct ReportWindowButtons {
    bool print = true;
    bool printSetup = true;
    bool exportButton = true;
    bool close = true;
    bool navigation = true;
    bool progress = true;
};

// The preview window of a report: one page at a time at a chosen zoom, with navigation, Print,
// Print Setup, Export and Close. Its buttons are public and named (objectName as the member)
// so tests click them; printing goes through the print-dialog seam (print_dialogs.h).
class ReportWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own, kept above owner when one is given.
    ReportWindow(std::shared_ptr<const ReportPages> pages, const ReportWindowButtons& buttons,
                 bool exportEvent, const QString& title, QWidget* owner = nullptr);
    ~ReportWindow() override;

    QToolButton* cmdFirstPage;
    QToolButton* cmdPreviousPage;
    QToolButton* cmdNextPage;
    QToolButton* cmdLastPage;
    QLabel* lblPage;    // "Page 1 of 3"
    QComboBox* cmbZoom; // "Whole Page", "Page Width", "50%", "75%", "100%", "150%", "200%"
    QToolButton* cmdPrint;
    QToolButton* cmdPrintSetup;
    QToolButton* cmdExport;
    QToolButton* cmdClose;

    int PageCount() const;
    int CurrentPage() const { return mPage; } // from 1
    void ShowPage(int page);                  // clamped to 1 .. PageCount()

    // While off, button clicks are not reported to the program (ExportButtonClicked).
    void SetEventsEnabled(bool on) { mEventsEnabled = on; }
    bool EventsEnabled() const { return mEventsEnabled; }

    // The printer of this window: Print Setup changes it, Print prints on it.
    QPrinter& Printer() { return *mPrinter; }

    // The button handlers, as the buttons run them.
    void cmdPrint_Click();
    void cmdPrintSetup_Click();
    void cmdExport_Click();
    void cmdClose_Click();

signals:
    // The Export button was pressed with the export event enabled. A receiver that handles the
    // export itself sets useDefault to false; the engine has no export dialog of its own, so
    // nothing else happens either way.
    void ExportButtonClicked(bool& useDefault);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyZoom();
    void keepPageTextWidth();
    void updateNavigation();

    std::shared_ptr<const ReportPages> mPages;
    std::unique_ptr<QPrinter> mPrinter;
    QScrollArea* mScroll;
    ReportPageWidget* mPageWidget;
    int mPage = 1;
    bool mExportEvent;
    bool mEventsEnabled = false;
    bool mPlaced = false;
};
