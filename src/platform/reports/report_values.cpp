/*
 * Turns a report's data rows into shown text. value looks a name up among the data fields first
 * and then among the formula values, fill puts those values into a line's placeholders, and
 * LeftOutValues decides which values of a table row a column that does not repeat leaves blank.
 */
#include "platform/reports/report_values.h"

#include <QRegularExpression>

QString ReportValues::value(int row, const QString& name) const {
    const int column = mData.fieldIndex(name);
    if (column < 0)
        return mFormulaValues.value(name);
    if (row < 0 || row >= mData.rows.size())
        return QString();
    return mFormatter(mData.fields.at(column), mData.rows.at(row).value(column));
}

QString ReportValues::fill(const QString& line, int row) const {
    // Braces with no brace inside them, so in "{{A}}" only "{A}" is a placeholder.
    static const QRegularExpression placeholder(QStringLiteral("\\{([^{}]*)\\}"));
    QString result;
    qsizetype from = 0;
    bool anyPlaceholder = false;
    bool anyFilled = false;
    auto matches = placeholder.globalMatch(line);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString text = value(row, match.captured(1));
        anyPlaceholder = true;
        anyFilled = anyFilled || !text.isEmpty();
        result += line.mid(from, match.capturedStart() - from) + text;
        from = match.capturedEnd();
    }
    // For example, "Tel: {Phone}" with an empty Phone gives an empty line, while a line without
    // placeholders comes back unchanged.
    if (anyPlaceholder && !anyFilled)
        return QString();
    return result + line.mid(from);
}

QList<bool> LeftOutValues(const QList<ReportColumn>& columns, const QStringList& values,
                          const QStringList& previous) {
    QList<bool> leftOut;
    bool sameGroup = true; // every column so far that does not repeat holds the same value
    for (int c = 0; c < values.size(); ++c) {
        // Columns past the end of the column list count as repeating.
        const bool repeat = c >= columns.size() || columns.at(c).repeat;
        if (!repeat)
            sameGroup = sameGroup && c < previous.size() && previous.at(c) == values.at(c);
        leftOut << (!repeat && sameGroup);
    }
    return leftOut;
}
