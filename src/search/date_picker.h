#pragma once

#include <QDateEdit>

// The search window's date picker: the locale's short date with a two-digit day and month and
// the whole year, a calendar to drop down, and a date typed whole is taken as typed. A field
// typed to its end passes on to the next, so the separator the user types after it is already
// behind the cursor and is passed over rather than skipping the next field as well. A click in
// a field selects it, so that what is typed next replaces it.
class DatePicker : public QDateEdit {
    Q_OBJECT

public:
    DatePicker(const QDate& date, QWidget* parent);

    // The display format for a locale: its short date, fields widened to the digits typed.
    static QString DisplayFormat(const QLocale& locale);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mFieldCompleted = false;
};
