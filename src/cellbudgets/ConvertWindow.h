#pragma once
// "Convert Flows or Zeta Files": choose cell-by-cell budget or zeta files,
// tick the budget terms to export and the extension of each output, and
// convert every cell (formatted arrays) or a few chosen cells (a table over
// time). Also runs unattended for the "-convert" command line.

#include <QStringList>

#include "cellbudgets/core/FlowConverter.h"
#include "ui/MyForm.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace quillon {

class TLumoDataGrid4;
class TRadioGroup;

// What "Done" says after a conversion: the files written and their folder
// (each file's whole path when they went to several folders), or that none was.
QString ConvertDoneText(const std::vector<std::string>& written);

class TfrmConvertFlows : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmConvertFlows(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("convert"); }

    // Unattended conversion of the given budget or zeta files ("-convert"):
    // no message box waits, the files that exist are scanned and every term
    // converted. Returns false when an error was reported.
    bool RunUnattended(const QStringList& fileNames);
    QStringList UnattendedFiles() const { return m_unattendedFiles; }

    // Controls, by the names the program gives them.
    QLineEdit* feFlowFile;  // shows the chosen files
    QPushButton* btnBrowse;
    TLumoDataGrid4* rdgExportFiles;
    QPushButton* btnSelectAll;  // every term ticked
    QPushButton* btnSelectNone;
    TRadioGroup* rgCellsToExport;
    QSpinBox* spinCellCount;
    TLumoDataGrid4* rdgCellsToExport;
    QPushButton* btnConvert;
    QProgressBar* pbProgress;

    // Handlers.
    void btnBrowseClick();  // the multi-selection open dialog of feFlowFile
    void SetFiles(const QStringList& files);
    void feFlowFileChange();  // the term scan
    void btnConvertClick();
    void SelectAllTerms(bool checked);
    void rgCellsToExportClick();
    void spinCellCountChange();

    QStringList Files() const { return m_files; }
    const TTermScan& Scan() const { return m_scan; }
    bool BatchFlag() const { return m_batch; }
    // The grid rule: the extension cell of a checked row is red when blank
    // or when a checked row above has the same extension (any case).
    bool ExtensionIsRed(int row) const;
    // Outputs written by the last conversion.
    const std::vector<std::string>& Written() const { return m_written; }

private:
    void BuildControls();
    void RegisterBatchControls();
    // The export grid after a term scan: a row per term of any file.
    void FillTermGrid();
    TConvertRequest CurrentRequest() const;
    void ShowProgress(std::int64_t position, std::int64_t maximum);

    QStringList m_files;
    QStringList m_unattendedFiles;
    TTermScan m_scan;
    std::vector<std::string> m_written;
    bool m_batch = false;
    qint64 m_lastEvents = 0;
};

}  // namespace quillon
