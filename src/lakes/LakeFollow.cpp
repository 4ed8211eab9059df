// The lake window's "Follow File". The newest version's observation output
// (lake, stream, well or any package's CSV, or its binary form) is read on
// from its last whole time step. Gage files and the lake tables of a flow or
// transport listing are read whole again when they have grown by whole lines:
// their readers take the file from its start (a listing's stage/volume tables
// come before its times, a gage file's header before its lines).
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <cstdint>

#include "chart/ChartCommands.h"
#include "common/FileAccess.h"
#include "lakes/LakeWindow.h"
#include "ui/FollowFileCommand.h"

namespace quillon {

namespace {

std::size_t TimesHeld(int source, const TLakeListing& listing, const std::vector<TPelixLakeTime>& pelix,
                      const TGageFile& gage)
{
    if (source == lsAquilex) return listing.Times.size();
    if (source == lsPelix) return pelix.size();
    return gage.Times.size();
}

}  // namespace

void TfrmLakePlot::BuildFollow()
{
    FollowHooks hooks;
    hooks.fileName = [this] { return m_fileRead ? m_fileName : QString(); };
    hooks.restart = [this] { return FollowRestart(); };
    hooks.step = [this] { return FollowStep(); };
    m_follow = new FollowFileCommand(this, hooks);
    m_fileMenu->insertAction(m_exitAction, m_follow->action());
    m_commands->toolBar()->insertAction(m_commands->windowTools(), m_follow->action());
}

long long TfrmLakePlot::FollowRestart()
{
    m_listing.Clear();
    m_pelix.clear();
    m_gage.Clear();
    m_followedSize = -1;
    m_obsFollower.reset();
    if (m_loadedSource == lsObsCsv) m_obsFollower = std::make_unique<TQx6ObsFollower>(m_fileName.toStdString());
    const long long steps = m_obsFollower ? FollowStep() : FollowWholeStep();
    // The file may hold other lakes or columns than before: the graphs are listed again.
    ShowFollowedData(true);
    return steps;
}

void TfrmLakePlot::ShowFollowedData(bool graphsAnew)
{
    const QString graph = comboGraphType->currentText();
    const QString pick = comboProfile->currentText();
    if (graphsAnew) {
        FillGraphTypes();
        const int at = comboGraphType->findText(graph);
        if (at >= 0) comboGraphType->setCurrentIndex(at);
    }
    // A profile gage's depths and times grow with the file: the one chosen stays.
    FillProfileChoices();
    const int at = comboProfile->findText(pick);
    if (at >= 0) comboProfile->setCurrentIndex(at);
    comboProfileChange();
}

long long TfrmLakePlot::FollowStep()
{
    if (!m_obsFollower) return FollowWholeStep();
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

long long TfrmLakePlot::FollowWholeStep()
{
    const std::string path = m_fileName.toStdString();
    const std::int64_t size = SizeAtWholeLine(path);
    // A line still being written waits; so does a file that did not change.
    if (size < 0 || size == m_followedSize) return 0;
    TLakeListing listing;
    std::vector<TPelixLakeTime> pelix;
    TGageFile gage;
    ReadLakeSource(m_loadedSource, path, listing, pelix, gage);
    m_followedSize = size;
    const std::size_t before = TimesHeld(m_loadedSource, m_listing, m_pelix, m_gage);
    const std::size_t now = TimesHeld(m_loadedSource, listing, pelix, gage);
    const bool graphsAnew = m_loadedSource == lsGage && gage.Names != m_gage.Names;
    m_listing = std::move(listing);
    m_pelix = std::move(pelix);
    m_gage = std::move(gage);
    ShowFollowedData(graphsAnew);
    return static_cast<long long>(now > before ? now - before : 0);
}

}  // namespace quillon
