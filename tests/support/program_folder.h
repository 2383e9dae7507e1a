#pragma once

#include "record_store/node_record.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

// A temporary program folder with fresh data, workgroup and configuration files, made by the
// installer's own code, installed as App::Path() and the engine's workgroup for its lifetime.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();

    QString path() const { return mDir.path(); }
    QString dataFile() const;
    QString workgroupFile() const;

    // Adds a row given by its path "Owner/Cabinet/Hanging/Folder/Document" (display names,
    // stored encoded); further columns may be given by name.
    void addRow(const QString& path, const QVariantMap& columns = {});
    // Adds the row of every level of each path, as the program would have.
    void addTree(const QStringList& paths);

    // The stored paths ("A/B/C") of all rows, or of the rows that meet an SQL condition, in
    // Counter order.
    QStringList rows(const QString& condition = QString()) const;
    // Runs a statement on the data file outside the program.
    void sql(const QString& statement, const QVariantList& params = {}) const;
    QVariant value(const QString& query, const QVariantList& params = {}) const;

private:
    QTemporaryDir mDir;
};
