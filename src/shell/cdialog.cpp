/*
 * Implements a file-dialog object driven by a set of OFN_ flags and caller-set properties:
 * ShowOpen or ShowSave builds request buffers from those properties, runs the desktop's open or
 * save dialog, and copies its answer back. After a successful run it can load the one chosen file
 * into a target control or text, or save the target into it, choosing the file format by which
 * property the target offers. The filter is a text of description|pattern pairs that the next
 * AddFilter starts afresh after each run, and a selection of several files is split into full
 * paths.
 */
#include "shell/cdialog.h"

#include "platform/app/runtime_error.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/whole_file.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The values setAction takes; any other value shows no dialog.
constexpr std::int16_t kOpenDialog = 1;
constexpr std::int16_t kSaveDialog = 2;

RuntimeError fileError(int number, const QString& description) {
    return RuntimeError(number, description);
}

// Existence is checked before opening, so a missing file gives error 53 and any other open failure
// error 75; the contents are decoded as UTF-8.
QString readWhole(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw fileError(53, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(75, QStringLiteral("Path/File access error"));
    return QString::fromUtf8(file.readAll());
}

// The chosen file is replaced whole or not at all, and is on the disk once this returns.
void writeWhole(const QString& path, const QByteArray& bytes) {
    try {
        WholeFile file(path);
        file.write(bytes);
        file.commit();
    } catch (const WholeFile::Failure&) {
        // Any failure of the whole-file writer is reported as the same access error that readWhole
        // uses.
        throw fileError(75, QStringLiteral("Path/File access error"));
    }
}

void writeWhole(const QString& path, const QString& text) {
    writeWhole(path, text.toUtf8());
}

} // namespace

CDialog::CDialog()
    : mSelectedFiles{QString()} {}

void CDialog::setAction(std::int16_t action) {
    if (action == kOpenDialog)
        ShowOpen();
    else if (action == kSaveDialog)
        ShowSave();
}

// Reads 0 when multiple selection is off, 1 with it alone, and 2 when OFN_EXPLORER is also set.
std::int16_t CDialog::MultiSelect() const {
    if (!(Flags & OFN_ALLOWMULTISELECT))
        return 0;
    return (Flags & OFN_EXPLORER) ? 2 : 1;
}

void CDialog::setMultiSelect(std::int16_t value) {
    // Values other than 0, 1 and 2 leave the flags unchanged.
    switch (value) {
    case 0:
        Flags &= ~(OFN_ALLOWMULTISELECT | OFN_EXPLORER);
        break;
    case 1:
        Flags = (Flags | OFN_ALLOWMULTISELECT) & ~OFN_EXPLORER;
        break;
    case 2:
        Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
        break;
    default:
        break;
    }
}

QString CDialog::Filter() const {
    return mFilter;
}

void CDialog::setFilter(const QString& filter) {
    mFilter = filter;
    // A filter set whole is kept, so the next AddFilter appends to it instead of starting over.
    mRestartFilter = false;
}

void CDialog::AddFilter(const QString& description, const QString& pattern, bool isDefault) {
    // Each dialog run sets mRestartFilter, so the first AddFilter afterwards begins a new list.
    if (mRestartFilter)
        setFilter(QString());
    if (!mFilter.isEmpty() && !mFilter.endsWith(QLatin1Char('|')))
        mFilter += QLatin1Char('|');
    mFilter += description;
    // A pattern list with semicolons leaves its description bare; a single pattern is shown in it,
    // as in "Text (*.txt)".
    if (!pattern.contains(QLatin1Char(';')))
        mFilter += QStringLiteral(" (") + pattern + QLatin1Char(')');
    mFilter += QLatin1Char('|') + pattern;
    // The 1-based index of the pair just added: "a|b|c|d" has three bars, so (3 + 1) / 2 is 2.
    if (isDefault)
        FilterIndex = static_cast<std::int16_t>((mFilter.count(QLatin1Char('|')) + 1) / 2);
}

std::int16_t CDialog::FileReadOnly() const {
    // Hiding the read-only box wins over its state: with both flags set this gives 2.
    if (Flags & OFN_HIDEREADONLY)
        return 2;
    return (Flags & OFN_READONLY) ? 1 : 0;
}

