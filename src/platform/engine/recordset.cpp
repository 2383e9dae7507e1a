/*
 * Holds a query's rows with a current position, and writes edits of the current row back to its
 * table by that row's Counter. A record set opened on whole rows moves by index. One opened on a
 * cursor keeps only the latest row, which each MoveNext overwrites and the end clears. Edit,
 * SetField and Update must come in that order: set values are held aside, shown by Fields, and
 * written by one cached UPDATE per set of columns.
 */
#include "platform/engine/recordset.h"

#include "platform/engine/errors.h"
#include "platform/engine/sqlite_statement.h"

#include <algorithm>

Recordset::Recordset(ResultRows rows, int type, std::shared_ptr<Connection> connection,
                     QString table)
    : mRows(std::move(rows))
    , mType(type)
    , mConnection(std::move(connection))
    , mTable(std::move(table)) {}

Recordset::Recordset(std::unique_ptr<RowCursor> cursor, std::shared_ptr<Connection> connection,
                     QString table)
    : mRows{cursor->columns(), {}}
    , mType(dbOpenForwardOnly)
    , mConnection(std::move(connection))
    , mCursor(std::move(cursor))
    , mTable(std::move(table)) {
    // Reading the first row at once makes the fields and Eof right before any move; an empty
    // result is at Eof from the start.
    QVariantList first;
    if (mCursor->next(first)) {
        mRows.rows.append(std::move(first));
        mRead = 1;
    }
}

namespace {

[[noreturn]] void raiseNotSupported() {
    throw RuntimeError(3251, QStringLiteral("Operation is not supported for this type of object."));
}

} // namespace

void Recordset::requireCurrent() const {
    if (mPosition < 0 || mPosition >= mRows.rows.size())
        EngineErrors::raise(errNoCurrentRecord);
}

void Recordset::MoveFirst() {
    // A cursor cannot go back, so MoveFirst is allowed only while the first row read is still
    // current.
    if (mCursor && mRead > 1)
        raiseNotSupported();
    if (mRows.rows.isEmpty())
        EngineErrors::raise(errNoCurrentRecord);
    mPosition = 0;
}

void Recordset::MoveLast() {
    if (mCursor)
        raiseNotSupported();
    if (mRows.rows.isEmpty())
        EngineErrors::raise(errNoCurrentRecord);
    mPosition = mRows.rows.size() - 1;
}

void Recordset::MoveNext() {
    requireCurrent();
    mEditing = false;
    clearPending();
    if (!mCursor) {
        ++mPosition;
        return;
    }
    // The next row is read in place into the only row held. At the end the rows are emptied, which
    // makes Eof true while mRead keeps the count.
    if (mCursor->next(mRows.rows.first()))
        ++mRead;
    else
        mRows.rows.clear();
}

int Recordset::columnIndex(const QString& name) const {
    for (int i = 0; i < mRows.columns.size(); ++i) {
        if (mRows.columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    EngineErrors::raise(errItemNotFound);
}

int Recordset::counterIndex() {
    if (mCounterIndex < 0)
        mCounterIndex = columnIndex(QStringLiteral("Counter"));
    return mCounterIndex;
}

QVariant Recordset::Fields(const QString& name) const {
    return Fields(columnIndex(name));
}

QVariant Recordset::Fields(int index) const {
    if (index < 0 || index >= mRows.columns.size())
        EngineErrors::raise(errItemNotFound);
    requireCurrent();
    // Values set since Edit shadow the row's own, so a read before Update sees them.
    const qsizetype pending = mPendingColumns.indexOf(index);
    if (pending >= 0)
        return mPendingValues.at(pending);
    return mRows.rows.at(mPosition).at(index);
}

void Recordset::Edit() {
    if (mType == dbOpenSnapshot || !mConnection || mTable.isEmpty())
        EngineErrors::raise(errReadOnly);
    // Called only for its check: a query without a Counter column fails here, before the edit
    // begins.
    counterIndex();
    requireCurrent();
    mEditing = true;
    clearPending();
}

void Recordset::SetField(const QString& name, const QVariant& value) {
    if (!mEditing)
        EngineErrors::raise(errUpdateWithoutEdit);
    SetField(columnIndex(name), value);
}

void Recordset::SetField(int index, const QVariant& value) {
    if (!mEditing)
        EngineErrors::raise(errUpdateWithoutEdit);
    if (index < 0 || index >= mRows.columns.size())
        EngineErrors::raise(errItemNotFound);
    // The columns stay sorted and unique, and a repeated set replaces the value. For example,
    // setting 3, then 1, then 3 leaves [1, 3], so the same columns set in any order share one
    // cached statement.
    const auto found = std::lower_bound(mPendingColumns.cbegin(), mPendingColumns.cend(), index);
    const qsizetype place = found - mPendingColumns.cbegin();
    if (found != mPendingColumns.cend() && *found == index) {
        mPendingValues[place] = value;
        return;
    }
    mPendingColumns.insert(place, index);
    mPendingValues.insert(place, value);
}

// Kept lists keep their room: a walk over a whole table sets the same columns on every row.
void Recordset::clearPending() {
    mPendingColumns.clear();
    mPendingValues.clear();
}

// "UPDATE <table> SET <column> = ?, ... WHERE Counter = ?" for the columns given, made once
// for each set of columns: a walk over a whole table saves every row with one of a few sets.
const QString& Recordset::updateStatement(const QList<int>& columns) {
    auto found = mUpdateStatements.constFind(columns);
    if (found != mUpdateStatements.cend())
        return *found;
    QStringList assignments;
    for (const int column : columns)
        assignments.append(quotedName(mRows.columns.at(column)) + QLatin1String(" = ?"));
    return *mUpdateStatements.insert(
        columns, QStringLiteral("UPDATE %1 SET %2 WHERE Counter = ?")
                     .arg(quotedName(mTable), assignments.join(QLatin1String(", "))));
}

void Recordset::Update() {
    if (!mEditing)
        EngineErrors::raise(errUpdateWithoutEdit);
    if (!mPendingColumns.isEmpty()) {
        // The values are bound in the columns' order, the row's Counter last.
        mPendingValues.append(Fields(counterIndex()));
        try {
            mConnection->execute(updateStatement(mPendingColumns), mPendingValues);
        } catch (...) {
            // The Counter is taken off on failure too, so the values stay beside their columns and
            // the edit remains open for another Update.
            mPendingValues.removeLast();
            throw;
        }
        mPendingValues.removeLast();
        // The held row takes the saved values, so Fields still shows them once the pending ones
        // are cleared.
        QVariantList& row = mRows.rows[mPosition];
        for (qsizetype i = 0; i < mPendingColumns.size(); ++i)
            row[mPendingColumns.at(i)] = mPendingValues.at(i);
    }
    mEditing = false;
    clearPending();
}

void Recordset::Close() {
    // Dropping the cursor lets go of the file's read lock. With no rows and no connection left,
    // later moves raise errNoCurrentRecord and Edit raises errReadOnly.
    mCursor.reset();
    mRows = {};
    mConnection.reset();
    mEditing = false;
    clearPending();
}
