#pragma once

#include <QDate>

// Lets pending paint and timer events run without running queued user input, so a click
// queued during a command cannot re-enter it.
void DoEvents();

// Today's date; tests fix it.
namespace Clock {
QDate today();
void setToday(const QDate& date); // an invalid date returns to the real clock
} // namespace Clock
