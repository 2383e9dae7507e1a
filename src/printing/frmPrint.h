#pragma once

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <array>
#include <memory>

#include "record_store/marks_and_moves.h"
#include "record_store/node_record.h"

class Database;
class FormulaField;
class FormulaFields;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class Recordset;
class Report;
class ReportApplication;
class ReportDatabase;
class ReportTable;
class ReportTables;
class ReportView;
class ReportWindow;
class UpDown;

// The print window: labels on an Avery sheet or an index report for the level below the node
// in gCurrentNode, the rows to print and the first label's place on a partly used sheet; its
// print run hands the rows to the report engine and opens the engine's preview.
class frmPrint : public QDialog {
    Q_OBJECT

public:
    explicit frmPrint(QWidget* parent = nullptr);
    ~frmPrint() override;

    // Controls.
    QTabWidget* TabStrip1;
    QGroupBox* fraLabels;
    QLabel* Label3;
    QComboBox* cmbType;
    QGroupBox* Frame1;
    QRadioButton* optAll;
    QRadioButton* optSelection;
    QGroupBox* frmLabelOptions;
    QRadioButton* optSingleLabel;
    QRadioButton* optMultipleLabels;
    QLabel* Label1;
    QLineEdit* txtRow;
    UpDown* UpDnRow;
    QLabel* Label2;
    QLineEdit* txtColumn;
    UpDown* UpDnColumn;
    std::array<QLabel*, 2> lblMsg;
    QGroupBox* fraReports;
    QRadioButton* optFileCabinetIndexReport;
    QRadioButton* opHangingFolderIndexReport;
    QRadioButton* optFileFolderIndexReport;
    QRadioButton* optDocumentIndexReport;
    QGroupBox* fraSelection;
    QTreeWidget* ListView1;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QHash<QString, QIcon> imlIcons;
    QHash<QString, QIcon> imlSmallIcons;

    // Members.
    QString mConnect;
    qint32 mLastWidth = 0;
    qint32 mLastHeight = 0;
    qint16 mDesktopWidth = 0;
    qint16 mDesktopHeight = 0;
    qint16 mTwipsPerPixelX = 0;
    qint16 mTwipsPerPixelY = 0;
    qint16 mDisplayWidth = 0;
    qint16 mDisplayHeight = 0;

    // What the print run leaves open until the next run or the closing of the window.
    std::unique_ptr<Database> mDatabase;
    std::unique_ptr<Recordset> mRecordset;
    QString mSQL;
    QString mMessage;
    QString mReportPath;
    double mTopMargin = 0;
    qint16 mLeftMargin = 0;
    std::unique_ptr<ReportApplication> mReportEngine;
    std::unique_ptr<Report> crystalReport;
    ReportDatabase* mReportDatabase = nullptr;
    ReportTables* mReportTables = nullptr;
    ReportTable* mReportTable = nullptr;
    FormulaFields* mFormulaFields = nullptr;
    FormulaField* mFormulaField = nullptr;
    std::unique_ptr<ReportView> mPreviewView;
    QPointer<ReportWindow> repWindow;
    // The rows the print runs marked: the next run and the closing of the window clear the
    // marks they set, and no other, so that a cut waiting for its paste and another program's
    // marks stay.
    RowMarks mMarkedRows;

    // Load and level defaults.
    void Form_Load();
    void SetPrintOptionsForLevel(const NodeRecord& node);
    void FillRecordList(const QString& kind);

    // Options and kinds.
    void cmbType_Click();
    void optAll_Click();
    void optSelection_Click();
    void optSingleLabel_Click();
    void optMultipleLabels_Click();
    void optFileCabinetIndexReport_Click();
    void opHangingFolderIndexReport_Click();
    void optFileFolderIndexReport_Click();
    void optDocumentIndexReport_Click();
    void TabStrip1_Click();
    void cmdHelp_Click();

    // Layout.
    void Form_Resize();

    // The print run and the closing of the window.
    void cmdPrint_Click();
    void cmdCancel_Click();
    void Form_Unload();

    // The preview's Export button.
    void repWindow_ExportButtonClicked(bool& useDefault);

    // The selected print kind, -1 for none.
    int printKind() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void fitKindBox();
    void keepCaptionsWhole();
    void fillKinds();
    void setKind(int kind);
    void select(QRadioButton* option);
    void setPickerRanges(int rows, int columns);
    void resetPickers();
    void ScaleToDisplay();
    void releaseRun();
    void clearMarks();

    bool mUnloading = false;
};
