#pragma once

#include "platform/engine/connection.h"

#include <QHash>
#include <memory>

enum RecordsetType : int {
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

// Rows of a query, read whole when it is opened so that no read lock outlives the call.
// A dynaset also edits its rows, one at a time, by their Counter.
// A forward-only record set instead reads one row at a time as it moves on, so that a walk
// over the whole table holds one row in memory; it holds the file's read lock until it is
// closed, and edits its rows as a dynaset does when its query reads one table.
class Recordset {
public:
    Recordset(ResultRows rows, int type, std::shared_ptr<Connection> connection, QString table);
    Recordset(std::unique_ptr<RowCursor> cursor, std::shared_ptr<Connection> connection,
              QString table);

    int Type() const { return mType; }
    // At the end of the rows (the engine's EOF, a name the C library takes).
    bool Eof() const { return mPosition >= mRows.rows.size(); }
    bool BOF() const { return mPosition < 0 || mRows.rows.isEmpty(); }
    // A forward-only record set counts the rows it has read so far.
    int RecordCount() const { return static_cast<int>(mCursor ? mRead : mRows.rows.size()); }

    void MoveFirst();
    void MoveLast();
    void MoveNext();

    // The current row's value of a column (Null as a null QVariant); 3021 without a current row.
    QVariant Fields(const QString& name) const;
    // The same by the column's position in the query, from 0; 3265 outside the columns.
    QVariant Fields(int index) const;
    const QStringList& FieldNames() const { return mRows.columns; }

    void Edit();
    void SetField(const QString& name, const QVariant& value);
    void SetField(int index, const QVariant& value);
    void Update();
    void Close();

private:
    int columnIndex(const QString& name) const;
    int counterIndex();
    const QString& updateStatement(const QList<int>& columns);
    void requireCurrent() const;
    void clearPending();

    ResultRows mRows;
    int mType;
    std::shared_ptr<Connection> mConnection;
    std::unique_ptr<RowCursor> mCursor; // forward-only: mRows holds the current row alone
    qsizetype mRead = 0;
    QString mTable;
    qsizetype mPosition = 0;
    bool mEditing = false;
    // The values set since Edit: the columns in their order, and each one's value beside it.
    QList<int> mPendingColumns;
    QVariantList mPendingValues;
    int mCounterIndex = -1;
    QHash<QList<int>, QString> mUpdateStatements;
};
