#pragma once

#include "platform/engine/connection.h"
#include "tools/make_data_files/data_files.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// The folder of a version-2 installation with its data file folders.mdb: a table Records with
// one row per document path ("Owner/Cabinet/Hanging/Folder/Document"; a shorter path leaves
// the lower names Null). Values are stored as the old program held them, widths unchecked.
class Version2Source {
public:
    Version2Source() { DataFiles::CreateDataFile(file()); }

    QString folder() const { return mDir.path(); }
    QString file() const { return mDir.path() + QStringLiteral("/folders.mdb"); }

    void add(const QString& path, const QVariant& active = QStringLiteral("YES"),
             const QVariant& date = QDate(2003, 5, 6), const QVariant& comments = QString()) {
        QVariantList values;
        const QStringList names = path.split(QLatin1Char('/'));
        for (int i = 0; i < 5; ++i)
            values.append(i < names.size() && !names.at(i).isEmpty() ? QVariant(names.at(i))
                                                                     : QVariant());
        values << active << date << comments;
        Connection db(file(), false);
        db.execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
        db.execute(
            QStringLiteral("INSERT INTO Records (Folder_Owner, File_Cabinet, Hanging_Folder, "
                           "File_Folder, Document, Active_Document, Document_Date, "
                           "Comments) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    }

private:
    QTemporaryDir mDir;
};
