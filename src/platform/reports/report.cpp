/*
 * Fills a report from a recordset, lays it out, opens its preview and exports it. The single
 * ReportTable writes rows into a ReportData that Report shares, and bumps a revision. Pages()
 * compares its kept layout inputs, which include that revision, the formatter revision and today's
 * date, before laying the report out again. Preview() builds a ReportWindow from those pages, and
 * Export() checks cancellation and the target before handing template, data, formatter and formula
 * values to WriteReportExport. Option names are checked against fixed lists, and unknown ones
 * raise RuntimeError 20536.
 */
#include "platform/reports/report.h"

#include "platform/app/runtime_error.h"
#include "platform/engine/recordset.h"
#include "platform/reports/report_export.h"
#include "platform/reports/report_layout.h"
#include "platform/reports/report_template.h"
#include "platform/reports/report_window.h"
#include "platform/ui/events.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The field name is ignored, so a Null of any field shows as an empty text and an int 42 as "42".
QString defaultFormat(const QString&, const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// The constructor sets each of these to true; Set/PrintWindowOption refuse any name outside the
// list.
const QStringList& windowOptionNames() {
    static const QStringList names{
        QStringLiteral("HasPrintButton"),        QStringLiteral("HasPrintSetupButton"),
        QStringLiteral("HasExportButton"),       QStringLiteral("HasCloseButton"),
        QStringLiteral("HasNavigationControls"), QStringLiteral("HasProgressControls"),
        QStringLiteral("HasCancelButton"),       QStringLiteral("HasRefreshButton"),
        QStringLiteral("HasSearchButton")};
    return names;
}

const QStringList& marginNames() {
    static const QStringList names{QStringLiteral("TopMargin"), QStringLiteral("LeftMargin"),
                                   QStringLiteral("BottomMargin"), QStringLiteral("RightMargin")};
    return names;
}

const QString kButtonEvent = QStringLiteral("PrintWindowButtonEventEnabled");

[[noreturn]] void badOption(const QString& name) {
    throw RuntimeError(reportErrorBadOption,
                       QStringLiteral("The report has no option '%1'.").arg(name));
}

// Two names of one file, the second perhaps not existing yet.
bool sameFile(const QString& a, const QString& b) {
    // An empty name never matches, so a table with no log-on database refuses nothing here.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    // When both exist, canonical paths resolve symbolic links, so a link to the template counts as
    // the template itself.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so a new target is compared by
    // absolute path without resolving links.
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

// Each field is read by its position in FieldNames() order. The finished rows then replace the
// shared data in one move, so Report sees them through the pointer it already holds.
void ReportTable::SetPrivateData(int tag, Recordset& recordset) {
    if (tag != reportDataRecordset)
        badOption(QStringLiteral("data tag %1").arg(tag));
    ReportData data;
    data.fields = recordset.FieldNames();
    // MoveFirst is called only when there are records; an empty recordset leaves the field names
    // and no rows.
    if (recordset.RecordCount() > 0) {
        recordset.MoveFirst();
        while (!recordset.Eof()) {
            QVariantList row;
            row.reserve(data.fields.size());
            for (int i = 0; i < data.fields.size(); ++i)
                row << recordset.Fields(i);
            data.rows << row;
            recordset.MoveNext();
        }
    }
    *mData = std::move(data);
    // A changed revision is what makes the next Pages() call lay the report out again.
    ++mRevision;
}

void ReportTable::SetLogOnInfo(const QString&, const QString& database, const QString&,
                               const QString&) {
    mDatabase = database;
}

ReportTable& ReportTables::Item(int index) {
    if (index != 1)
        throw RuntimeError(reportErrorBadIndex,
                           QStringLiteral("The report has no table %1.").arg(index));
    return mTable;
}

QString FormulaField::Value() const {
    // "'Owner'" gives Owner and "''" gives an empty text; a lone "'" is one character long, so it
    // is shown as it stands.
    if (mText.size() >= 2 && mText.startsWith(QLatin1Char('\'')) &&
        mText.endsWith(QLatin1Char('\'')))
        return mText.mid(1, mText.size() - 2);
    return mText;
}

FormulaField& FormulaFields::Item(int index) {
    if (index < 1 || index > Count())
        throw RuntimeError(reportErrorBadIndex,
                           QStringLiteral("The report has no formula field %1.").arg(index));
    return mFields.at(static_cast<size_t>(index - 1));
}

// QHash::insert replaces, so if two fields shared a name the later one's value would win. Pages()
// compares this hash to notice changed formulas.
QHash<QString, QString> FormulaFields::Values() const {
    QHash<QString, QString> values;
    for (const FormulaField& field : mFields)
        values.insert(field.Name(), field.Value());
    return values;
}

const FormulaField* FormulaFields::Find(const QString& name) const {
    for (const FormulaField& field : mFields)
        if (field.Name() == name)
            return &field;
    return nullptr;
}

// mTable is built from mData and mDatabase from mTable; this works because members are initialised
// in declaration order, and each is declared after what it uses.
Report::Report(QString path, std::shared_ptr<const ReportTemplate> reportTemplate)
    : mPath(std::move(path))
    , mTemplate(std::move(reportTemplate))
    , mData(std::make_shared<ReportData>())
    , mTable(mData)
    , mDatabase(mTable) {
    for (const auto& [name, text] : mTemplate->formulaFields)
        mFormulaFields.add(name, text);
    for (const QString& name : windowOptionNames())
        mWindowOptions.insert(name, true);
    mEventOptions.insert(kButtonEvent, false);
    SetValueFormatter(nullptr);
    mMargins = {{QStringLiteral("TopMargin"), 360},
                {QStringLiteral("LeftMargin"), 360},
                {QStringLiteral("BottomMargin"), 360},
                {QStringLiteral("RightMargin"), 360}};
    // On a label sheet, top and left start at the template's offsets instead of 360 twips, a
    // quarter inch.
    if (mTemplate->kind == ReportTemplate::Kind::Labels) {
        mMargins[QStringLiteral("TopMargin")] = mTemplate->labels.top;
        mMargins[QStringLiteral("LeftMargin")] = mTemplate->labels.left;
    }
}

Report::~Report() {
    if (mWindow)
        mWindow->close();
}

void Report::SetValueFormatter(ReportValueFormatter formatter) {
    // An empty function object also restores the default. The revision moves on even when the same
    // formatter is set again, so the kept pages are dropped.
    mFormatter = formatter ? std::move(formatter) : ReportValueFormatter(defaultFormat);
    ++mFormatterRevision;
}

void Report::SetMargin(const QString& name, double twips) {
    if (!marginNames().contains(name))
        badOption(name);
    mMargins[name] = twips;
}

double Report::Margin(const QString& name) const {
    if (!marginNames().contains(name))
        badOption(name);
    return mMargins.value(name);
}

void Report::SetPrintWindowOption(const QString& name, bool on) {
    if (!mWindowOptions.contains(name))
        badOption(name);
    mWindowOptions[name] = on;
}

bool Report::PrintWindowOption(const QString& name) const {
    if (!mWindowOptions.contains(name))
        badOption(name);
    return mWindowOptions.value(name);
}

void Report::SetEventOption(const QString& name, bool on) {
    if (!mEventOptions.contains(name))
        badOption(name);
    mEventOptions[name] = on;
}

bool Report::EventOption(const QString& name) const {
    if (!mEventOptions.contains(name))
        badOption(name);
    return mEventOptions.value(name);
}

const ReportPages& Report::Pages() {
    // Today's date is part of the inputs, so a report kept open past midnight is laid out again on
    // its next call.
    LayoutInputs inputs{mMargins, mFormulaFields.Values(), Clock::today(), mTable.mRevision,
                        mFormatterRevision};
    if (mPages && inputs == mPagesInputs)
        return *mPages;
    ReportLayoutInput input;
    input.topMargin = mMargins.value(QStringLiteral("TopMargin"));
    input.leftMargin = mMargins.value(QStringLiteral("LeftMargin"));
    input.bottomMargin = mMargins.value(QStringLiteral("BottomMargin"));
    input.rightMargin = mMargins.value(QStringLiteral("RightMargin"));
    input.formulaValues = inputs.formulaValues;
    input.formatter = mFormatter;
    input.today = inputs.today;
    // If LayOutReport throws, mPages and mPagesInputs keep their earlier values, and the next call
    // tries the layout again.
    mPages = std::make_shared<ReportPages>(LayOutReport(*mTemplate, *mData, input));
    mPagesInputs = std::move(inputs);
    return *mPages;
}

std::unique_ptr<ReportView> Report::Preview(const QString& title) {
    // Cleared first, so a success after a failure reads as code 0.
    mLastErrorCode = 0;
    mLastErrorString.clear();
    try {
        Pages();
    } catch (const RuntimeError& error) {
        mLastErrorCode = error.number;
        mLastErrorString = error.description;
        return nullptr;
    }
    ReportWindowButtons buttons;
    buttons.print = mWindowOptions.value(QStringLiteral("HasPrintButton"));
    buttons.printSetup = mWindowOptions.value(QStringLiteral("HasPrintSetupButton"));
    buttons.exportButton = mWindowOptions.value(QStringLiteral("HasExportButton"));
    buttons.close = mWindowOptions.value(QStringLiteral("HasCloseButton"));
    buttons.navigation = mWindowOptions.value(QStringLiteral("HasNavigationControls"));
    buttons.progress = mWindowOptions.value(QStringLiteral("HasProgressControls"));
    // The parent is the modal window in use, which keeps the preview above it. The Cancel, Refresh
    // and Search options are never read.
    auto* window = new ReportWindow(mPages, buttons, mEventOptions.value(kButtonEvent), title,
                                    QApplication::activeModalWidget());
    mWindow = window;
    // A new preview clears an earlier Cancel, so Export is allowed again.
    mCancelled = false;
    window->show();
    return std::unique_ptr<ReportView>(new ReportView(window));
}

void Report::Cancel() {
    mCancelled = true;
    if (mWindow)
        mWindow->close();
}

void Report::Export(bool) {
    if (mCancelled)
        throw RuntimeError(reportErrorCancelled, QStringLiteral("The export was canceled."));
    const QString target = mExportOptions.DiskFileName();
    // Checked before anything is written, so neither the template nor the log-on database file is
    // ever replaced by an export.
    if (sameFile(target, mPath) || sameFile(target, mTable.DatabaseFile()))
        throw RuntimeError(reportErrorRefusedTarget,
                           QStringLiteral("The report cannot be exported to '%1': the report reads "
                                          "that file.")
                               .arg(target));
    // The export works from the shared data and the current formatter and formula texts, not from
    // the kept pages.
    const QHash<QString, QString> values = mFormulaFields.Values();
    WriteReportExport(ReportExportInput{*mTemplate, *mData, mFormatter, values}, mExportOptions);
}

ReportView::ReportView(ReportWindow* window)
    : mWindow(window) {}

ReportWindow* ReportView::Window() const {
    return mWindow.data();
}

ReportView::~ReportView() {
    // data() is null once the window has been destroyed elsewhere, and deleting null does nothing.
    delete mWindow.data();
}

std::unique_ptr<Report> ReportApplication::OpenReport(const QString& path) {
    auto reportTemplate = std::make_shared<const ReportTemplate>(ReadReportTemplate(path));
    return std::unique_ptr<Report>(new Report(path, std::move(reportTemplate)));
}
