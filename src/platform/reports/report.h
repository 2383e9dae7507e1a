#pragma once

#include "platform/reports/report_data.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Recordset;
class ReportView;
class ReportWindow;
struct ReportTemplate;
struct ReportPages;

// The report engine: report templates of ours (JSON files in the program folder), filled from
// an open Recordset of the database engine, laid out in twips, previewed in a window of its
// own, printed through QPrinter and exported to text, comma-separated values or a spreadsheet.
// The calls follow the order a print run makes them:
//
//   ReportApplication engine;                                         // create the engine
//   std::unique_ptr<Report> report = engine.OpenReport(path);         // throws when unreadable
//   ReportTable& table = report->Database().Tables().Item(1);
//   report->FormulaFields().Item(i).SetText("'" + text + "'");        // by Name()
//   table.SetPrivateData(3, recordset);                               // reads the rows
//   table.SetLogOnInfo(QString(), dataFile, user, password);
//   report->SetMargin("TopMargin", 720.0);
//   report->SetPrintWindowOption("HasExportButton", true);
//   report->SetEventOption("PrintWindowButtonEventEnabled", true);
//   std::unique_ptr<ReportView> view = report->Preview(title);        // null on failure
//   if (report->LastErrorCode() != 0) { report->Cancel(); ... }
//   view->Window()->SetEventsEnabled(true);
//   QObject::connect(view->Window(), &ReportWindow::ExportButtonClicked, ...);
//
// Values shown and exported: the engine shows every value through the report's value
// formatter. The default one shows a Null as an empty text and any other value as its text;
// the program installs its own (SetValueFormatter) to show stored names and comments decoded
// and stored dates in its date form. The engine itself knows nothing of the catalogue.
//
// Errors are raised as RuntimeError with the numbers below; the preview reports its errors
// through LastErrorCode() and LastErrorString() instead.

// Error numbers of the report engine.
inline constexpr int reportErrorBadIndex = 20502;      // no item at that position
inline constexpr int reportErrorCancelled = 20507;     // the export or the report was cancelled
inline constexpr int reportErrorMissingField = 20515;  // the data lack a field the template shows
inline constexpr int reportErrorTemplate = 20525;      // the template cannot be opened or read
inline constexpr int reportErrorBadFormat = 20530;     // unknown export format or destination
inline constexpr int reportErrorBadOption = 20536;     // unknown option name or data tag
inline constexpr int reportErrorExportFailed = 20545;  // the export file could not be written
inline constexpr int reportErrorRefusedTarget = 20546; // the export would overwrite a source

// Export format numbers and the one destination.
inline constexpr int reportFormatText = 8;         // plain text, laid out like the report
inline constexpr int reportFormatSpreadsheet = 21; // an .xlsx workbook, one row per record
inline constexpr int reportFormatCsv = 5;          // comma-separated values, one row per record
inline constexpr int reportDestinationDisk = 1;    // a file on disk

// The data tag SetPrivateData accepts: an open Recordset.
inline constexpr int reportDataRecordset = 3;

// How a value of the data appears in the report and its exports: the field's name and its value.
using ReportValueFormatter = std::function<QString(const QString& field, const QVariant& value)>;

// A table of the report: where its rows come from.
class ReportTable {
public:
    // Reads every row of the recordset (from its first, leaving it at its end); tag must be 3.
    void SetPrivateData(int tag, Recordset& recordset);
    // The data source's log-on. The rows come from the record set, so only the database file
    // is kept (it is refused as an export target); the account is not kept.
    void SetLogOnInfo(const QString& server, const QString& database, const QString& user,
                      const QString& password);

    const QString& DatabaseFile() const { return mDatabase; }

private:
    friend class Report;
    explicit ReportTable(std::shared_ptr<ReportData> data)
        : mData(std::move(data)) {}

    std::shared_ptr<ReportData> mData;
    int mRevision = 0; // counts the data handed over
    QString mDatabase;
};

// The report's tables; a template of ours has exactly one.
class ReportTables {
public:
    int Count() const { return 1; }
    // The table at position index, counted from 1; reportErrorBadIndex for any other.
    ReportTable& Item(int index);

private:
    friend class ReportDatabase;
    explicit ReportTables(ReportTable& table)
        : mTable(table) {}
    ReportTable& mTable;
};

// The report's database: its list of tables.
class ReportDatabase {
public:
    ReportTables& Tables() { return mTables; }

private:
    friend class Report;
    explicit ReportDatabase(ReportTable& table)
        : mTables(table) {}
    ReportTables mTables;
};

// One formula field of the template: a name and a formula text. The engine evaluates one kind
// of formula: a text between apostrophes ("'Owner'"), shown as the text inside them, literally,
// never evaluated further; any other formula text is shown as it stands.
class FormulaField {
public:
    const QString& Name() const { return mName; }
    const QString& Text() const { return mText; }
    void SetText(const QString& text) { mText = text; }
    // What the report shows for the field.
    QString Value() const;

private:
    friend class FormulaFields;
    FormulaField(QString name, QString text)
        : mName(std::move(name))
        , mText(std::move(text)) {}
    QString mName;
    QString mText;
};

// The template's formula fields, in the template's order.
class FormulaFields {
public:
    int Count() const { return static_cast<int>(mFields.size()); }
    // The field at position index, counted from 1; reportErrorBadIndex outside 1 to Count().
    FormulaField& Item(int index);
    // The field of that name, or null.
    const FormulaField* Find(const QString& name) const;
    // What the report shows for each field, by name.
    QHash<QString, QString> Values() const;

private:
    friend class Report;
    void add(const QString& name, const QString& text) {
        mFields.push_back(FormulaField(name, text));
    }
    std::vector<FormulaField> mFields;
};

