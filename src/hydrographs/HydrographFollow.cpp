// The hydrograph window's "Follow File": heads, drawdowns and concentrations
// (binary or formatted) and the observation utility's output (text or
// binary) are read on as the model writes them. The other kinds are read
// whole again as the file grows (by whole lines for text files; a KELVO
// file's reader leaves out an unfinished record itself): their readers take
// the file's names or header from its start and hold no place to go on from.
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <algorithm>

#include "chart/ChartCommands.h"
#include "common/Errors.h"
#include "common/Feedback.h"
#include "common/FileAccess.h"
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

bool ReadsOn(int kind)
{
    return kind == hkHeads || kind == hkConcentrations || kind == hkQx6;
}

std::size_t TimesHeld(const THydroData& data)
{
    std::size_t times = 0;
    for (const THydroSeries& s : data.Series) times = std::max(times, s.X.size());
    return times;
}

// RAII: a whole read made while following.
struct FollowRead {
    bool& flag;
    explicit FollowRead(bool& f) : flag(f) { flag = true; }
    ~FollowRead() { flag = false; }
};

}  // namespace

void TfrmExtract::BuildFollow()
{
    FollowHooks hooks;
    hooks.fileName = [this] { return m_fileRead ? m_fileName : QString(); };
    hooks.restart = [this] { return FollowRestart(); };
    hooks.step = [this] { return FollowStep(); };
    m_follow = new FollowFileCommand(this, hooks);
    m_fileMenu->insertAction(m_exitAction, m_follow->action());
    m_commands->toolBar()->insertAction(m_commands->windowTools(), m_follow->action());
}

long long TfrmExtract::FollowRestart()
{
    const std::string path = m_fileName.toStdString();
    m_appendReader.reset();
    m_followedSize = -1;
    if (!ReadsOn(m_readKind)) {
        // Empty until the file holds whole lines.
        m_data.Clear();
        m_savedTable.clear();
        RichEdit1->clear();
        RefreshChart(false);
        return FollowWholeStep();
    }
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
    if (!ReadsOn(m_readKind)) return FollowWholeStep();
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

long long TfrmExtract::FollowWholeStep()
{
    const std::string path = m_fileName.toStdString();
    const std::int64_t size = m_readKind == hkKelvo ? GlanceAtFile(path, 0).size : SizeAtWholeLine(path);
    // A line still being written waits; so does a file that did not change.
    if (size < 0 || size == m_followedSize) return 0;
    const std::size_t before = TimesHeld(m_data);
    THydroData shown = std::move(m_data);
    try {
        const FollowRead reading(m_followRead);
        m_data.Clear();
        Feedback quiet;
        // The grids keep their rows (and the Plot choices in them) while the
        // file names the same cells or observations.
        RunKindOnFile(
            m_readKind, m_fileName, quiet,
            [this](const std::vector<TObservationCell>& cells) {
                bool same = dgDataPoints->RowCount() - 1 == static_cast<int>(cells.size());
                for (std::size_t i = 0; same && i < cells.size(); ++i) {
                    const int r = static_cast<int>(i) + 1;
                    same = dgDataPoints->Cells(0, r) == QString::number(cells[i].Column) &&
                           dgDataPoints->Cells(1, r) == QString::number(cells[i].Row) &&
                           dgDataPoints->Cells(2, r) == QString::number(cells[i].Layer);
                }
                if (!same) ShowCellRows(cells);
            },
            [this](const std::vector<std::string>& names, bool plot) {
                bool same = dgDataNodes->RowCount() - 1 == static_cast<int>(names.size());
                for (std::size_t i = 0; same && i < names.size(); ++i)
                    same = dgDataNodes->Cells(0, static_cast<int>(i) + 1) == QString::fromStdString(names[i]);
                if (!same) ShowNameRows(names, plot);
            });
    } catch (const EInOutError&) {
        // A record that goes on in lines still being written: what is shown
        // stays until it is whole.
        m_data = std::move(shown);
        return 0;
    }
    m_followedSize = size;
    m_savedTable.clear();
    for (const std::string& line : m_data.Table) m_savedTable << QString::fromStdString(line);
    RichEdit1->setPlainText(m_savedTable.join('\n'));
    RefreshChart(false);
    const std::size_t after = TimesHeld(m_data);
    return static_cast<long long>(after > before ? after - before : 0);
}

}  // namespace quillon
