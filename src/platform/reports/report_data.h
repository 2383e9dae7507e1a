#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// The rows a report reads from its data source, as the source gave them.
struct ReportData {
    QStringList fields;
    QList<QVariantList> rows;

    // The position of a field by name (case-insensitive, like the database's), or -1.
    int fieldIndex(const QString& name) const {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};