// The export settings of a report.
class ReportExportOptions {
public:
    void SetFormatType(int format) { mFormat = format; }               // 8, 21 or 5
    void SetFieldSeparator(const QString& text) { mSeparator = text; } // CSV: between fields
    void SetTextDelimiter(const QString& text) { mDelimiter = text; }  // CSV: around texts
    void SetDiskFileName(const QString& path) { mFileName = path; }    // the file written
    // Dates and numbers exported as the report shows them (true) or in their plain form.
    void SetKeepDateFormat(bool keep) { mKeepDateFormat = keep; }
    void SetKeepNumberFormat(bool keep) { mKeepNumberFormat = keep; }
    void SetDestinationType(int destination) { mDestination = destination; } // 1: a disk file

    int FormatType() const { return mFormat; }
    const QString& FieldSeparator() const { return mSeparator; }
    const QString& TextDelimiter() const { return mDelimiter; }
    const QString& DiskFileName() const { return mFileName; }
    bool KeepDateFormat() const { return mKeepDateFormat; }
    bool KeepNumberFormat() const { return mKeepNumberFormat; }
    int DestinationType() const { return mDestination; }

private:
    int mFormat = reportFormatText;
    QString mSeparator = QStringLiteral(",");
    QString mDelimiter = QStringLiteral("\"");
    QString mFileName;
    bool mKeepDateFormat = true;
    bool mKeepNumberFormat = true;
    int mDestination = reportDestinationDisk;
};

// A report opened from a template.
class Report {
public:
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& Path() const { return mPath; }

    ReportDatabase& Database() { return mDatabase; }
    ::FormulaFields& FormulaFields() { return mFormulaFields; }
    // How values are shown; see the top of this file. A null formatter restores the default.
    void SetValueFormatter(ReportValueFormatter formatter);

    // Margins by name, in twips: "TopMargin", "LeftMargin", "BottomMargin", "RightMargin".
    // For a label sheet, top and left place the first label of page 1 (a partly used sheet);
    // every later page starts at the sheet's first label. reportErrorBadOption for other names.
    void SetMargin(const QString& name, double twips);
    double Margin(const QString& name) const;
    // Preview-window options by name: "HasPrintButton", "HasPrintSetupButton",
    // "HasExportButton", "HasCloseButton", "HasNavigationControls", "HasProgressControls",
    // "HasCancelButton", "HasRefreshButton", "HasSearchButton" (the last three show nothing:
    // the preview has no such commands). reportErrorBadOption for other names.
    void SetPrintWindowOption(const QString& name, bool on);
    bool PrintWindowOption(const QString& name) const;
    // Event options by name: "PrintWindowButtonEventEnabled" (the preview's Export button raises
    // ReportWindow::ExportButtonClicked). reportErrorBadOption for other names.
    void SetEventOption(const QString& name, bool on);
    bool EventOption(const QString& name) const;

    // Lays the report out and opens its preview window (shown, not modal, above the modal
    // window in use, so it can be used while that window waits). On failure returns null and
    // sets LastErrorCode()/LastErrorString(); it never throws.
    std::unique_ptr<ReportView> Preview(const QString& title);
    int LastErrorCode() const { return mLastErrorCode; }
    const QString& LastErrorString() const { return mLastErrorString; }
    // Cancels the report: its preview window closes and a later export raises 20507.
    void Cancel();

    ReportExportOptions& ExportOptions() { return mExportOptions; }
    // Writes the export that ExportOptions() describes, into a temporary file renamed into
    // place only when complete: an earlier file of that name stays intact on any failure.
    // promptUser is accepted for the callers' sake: the engine has no prompts of its own.
    // Raises 20507 when cancelled, 20530, 20545 or 20546 (the template or the log-on database
    // as target).
    void Export(bool promptUser);

    // The laid-out pages for the current data, margins, formula fields, value formatter and
    // date. They are laid out once and kept, so the reference stays valid, until one of those
    // changes; the next call then lays the report out again.
    const ReportPages& Pages();
    const ReportTemplate& Template() const { return *mTemplate; }

private:
    friend class ReportApplication;
    Report(QString path, std::shared_ptr<const ReportTemplate> reportTemplate);

    QString mPath;
    ReportValueFormatter mFormatter;
    QHash<QString, double> mMargins;
    std::shared_ptr<const ReportTemplate> mTemplate;
    std::shared_ptr<ReportData> mData;
    ReportTable mTable;
    ReportDatabase mDatabase;
    ::FormulaFields mFormulaFields;
    ReportExportOptions mExportOptions;
    QHash<QString, bool> mWindowOptions;
    QHash<QString, bool> mEventOptions;
    // What mPages were laid out from.
    struct LayoutInputs {
        QHash<QString, double> margins;
        QHash<QString, QString> formulaValues;
        QDate today;
        int dataRevision = 0;
        int formatterRevision = 0;
        bool operator==(const LayoutInputs&) const = default;
    };
    int mFormatterRevision = 0;
    std::shared_ptr<ReportPages> mPages;
    LayoutInputs mPagesInputs;
    int mLastErrorCode = 0;
    QString mLastErrorString;
    bool mCancelled = false;
    QPointer<ReportWindow> mWindow;
};

// What Preview returns: owns the preview window; destroying the view closes the window.
class ReportView {
public:
    ~ReportView();
    ReportView(const ReportView&) = delete;
    ReportView& operator=(const ReportView&) = delete;

    ReportWindow* Window() const;

private:
    friend class Report;
    explicit ReportView(ReportWindow* window);
    QPointer<ReportWindow> mWindow;
};

// The engine's application object.
class ReportApplication {
public:
    // Opens and checks a template; RuntimeError 20525 naming the file when it is missing,
    // unreadable or not a valid template.
    std::unique_ptr<Report> OpenReport(const QString& path);
};
