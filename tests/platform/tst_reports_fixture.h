#pragma once

#include "platform/app/runtime_error.h"
#include "platform/engine/recordset.h"
#include "platform/reports/report.h"

#include <QTest>
#include <functional>
#include <memory>

// The installed template of that name, opened by the engine.
inline std::unique_ptr<Report> openTemplate(const QString& name) {
    return ReportApplication().OpenReport(QStringLiteral(TESSALEAF_REPORT_SOURCE "/") + name);
}

// A snapshot of the given rows, as the database engine hands it over.
inline std::unique_ptr<Recordset> snapshot(const QStringList& columns,
                                           const QList<QVariantList>& rows) {
    return std::make_unique<Recordset>(ResultRows{columns, rows}, dbOpenSnapshot, nullptr,
                                       QStringLiteral("records"));
}

// The columns of the index reports' SELECT.
inline const QStringList kReportColumns{
    QStringLiteral("Folder_Owner"),   QStringLiteral("File_Cabinet"),
    QStringLiteral("Hanging_Folder"), QStringLiteral("File_Folder"),
    QStringLiteral("Document"),       QStringLiteral("Comments")};

// Rows of a File Cabinet Index Report in which the same hanging folder and file folder names
// stand in two cabinets: "2024" and "Bank" of the cabinet Taxes belong to a new group.
inline QList<QVariantList> groupRows() {
    return {{"Ann", "Home", "2024", "Bank", "Statement", QVariant()},
            {"Ann", "Home", "2024", "Bank", "Receipt", QVariant()},
            {"Ann", "Taxes", "2024", "Bank", "Return", QVariant()},
            {"Ann", "Taxes", "2025", "Bank", "Notice", QVariant()}};
}

// The columns of the document labels' SELECT.
inline const QStringList kDocumentLabelColumns{
    QStringLiteral("Document"), QStringLiteral("File_Folder"), QStringLiteral("Hanging_Folder"),
    QStringLiteral("File_Cabinet")};

// The number of the RuntimeError the action raises, 0 for none.
inline int errorNumberOf(const std::function<void()>& action, QString* description = nullptr) {
    try {
        action();
    } catch (const RuntimeError& error) {
        if (description)
            *description = error.description;
        return error.number;
    }
    return 0;
}
