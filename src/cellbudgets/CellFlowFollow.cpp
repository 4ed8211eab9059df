// The cell-flow window's "Follow File": the records a model appends to a
// cell-by-cell budget or zeta file (AQUILEX-2000 and later) are read as they
// come, their terms added to the data sets and their values at the cells of
// the last plot added to the chart.
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

#include "cellbudgets/CellFlowWindow.h"
#include "chart/ChartCommands.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "widgets/CheckListBox.h"

namespace quillon {

void TfrmCellFlows::BuildFollow()
{
    FollowHooks hooks;
    hooks.fileName = [this] { return m_scan.Ok ? m_fileName : QString(); };
    hooks.refusal = [this] { return FollowRefusal(); };
    hooks.resume = [this] { return FollowResume(); };
    hooks.restart = [this] { return FollowRestart(); };
    hooks.step = [this] { return FollowStep(); };
    m_follow = new FollowFileCommand(this, hooks);
    m_fileMenu->insertAction(m_exitAction, m_follow->action());
    m_commands->toolBar()->insertAction(m_commands->windowTools(), m_follow->action());
}

QString TfrmCellFlows::FollowRefusal() const
{
    if (Format() == TCellBudgetFormat::New) return {};
    return QStringLiteral(
        "Following is offered for the files of AQUILEX-2000 (Version 1.2 or later); choose that model and open the "
        "file to follow it.");
}

long long TfrmCellFlows::FollowResume()
{
    // The chart must show a read of every record scanned, and the file must
    // still be the one read, only longer.
    if (!m_readWhole || !OnlyGrew(m_readGlance, LookAtFollowedFile(m_fileName))) return -1;
    m_flowFollower = std::make_unique<TCellFlowFollower>(m_fileName.toStdString(), m_scan.DoublePrecision, m_readCells,
                                                         m_read.Place);
    return m_read.Place.Records;
}

long long TfrmCellFlows::FollowRestart()
{
    // The cells of the grid now; the data sets as the file lists them again,
    // those checked before checked again.
    const CellFlowChartRequest request = CurrentRequest();
    m_followChecked.clear();
    for (std::size_t i = 0; i < request.checked.size(); ++i)
        if (request.checked[i]) m_followChecked << request.dataSets[static_cast<int>(i)];
    QStringList refused;
    m_readRowOf.clear();
    m_readCells = CellsToRead(request, m_readRowOf, refused);
    m_plotRequest = request;
    m_read = TCellFlowRead{};
    m_readWhole = false;
    clbDataSets->Clear();
    m_scan.DataSets.clear();
    TCellFlowPlace start;
    start.ColCount = m_scan.ColCount;
    start.RowCount = m_scan.RowCount;
    start.LayerCount = m_scan.LayerCount;
    m_flowFollower =
        std::make_unique<TCellFlowFollower>(m_fileName.toStdString(), m_scan.DoublePrecision, m_readCells, start);
    chartFlow.removeAllSeries();
    return FollowStep();
}

void TfrmCellFlows::ListDataSets(std::size_t from)
{
    for (std::size_t i = from; i < m_scan.DataSets.size(); ++i) {
        const QString name = QString::fromStdString(m_scan.DataSets[i].Name);
        clbDataSets->AddItem(name, m_followChecked.contains(name));
    }
    QStringList names;
    for (int i = 0; i < clbDataSets->Count(); ++i) names << clbDataSets->Items(i);
    chartFlow.clearTitle();
    chartFlow.addTitle(CellFlowChartTitle(names, QFileInfo(m_fileName).fileName()));
}

long long TfrmCellFlows::FollowStep()
{
    if (!m_flowFollower) return 0;
    const std::size_t listed = m_scan.DataSets.size();
    const std::size_t added = m_flowFollower->ReadAppended(m_scan, m_read);
    if (m_scan.DataSets.size() > listed) ListDataSets(listed);
    if (added == 0) return 0;
    ShowCounts();
    // The cells of the last plot; the data sets and their check marks as listed now.
    CellFlowChartRequest request = m_plotRequest;
    const CellFlowChartRequest now = CurrentRequest();
    request.dataSets = now.dataSets;
    request.checked = now.checked;
    BuildCellFlowChart(chartFlow, request, ByRequestRow(m_read, m_readRowOf, request.cells.size()));
    m_plotRequest = request;
    ApplyVisibility();
    return static_cast<long long>(added);
}

}  // namespace quillon
