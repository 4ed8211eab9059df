// The lake window's "Follow File" for the newest version's observation
// output (lake, stream, well or any package's CSV, or its binary form):
// the time steps the model writes are added to those shown.
#include <QComboBox>
#include <QMenu>
#include <QToolBar>

#include "chart/ChartCommands.h"
#include "lakes/LakeWindow.h"
#include "ui/FollowFileCommand.h"

namespace quillon {

void TfrmLakePlot::BuildFollow()
{
    FollowHooks hooks;
    hooks.fileName = [this] { return m_fileRead ? m_fileName : QString(); };
    hooks.refusal = [this] {
        return m_loadedSource == lsObsCsv ? QString()
                                          : QStringLiteral(
                                                "Following is offered for the newest version's observation "
                                                "output; open one to follow it.");
    };
    hooks.restart = [this] { return FollowRestart(); };
    hooks.step = [this] { return FollowStep(); };
    m_follow = new FollowFileCommand(this, hooks);
    m_fileMenu->insertAction(m_exitAction, m_follow->action());
    m_commands->toolBar()->insertAction(m_commands->windowTools(), m_follow->action());
}

long long TfrmLakePlot::FollowRestart()
{
    m_gage.Clear();
    m_obsFollower = std::make_unique<TQx6ObsFollower>(m_fileName.toStdString());
    const long long steps = FollowStep();
    // The observations may be others than before: their graphs are listed again.
    const int graph = comboGraphType->currentIndex();
    FillGraphTypes();
    if (graph >= 0 && graph < comboGraphType->count()) comboGraphType->setCurrentIndex(graph);
    comboGraphTypeChange();
    return steps;
}

long long TfrmLakePlot::FollowStep()
{
    if (!m_obsFollower) return 0;
    const std::size_t steps =
        m_obsFollower->ReadAppended([this](const std::vector<std::string>& names) { m_gage.Names = names; },
                                    [this](double time, const TDoubleArray& values) {
                                        TGageLakeTime t;
                                        t.Time = time;
                                        t.Values.assign(values.begin(), values.end());
                                        m_gage.Times.push_back(std::move(t));
                                    });
    if (steps > 0) comboProfileChange();  // the graph shown, with the new times
    return static_cast<long long>(steps);
}

}  // namespace quillon
