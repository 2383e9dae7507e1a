// Wiring of the commands that open a linked file, the preferences and maintenance items, and
// the Help menu.
#include "explorer/frmDatabaseExplorer.h"

#include <QAction>

void frmDatabaseExplorer::connectOtherCommands() {
    connect(mnuOpen, &QAction::triggered, this, &frmDatabaseExplorer::mnuOpen_Click);
    connect(mnuPopupOpen, &QAction::triggered, this, &frmDatabaseExplorer::mnuPopupOpen_Click);

    // A checkable item has toggled its mark by the time it reports the click: the handler
    // stores the state it reports.
    connect(mnuAddMoreData, &QAction::triggered, this, &frmDatabaseExplorer::mnuAddMoreData_Click);
    connect(mnuPlayKAVROSound, &QAction::triggered, this,
            &frmDatabaseExplorer::mnuPlayKAVROSound_Click);
    connect(mnuPreserveLookAndFeel, &QAction::triggered, this,
            &frmDatabaseExplorer::mnuPreserveLookAndFeel_Click);

    const QList<QPair<QAction*, void (frmDatabaseExplorer::*)()>> commands{
        {mnuBackupDatabase, &frmDatabaseExplorer::mnuBackupDatabase_Click},
        {mnuCompactDatabase, &frmDatabaseExplorer::mnuCompactDatabase_Click},
        {mnuRepairDatabase, &frmDatabaseExplorer::mnuRepairDatabase_Click},
        {mnuExportDatabase, &frmDatabaseExplorer::mnuExportDatabase_Click},
        {mnuContents, &frmDatabaseExplorer::mnuContents_Click},
        {mnuSearch, &frmDatabaseExplorer::mnuSearch_Click},
        {mnuHowToUseHelp, &frmDatabaseExplorer::mnuHowToUseHelp_Click},
        {mnuLicenseAgreement, &frmDatabaseExplorer::mnuLicenseAgreement_Click},
        {mnuRateThisSoftware, &frmDatabaseExplorer::mnuRateThisSoftware_Click},
        {mnuVisitKAVROZura, &frmDatabaseExplorer::mnuVisitKAVROZura_Click},
        {mnuemailsupport, &frmDatabaseExplorer::mnuemailsupport_Click},
        {mnuAbout, &frmDatabaseExplorer::mnuAbout_Click},
    };
    for (const auto& [item, handler] : commands)
        connect(item, &QAction::triggered, this, handler);
}
