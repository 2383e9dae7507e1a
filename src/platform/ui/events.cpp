/*
 * Runs pending events other than user input, and returns a fixed date in place of today while one
 * is set.
 */
#include "platform/ui/events.h"

#include <QCoreApplication>
#include <QEventLoop>

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

QDate& fixedToday() {
    // This is default-constructed and so invalid, so the real clock applies until setToday stores
    // a valid date.
    static QDate date;
    return date;
}

} // namespace

namespace Clock {

QDate today() {
    return fixedToday().isValid() ? fixedToday() : QDate::currentDate();
}

void setToday(const QDate& date) {
    fixedToday() = date;
}

} // namespace Clock
