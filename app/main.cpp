#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/msgbox.h"
#include "record_store/database_access.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    DBEngine().SystemDB = WorkgroupFilePath();
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        const std::unique_ptr<Recordset> rows = db->OpenRecordset(
            QStringLiteral("SELECT count(*) AS Rows FROM records"), dbOpenSnapshot);
        MsgBox(QStringLiteral("The catalogue holds %1 rows.")
                   .arg(rows->Fields(QStringLiteral("Rows")).toInt()),
               vbInformation);
    } catch (const RuntimeError& error) {
        MsgBox(QString::number(error.number) + QStringLiteral(": ") + error.description,
               vbCritical);
        return 1;
    }
    return 0;
}