void CDialog::setFileReadOnly(std::int16_t value) {
    switch (value) {
    case 0:
        Flags &= ~(OFN_READONLY | OFN_HIDEREADONLY);
        break;
    case 1:
        Flags = (Flags | OFN_READONLY) & ~OFN_HIDEREADONLY;
        break;
    case 2:
        Flags |= OFN_HIDEREADONLY;
        break;
    default:
        break;
    }
}

std::int16_t CDialog::FileMustExist() const {
    // Combinations are tested from the most specific down, so with OFN_FILEMUSTEXIST and
    // OFN_PATHMUSTEXIST both set the answer is 1 whatever prompt flags are also set.
    const auto has = [this](std::int32_t bits) { return (Flags & bits) == bits; };
    if (has(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST))
        return 1;
    if (has(OFN_CREATEPROMPT | OFN_PATHMUSTEXIST))
        return 4;
    if (has(OFN_CREATEPROMPT))
        return 3;
    if (has(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST))
        return 6;
    if (has(OFN_OVERWRITEPROMPT))
        return 5;
    if (has(OFN_PATHMUSTEXIST))
        return 2;
    return 0;
}

void CDialog::setFileMustExist(std::int16_t value) {
    // Values 1, 2 and 6 only add bits, so flags set earlier stay; any value outside 1 to 6 changes
    // nothing.
    switch (value) {
    case 1:
        Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        break;
    case 2:
        Flags |= OFN_PATHMUSTEXIST;
        break;
    case 3:
        Flags = (Flags & ~(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST)) | OFN_CREATEPROMPT;
        break;
    case 4:
        Flags = (Flags & ~OFN_FILEMUSTEXIST) | OFN_CREATEPROMPT | OFN_PATHMUSTEXIST;
        break;
    case 5:
        Flags = (Flags & ~OFN_PATHMUSTEXIST) | OFN_OVERWRITEPROMPT;
        break;
    case 6:
        Flags |= OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
        break;
    default:
        break;
    }
}

bool CDialog::FileMustBeWritable() const {
    return (Flags & OFN_NOREADONLYRETURN) != 0;
}

void CDialog::setFileMustBeWriteable(bool value) {
    if (value)
        Flags |= OFN_NOREADONLYRETURN;
    else
        Flags &= ~OFN_NOREADONLYRETURN;
}

// Every name must be a property the control's type offers, compared without case; an unknown name
// gives false, and an empty list with a control gives true.
bool CDialog::GetTargetProperty(const CDialogTarget& target, const QStringList& names) {
    // A plain text value has no properties.
    QObject* control = target.control;
    if (!control)
        return false;
    for (const QString& name : names) {
        const QString property = name.toLower();
        bool has = false;
        if (property == QLatin1String("text"))
            has = qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
                  qobject_cast<QTextEdit*>(control) || qobject_cast<QComboBox*>(control);
        else if (property == QLatin1String("textrtf"))
            has = qobject_cast<QTextEdit*>(control) != nullptr;
        else if (property == QLatin1String("picture"))
            has = qobject_cast<QLabel*>(control) != nullptr;
        else if (property == QLatin1String("listindex"))
            has = qobject_cast<QListWidget*>(control) || qobject_cast<QComboBox*>(control);
        else if (property == QLatin1String("forecolor") || property == QLatin1String("backcolor") ||
                 property == QLatin1String("color") || property == QLatin1String("font"))
            has = control->isWidgetType();
        if (!has)
            return false;
    }
    return true;
}

