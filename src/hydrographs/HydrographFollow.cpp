// The hydrograph window's "Follow File": heads, drawdowns and concentrations
// (binary or formatted) and the observation utility's output (text or
// binary) are read on as the model writes them.
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>

#include "chart/ChartCommands.h"
#include "hydrographs/HydrographWindow.h"
#include "hydrographs/reading/HydrographExtract.h"
#include "ui/FollowFileCommand.h"
#include "widgets/LumoDataGrid4.h"

namespace quillon {

namespace {

// The lines a point table has before its rows (StartCellSeries).
constexpr std::size_t kPointTableTitleLines = 2;

bool ReadsPointTable(int kind)
{
    return kind == hkHeads || kind == hkConcentrations;
}

}  // namespace

void TfrmExtract::BuildFollow()
{
    FollowHooks hooks;
    hooks.fileName = [this] { return m_fileRead ? m_fileName : QString(); };
    hooks.refusal = [this] { return FollowRefusal(); };
    hooks.restart = [this] { return FollowRestart(); };
    hooks.step = [this] { return FollowStep(); };
    m_follow = new FollowFileCommand(this, hooks);
    m_fileMenu->insertAction(m_exitAction, m_follow->action());
    m_commands->toolBar()->insertAction(m_commands->windowTools(), m_follow->action());
}

QString TfrmExtract::FollowRefusal() const
{
    if (m_readKind == hkHeads || m_readKind == hkConcentrations || m_readKind == hkQx6) return {};
    return QStringLiteral(
        "Following is offered for head, drawdown and concentration files and for the observation "
        "utility's output; read one of those to follow it.");
}

long long TfrmExtract::FollowRestart()
{
    const std::string path = m_fileName.toStdString();
    m_appendReader.reset();
    m_data.Clear();
    m_savedTable.clear();
    RichEdit1->clear();
    ChartHydExtractor.removeAllSeries();
    switch (m_readKind) {
        case hkHeads:
        case hkConcentrations: {
            const std::vector<std::string> titles = CellTitlesOfGrid();
            StartCellSeries(m_data, titles);
            // The read before told binary (filter 4) from formatted.
            const bool formatted = m_filterIndex == 1 || m_filterIndex == 2 || m_filterIndex == 3 || m_filterIndex == 6;
            if (m_readKind == hkHeads && formatted)
                m_appendReader = FormattedHeadsAppendReader(path, CellsOfGrid());
            else
                m_appendReader = BinaryArrayAppendReader(path, CellsOfGrid(), m_readKind == hkConcentrations);
            break;
        }
        case hkQx6:
            m_appendReader = Qx6AppendReader(path, [this](const std::vector<std::string>& names) {
                dgDataNodes->setVisible(true);
                SetRowCount(static_cast<int>(names.size()));
                for (std::size_t i = 0; i < names.size(); ++i) {
                    const int r = static_cast<int>(i) + 1;
                    dgDataNodes->SetCells(0, r, QString::fromStdString(names[i]));
                    dgDataNodes->SetCells(1, r, cbPlot->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
                }
            });
            break;
        default:
            return 0;
    }
    for (const std::string& line : m_data.Table) m_savedTable << QString::fromStdString(line);
    RichEdit1->setPlainText(m_savedTable.join('\n'));
    return FollowStep();
}

long long TfrmExtract::FollowStep()
{
    if (!m_appendReader) return 0;
    std::vector<std::size_t> before;
    for (const THydroSeries& s : m_data.Series) before.push_back(s.X.size());
    const std::size_t tableBefore = m_data.Table.size();
    const std::size_t added = m_appendReader->ReadAppended(m_data);
    // Only the lines that changed go to the table and its text.
    const std::size_t first =
        ReadsPointTable(m_readKind) ? FollowPointTable(m_data, before, kPointTableTitleLines) : tableBefore;
    const bool rewrote = first < static_cast<std::size_t>(m_savedTable.size());
    while (static_cast<std::size_t>(m_savedTable.size()) > first) m_savedTable.removeLast();
    QStringList fresh;
    for (std::size_t i = first; i < m_data.Table.size(); ++i) fresh << QString::fromStdString(m_data.Table[i]);
    m_savedTable << fresh;
    if (rewrote)
        RichEdit1->setPlainText(m_savedTable.join('\n'));
    else if (!fresh.isEmpty())
        RichEdit1->appendPlainText(fresh.join('\n'));
    RefreshChart(false);
    return static_cast<long long>(added);
}

}  // namespace quillon
