#pragma once

#include <QString>
#include <QTextBoundaryFinder>

// A message's text as the user reads it: no-break spaces as spaces, invisible joiners left out.
inline QString AsRead(const QString& shown) {
    return QString(shown).replace(QChar(0x00A0), QLatin1Char(' ')).remove(QChar(0x2060));
}

// Whether a line of the message can break inside the part that starts at `from` and runs to the
// end of its line.
inline bool BreaksWithinLine(const QString& shown, qsizetype from) {
    qsizetype end = shown.indexOf(QLatin1Char('\r'), from);
    if (end < 0)
        end = shown.size();
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, shown);
    lines.setPosition(from);
    const qsizetype next = lines.toNextBoundary();
    return next >= 0 && next < end;
}