void CDialog::AddDefaultFilters(const CDialogTarget& target) {
    // Tested in this order because a QTextEdit also has Text and a QComboBox has both Text and
    // ListIndex; the first match picks the filters.
    if (GetTargetProperty(target, {QStringLiteral("TextRTF")})) {
        AddFilter(QStringLiteral("All Document files"), QStringLiteral("*.rtf;*.txt"));
        AddFilter(QStringLiteral("Rich Text Box files"), QStringLiteral("*.rtf"), true);
        AddFilter(QStringLiteral("Text Files"), QStringLiteral("*.txt"));
    } else if (GetTargetProperty(target, {QStringLiteral("Picture")})) {
        AddFilter(QStringLiteral("All Image files"),
                  QStringLiteral("*.bmp;*.dib;*.wmf;*.emf;*.ico;*.cur"));
        AddFilter(QStringLiteral("Bitmaps"), QStringLiteral("*.bmp;*.dib"));
        AddFilter(QStringLiteral("Metafiles"), QStringLiteral("*.wmf;*.emf"));
        AddFilter(QStringLiteral("Icons"), QStringLiteral("*.ico;*.cur"));
    } else if (GetTargetProperty(target, {QStringLiteral("ListIndex")})) {
        AddFilter(QStringLiteral("Data Files"), QStringLiteral("*.dat;*.lst"));
    } else if (GetTargetProperty(target, {QStringLiteral("Text")}) || target.text) {
        AddFilter(QStringLiteral("Text files "), QStringLiteral("*.txt"));
    }
    // Whenever defaults were added, "All Files" is put first and the second entry, the first one
    // added here, is selected.
    if (!mFilter.isEmpty()) {
        mFilter = QStringLiteral("All Files (*.*)|*.*|") + mFilter;
        FilterIndex = 2;
    }
}

std::int16_t CDialog::SelectedFileCount() const {
    return mSelectedFileCount;
}

QString CDialog::SelectedFile(std::int16_t index) const {
    // Indexes are 1-based; an index above the count or past the list gives an empty string.
    if (index >= 1 && index <= mSelectedFileCount && index <= mSelectedFiles.size())
        return mSelectedFiles.at(index - 1);
    return QString();
}

void CDialog::setlHwnd(QWidget* owner) {
    mOwnerWindow = owner;
}

QWidget* CDialog::lHwnd() const {
    return mOwnerWindow;
}

bool CDialog::ShowFileDialog() {
    const QChar nul(0);
    QString filter = mFilter;
    // The dialog takes the filter as NUL-separated strings ended by two NULs, so each bar becomes
    // a NUL.
    filter.replace(QLatin1Char('|'), nul);
    if (!filter.isEmpty())
        filter += QString(2, nul);

    std::int32_t working = Flags & ~(OFN_SHOWHELP | OFN_LONGNAMES);
    mMultiSelectSeparator = QLatin1Char(' ');
    // A new-style multiple selection separates names with NUL; when the desktop version test
    // matches, OFN_EXPLORER is dropped for this run only and names stay separated by spaces.
    if ((Flags & OFN_ALLOWMULTISELECT) && (Flags & OFN_EXPLORER)) {
        if ((Desktop().getVersion() & 0x800000FFu) == 3)
            working &= ~OFN_EXPLORER;
        else
            mMultiSelectSeparator = nul;
    }

    OpenFileName ofn;
    ofn.hwndOwner = mOwnerWindow;
    ofn.lpstrFilter = filter;
    if (!CustomFilter.isEmpty()) {
        // The custom filter buffer holds the description and the pattern ("*" when none is set),
        // each ended by a NUL, then 99 spaces of room for the dialog to write back a longer
        // answer.
        ofn.lpstrCustomFilter =
            CustomFilter + nul +
            (CustomFilterFilespec.isEmpty() ? QStringLiteral("*") : CustomFilterFilespec) + nul +
            QString(99, QLatin1Char(' '));
        ofn.nMaxCustFilter = static_cast<int>(ofn.lpstrCustomFilter.size());
    }
    const QString customSent = ofn.lpstrCustomFilter;
    ofn.nFilterIndex = FilterIndex;
    const int maxFile = std::max<int>(MaxFileSize, 0);
    // The file buffer is the current name, a NUL and spaces, cut to MaxFileSize characters; a
    // negative size gives an empty buffer, and a name of MaxFileSize characters or more is cut and
    // loses its NUL.
    ofn.lpstrFile = (Filename + nul + QString(maxFile, QLatin1Char(' '))).left(maxFile);
    ofn.nMaxFile = MaxFileSize;
    ofn.lpstrInitialDir = InitDir;
    ofn.lpstrTitle = DialogTitle;
    ofn.Flags = working;
    ofn.lpstrDefExt = DefaultExt;

    bool ok = mDialogKind == kOpenDialog ? Desktop().getOpenFileName(ofn)
                                         : Desktop().getSaveFileName(ofn);
    Error = 0;

    // The custom pattern is taken back only when the dialog changed the buffer and reports filter
    // index 0; it is the second NUL-separated part.
    if (!customSent.isEmpty() && ofn.lpstrCustomFilter != customSent && ofn.nFilterIndex == 0) {
        const QStringList parts = ofn.lpstrCustomFilter.split(nul);
        CustomFilterFilespec = parts.size() > 1 ? parts.at(1) : QString();
    }

    // The chosen file(s) as the buffer holds them: up to the first NUL, or up to the first
    // pair of NULs for a new-style multiple selection. A text that does not fit the buffer
    // makes the dialog fail.
    QString chosen;
    if (ok) {
        if (mMultiSelectSeparator == nul) {
            qsizetype end = ofn.lpstrFile.indexOf(QString(2, nul));
            if (end < 0)
                end = ofn.lpstrFile.indexOf(nul);
            chosen = end < 0 ? ofn.lpstrFile : ofn.lpstrFile.left(end);
            // The end marks count toward the size: with MaxFileSize 260 a single name of 259
            // characters fits and one of 260 fails.
            ok = chosen.size() + 2 <= MaxFileSize;
        } else {
            const qsizetype end = ofn.lpstrFile.indexOf(nul);
            chosen = end < 0 ? ofn.lpstrFile : ofn.lpstrFile.left(end);
            ok = chosen.size() + 1 <= MaxFileSize;
        }
    }
    // On failure the properties the dialog would answer stay as they were, but the filter list
    // still restarts at the next AddFilter.
    if (!ok) {
        Cancelled = true;
        mRestartFilter = true;
        return false;
    }
    Flags = ofn.Flags;
    FilterIndex = static_cast<std::int16_t>(ofn.nFilterIndex);
    Filename = chosen;
    // Unless OFN_NOCHANGEDIR is set, the next run opens in the folder the user ended in.
    if (!(ofn.Flags & OFN_NOCHANGEDIR))
        InitDir = ofn.lpstrCurrentDir;
    const qsizetype slash = Filename.lastIndexOf(QLatin1Char('/'));
    FileTitle = slash < 0 ? Filename : Filename.mid(slash + 1);
    mRestartFilter = true;
    return true;
}

