#pragma once
// "Flow Rates vs. Time": open a cell-by-cell budget or zeta file, tick the
// budget terms (data sets) and list the cells, and plot each term's value in
// each cell against time; the plotted data can be exported as text.

#include <QString>
#include <QStringList>
#include <memory>

#include "cellbudgets/CellFlowCharting.h"
#include "cellbudgets/core/CellFlowReading.h"
#include "chart/ChartModel.h"
#include "chart/CompareRuns.h"
#include "common/FileAccess.h"
#include "ui/MyForm.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QAction;

namespace quillon {

class ChartView;
class ChartCommands;
class FollowFileCommand;
class TCheckListBox;
class TLumoDataGrid4;

class TfrmCellFlows : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmCellFlows(QWidget* parent = nullptr);
    ~TfrmCellFlows() override;
    QString BatchName() const override { return QStringLiteral("cellflows"); }

    // Controls, by the names the program gives them.
    QPushButton* btnOpenFile;
    QPushButton* btnUpdatePlot;
    QPushButton* btnPlotAll;
    QPushButton* btnPlotNone;
    TCheckListBox* clbDataSets;
    TLumoDataGrid4* dgCells;
    QSpinBox* seCells;
    QComboBox* comboModelChoice;
    QProgressBar* pbFileProgress;
    QLabel* lblCounts;
    QAction* miOpenFile;
    QAction* miUpdatePlot;
    QAction* miExportData;

    // The view owns the chart, so that nothing the view holds outlives it.
    ChartView* chartView;
    ChartModel& chartFlow;

    // Handlers.
    void btnOpenFileClick();
    void OpenFile(const QString& fileName);
    void btnUpdatePlotClick();
    void miExportDataClick();
    void btnPlotAllClick();
    void btnPlotNoneClick();
    void seCellsChange();
    void ApplyVisibility();

    const std::vector<TCellFlowDataSet>& DataSets() const { return m_scan.DataSets; }
    const TCellFlowScan& LastScan() const { return m_scan; }
    CellFlowChartRequest CurrentRequest() const;
    // "Follow File" (CellFlowFollow.cpp).
    FollowFileCommand& FollowFile() const { return *m_follow; }

private:
    void BuildControls();
    void RegisterBatchControls();
    void SetScanned(bool scanned);
    TCellBudgetFormat Format() const;
    void ShowMessage(const TCellFlowMessage& message);
    void SetProgress(int value);

    QString m_fileName;
    TCellFlowScan m_scan;
    // Files compared with the one shown, read for the same cells and data sets.
    std::unique_ptr<CompareFiles> m_compare;
    std::vector<ComparedSeries> ComparedRunOf(const QString& fileName);
    static std::vector<TCellFlowCell> CellsToRead(const CellFlowChartRequest& request, std::vector<std::size_t>& rowOf,
                                                  QStringList& refused);
    static TCellFlowRead ByRequestRow(const TCellFlowRead& read, const std::vector<std::size_t>& rowOf,
                                      std::size_t rows);
    void BuildFollow();
    QString FollowRefusal() const;
    long long FollowResume();
    long long FollowRestart();
    long long FollowStep();
    // Lists the data sets found since `from` (a restart's list keeps the
    // check marks of the names it had).
    void ListDataSets(std::size_t from);
    void ShowCounts();
    // What the chart shows of the last read: the request it was made for,
    // the cells read (and their rows of the request), the points per cell
    // read, and whether that read took the whole file as scanned.
    CellFlowChartRequest m_plotRequest;
    std::vector<TCellFlowCell> m_readCells;
    std::vector<std::size_t> m_readRowOf;
    TCellFlowRead m_read;
    bool m_readWhole = false;
    TFileGlance m_readGlance;  // the file as the read found it
    QStringList m_followChecked;
    FollowFileCommand* m_follow = nullptr;
    std::unique_ptr<TCellFlowFollower> m_flowFollower;
    ChartCommands* m_commands = nullptr;
    bool m_gridChanging = false;
    qint64 m_lastEvents = 0;
};

}  // namespace quillon
