#include "search/date_picker.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A run of one field letter, widened where the field would take fewer digits than it shows:
// with a one-digit day a typed "01" is not taken as the first.
QString widened(QChar letter, qsizetype length) {
    if ((letter == u'd' || letter == u'M') && length == 1)
        length = 2;
    else if (letter == u'y' && length < 4)
        length = 4;
    return QString(length, letter);
}

bool isSeparator(const QKeyEvent* event) {
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint() && !text.at(0).isLetterOrNumber();
}

} // namespace

DatePicker::DatePicker(const QDate& date, QWidget* parent)
    : QDateEdit(date, parent) {
    setDisplayFormat(DisplayFormat(locale()));
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

QString DatePicker::DisplayFormat(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString result;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text is shown as it is, quotes included.
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            result += format.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        result += (c == u'd' || c == u'M' || c == u'y') ? widened(c, run) : QString(run, c);
        i += run;
    }
    return result;
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    if (mFieldCompleted && isSeparator(event)) {
        mFieldCompleted = false;
        event->accept();
        return;
    }
    const int field = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    const QString text = event->text();
    mFieldCompleted =
        text.size() == 1 && text.at(0).isLetterOrNumber() && currentSectionIndex() != field;
}

void DatePicker::focusInEvent(QFocusEvent* event) {
    mFieldCompleted = false;
    QDateEdit::focusInEvent(event);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    // The text field places the cursor only after this filter has seen the click, so the field
    // under the cursor is selected once the click is through. Digits typed at a cursor inside a
    // field would otherwise be refused as too many for it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!lineEdit()->hasSelectedText()) {
                    mFieldCompleted = false;
                    setSelectedSection(currentSection());
                }
            },
            Qt::QueuedConnection);
    return QDateEdit::eventFilter(watched, event);
}