void CDialog::splitSelection() {
    const QChar separator = mMultiSelectSeparator;
    mSelectedFileCount = 0;
    QString rest = Filename;
    qsizetype p = rest.indexOf(separator) + 1; // 1-based; 0 when there is none
    QString folder;
    // The text before the first separator is the folder, given a trailing slash; with no separator
    // there is no folder and the whole name is the one file.
    if (p != 0) {
        folder = rest.left(p - 1);
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
    }
    QStringList files;
    // Each pass takes the name up to the next separator: "/home/u a.txt b.txt" gives p 8 and
    // folder "/home/u/", then "/home/u/a.txt" and "/home/u/b.txt" with a count of 2; an empty
    // Filename gives no files.
    while (p < rest.size()) {
        rest = rest.mid(p);
        p = (rest + separator).indexOf(separator) + 1;
        ++mSelectedFileCount;
        files.append(folder + rest.left(p - 1));
    }
    mSelectedFiles = files;
}

bool CDialog::ShowOpen(const CDialogTarget& target) {
    Cancelled = false;
    // Default filters are added only when a target is given and no filter is set.
    if (target.given() && mFilter.isEmpty())
        AddDefaultFilters(target);
    mDialogKind = kOpenDialog;
    if (!ShowFileDialog()) {
        Cancelled = true;
        return false;
    }
    // A single selection is loaded into the target at once; a multiple selection is only split,
    // and nothing is loaded.
    if (!(Flags & OFN_ALLOWMULTISELECT)) {
        mSelectedFileCount = 1;
        mSelectedFiles = QStringList{Filename};
        if (target.given())
            LoadInto(target);
        return true;
    }
    splitSelection();
    return true;
}

bool CDialog::ShowSave(const CDialogTarget& target) {
    Cancelled = false;
    if (target.given() && mFilter.isEmpty())
        AddDefaultFilters(target);
    // A save dialog never shows the read-only box, and the flag stays set after this call.
    Flags |= OFN_HIDEREADONLY;
    mDialogKind = kSaveDialog;
    if (!ShowFileDialog())
        return false;
    mSelectedFileCount = 1;
    mSelectedFiles = QStringList{Filename};
    if (target.given())
        SaveFrom(target);
    return true;
}

