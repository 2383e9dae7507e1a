#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QObject;
class QWidget;

// What AddDefaultFilters, SaveFrom and LoadInto act on: a control (QTextEdit: a rich text
// box; QLabel: a picture; QListWidget or QComboBox: a list; QLineEdit or QPlainTextEdit: a
// text box) or a plain text value.
struct CDialogTarget {
    CDialogTarget() = default;
    CDialogTarget(QObject* control)
        : control(control) {}
    CDialogTarget(QString* text)
        : text(text) {}
    bool given() const { return control || text; }

    QObject* control = nullptr;
    QString* text = nullptr;
};

// The file dialog class: members that mirror a dialog control's settings around
// the desktop's Open and Save dialogs.
class CDialog {
public:
    CDialog();

    // Plain members, in the Part's order.
    bool CancelError = false;
    bool Cancelled = false;
    std::int32_t Flags = 0;
    QString Tag;
    QString HelpFile;
    std::int32_t HelpCommand = 0;
    std::int32_t HelpContext = 0;
    QString HelpKey;
    QString DialogTitle;
    QString Filename;
    QString FileTitle;
    QString InitDir;
    std::int16_t FilterIndex = 1;
    QString DefaultExt;
    std::int16_t MaxFileSize = 256;
    QString CustomFilter;
    QString CustomFilterFilespec;
    std::int16_t Error = 0;

    // 1 runs ShowOpen, 2 runs ShowSave (no target, result dropped); other values do nothing.
    void setAction(std::int16_t action);
    std::int16_t MultiSelect() const;
    void setMultiSelect(std::int16_t value);
    QString Filter() const;
    void setFilter(const QString& filter);
    void AddFilter(const QString& description, const QString& pattern, bool isDefault = false);
    std::int16_t FileReadOnly() const;
    void setFileReadOnly(std::int16_t value);
    std::int16_t FileMustExist() const;
    void setFileMustExist(std::int16_t value);
    bool FileMustBeWritable() const;
    void setFileMustBeWriteable(bool value);
    void AddDefaultFilters(const CDialogTarget& target);
    std::int16_t SelectedFileCount() const;
    QString SelectedFile(std::int16_t index) const;
    bool ShowOpen(const CDialogTarget& target = {});
    bool ShowSave(const CDialogTarget& target = {});
    // Write the target's contents to the chosen file, or load the file into it. Failures
    // reach the caller as RuntimeError.
    void SaveFrom(const CDialogTarget& target);
    void LoadInto(const CDialogTarget& target);
    void setlHwnd(QWidget* owner);
    QWidget* lHwnd() const;

private:
    bool ShowFileDialog();
    void splitSelection();
    static bool GetTargetProperty(const CDialogTarget& target, const QStringList& names);

    std::int16_t mDialogKind = 0;
    QWidget* mOwnerWindow = nullptr;
    std::int16_t mSelectedFileCount = 0;
    QStringList mSelectedFiles; // numbered from 1: entry i is mSelectedFiles[i - 1]
    QString mFilter;
    QChar mMultiSelectSeparator = QLatin1Char(' ');
    bool mRestartFilter = false;
};