void CDialog::SaveFrom(const CDialogTarget& target) {
    // Saving is skipped unless the last run was a save dialog with exactly one file.
    if (mDialogKind != kSaveDialog || mSelectedFileCount != 1)
        return;
    // Checked in the same order as AddDefaultFilters, so a QTextEdit always takes this branch and
    // a QComboBox the ListIndex one.
    if (GetTargetProperty(target, {QStringLiteral("TextRTF")})) {
        // Our rich text boxes keep their contents as HTML.
        writeWhole(Filename, qobject_cast<QTextEdit*>(target.control)->toHtml());
    } else if (GetTargetProperty(target, {QStringLiteral("Picture")})) {
        const QPixmap picture = qobject_cast<QLabel*>(target.control)->pixmap();
        // The format that the name's extension gives, or a bitmap for a name without one.
        const QString suffix = QFileInfo(Filename).suffix().toLower();
        QBuffer image;
        image.open(QIODevice::WriteOnly);
        // The image is encoded in memory first, so a failing encoder throws before the file is
        // touched.
        if (!picture.save(&image, suffix.isEmpty() ? "BMP" : suffix.toLatin1().constData()))
            throw fileError(75, QStringLiteral("Path/File access error"));
        writeWhole(Filename, image.data());
    } else if (GetTargetProperty(target, {QStringLiteral("ListIndex")})) {
        QStringList lines;
        if (auto* list = qobject_cast<QListWidget*>(target.control)) {
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(target.control)) {
            for (int i = 0; i < combo->count(); ++i)
                lines << combo->itemText(i);
        }
        QString text;
        for (const QString& line : lines)
            text += line + QStringLiteral("\r\n");
        writeWhole(Filename, text);
    } else if (GetTargetProperty(target, {QStringLiteral("Text")})) {
        QString text;
        // Only a QLineEdit or QPlainTextEdit can reach this branch, since the other Text controls
        // matched earlier.
        if (auto* box = qobject_cast<QLineEdit*>(target.control))
            text = box->text();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(target.control))
            text = plain->toPlainText();
        writeWhole(Filename, text);
    } else if (target.text) {
        writeWhole(Filename, *target.text);
    }
}

void CDialog::LoadInto(const CDialogTarget& target) {
    if (mDialogKind != kOpenDialog || mSelectedFileCount != 1)
        return;
    if (GetTargetProperty(target, {QStringLiteral("TextRTF")})) {
        const QString text = readWhole(Filename);
        auto* box = qobject_cast<QTextEdit*>(target.control);
        // A file that looks like markup is read as HTML, anything else as plain text.
        if (Qt::mightBeRichText(text))
            box->setHtml(text);
        else
            box->setPlainText(text);
    } else if (GetTargetProperty(target, {QStringLiteral("Picture")})) {
        // Existence is tested first so a missing file gives 53 and only an unloadable one 481.
        if (!QFile::exists(Filename))
            throw fileError(53, QStringLiteral("File not found"));
        QPixmap picture;
        if (!picture.load(Filename))
            throw fileError(481, QStringLiteral("Invalid picture"));
        qobject_cast<QLabel*>(target.control)->setPixmap(picture);
    } else if (GetTargetProperty(target, {QStringLiteral("ListIndex")})) {
        QString text = readWhole(Filename);
        // CRLF and LF line ends both split into items; the empty last item from a final line end
        // is dropped, so a file SaveFrom wrote reads back as the same items.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (auto* list = qobject_cast<QListWidget*>(target.control)) {
            list->clear();
            list->addItems(lines);
            if (list->count() > 0)
                list->setCurrentRow(0);
        } else if (auto* combo = qobject_cast<QComboBox*>(target.control)) {
            combo->clear();
            combo->addItems(lines);
            if (combo->count() > 0)
                combo->setCurrentIndex(0);
        }
    } else if (GetTargetProperty(target, {QStringLiteral("Text")})) {
        const QString text = readWhole(Filename);
        if (auto* box = qobject_cast<QLineEdit*>(target.control))
            box->setText(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(target.control))
            plain->setPlainText(text);
    } else if (target.text) {
        *target.text = readWhole(Filename);
    }
}
