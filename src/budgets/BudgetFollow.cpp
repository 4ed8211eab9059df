// The Water Budgets window's "Follow File" for flow-model listings: after a
// read up to the last whole budget, only the part the model wrote since is
// read, as a listing of its own, and its budgets are added to those shown.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <unordered_set>

#include "budgets/BudgetWindow.h"
#include "budgets/ModelUnitsDialog.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/BudgetCsvReader.h"
#include "budgets/reading/ListingFollow.h"
#include "chart/ChartCommands.h"
#include "common/FileAccess.h"
#include "common/TextUtil.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

namespace quillon {

// The parts read so far: their budgets live in their memory, so they stay
// while the file shown holds those budgets (a child of the window, it goes
// after the window's members).
class BudgetFollowState : public QObject {
public:
    using QObject::QObject;
    std::int64_t offset = 0;  // the listing read up to here
    std::vector<std::unique_ptr<TBudgetFile>> parts;
    std::unique_ptr<QTemporaryDir> folder;
    int partCount = 0;

    std::string NextPartName()
    {
        if (!folder || !folder->isValid()) folder = std::make_unique<QTemporaryDir>();
        return folder->filePath(QStringLiteral("part%1.lst").arg(++partCount)).toStdString();
    }
};

namespace {

std::string_view MarkerOf(int source)
{
    return source == dsAquilex6 ? kAquilex6Marker : kAquilexMarker;
}

}  // namespace

void TfrmSectabReader::BuildFollow()
{
    m_followState = new BudgetFollowState(this);
    FollowHooks hooks;
    hooks.fileName = [this] { return m_fileRead ? m_fileName : QString(); };
    hooks.refusal = [this] { return FollowRefusal(); };
    hooks.resume = [this] { return FollowResume(); };
    hooks.restart = [this] { return FollowRestart(); };
    hooks.step = [this] { return FollowStep(); };
    hooks.noun = QStringLiteral("budgets");
    m_follow = new FollowFileCommand(this, hooks);
    m_fileMenu->insertAction(m_exitAction, m_follow->action());
    m_commands->toolBar()->insertAction(m_commands->windowTools(), m_follow->action());
}

QString TfrmSectabReader::FollowRefusal() const
{
    const int source = rgDataSource->ItemIndex();
    if (source == dsAquilex || source == dsAquilex6) return {};
    // The other models' budgets run over many lines with nothing that closes
    // one: a budget still being written could not be told from a whole one.
    return QStringLiteral(
        "Following is offered for the listings and budget files of the AQUILEX flow models; open one to follow "
        "it.");
}

namespace {

bool FollowsBudgetCsv(int source, const QString& fileName)
{
    return source == dsAquilex6 && IsAquilexBudgetCsvFile(fileName.toStdString());
}

}  // namespace

long long TfrmSectabReader::FollowResume()
{
    // A listing unchanged since it was opened, whose read took whole budgets
    // only: following goes on after them, without reading it again.
    const int source = rgDataSource->ItemIndex();
    if (!m_readWhole || (source != dsAquilex && source != dsAquilex6) || FollowsBudgetCsv(source, m_fileName))
        return -1;
    const TFileGlance now = LookAtFollowedFile(m_fileName);
    if (!OnlyGrew(m_readGlance, now) || now.size != m_readGlance.size) return -1;
    const std::int64_t end = WholeReadEnd(m_fileName.toStdString(), MarkerOf(source));
    if (end < 0) return -1;
    m_followState->parts.clear();
    m_followState->offset = end;
    return static_cast<long long>(m_file->Budgets.size());
}

long long TfrmSectabReader::FollowCsvStep(bool restart)
{
    // One row per time step: a whole line is a whole budget. The file is
    // read whole again (its header names the columns) and the budgets past
    // those shown are added.
    const std::string path = m_fileName.toStdString();
    const std::int64_t size = SizeAtWholeLine(path);
    if (!restart && (size < 0 || size == m_followState->offset)) return 0;
    auto file = std::make_unique<TBudgetFile>();
    if (size > 0) {
        file->LineReader.OpenFile(path);
        const std::string unit = m_file ? m_file->TimeUnit : std::string();
        // Asked (when the listing beside does not tell) only when reading anew.
        ReadAquilexBudgetCsv(*file, [this, restart, unit] {
            return restart && unit.empty() ? AskModelTimeUnit(this).toStdString() : unit;
        });
    }
    m_followState->offset = size;
    const std::size_t shown = restart || !m_file ? 0 : m_file->Budgets.size();
    bool extends = file->Budgets.size() >= shown;
    for (std::size_t i = 0; extends && i < shown; ++i)
        extends = file->Budgets[i]->Title == m_file->Budgets[i]->Title &&
                  file->Budgets[i]->TimeStepCaption() == m_file->Budgets[i]->TimeStepCaption();
    if (restart || !extends) {
        const QString name = m_fileName;
        ShowFile(std::move(file), name);
        return static_cast<long long>(m_file->Budgets.size());
    }
    const std::size_t now = file->Budgets.size();
    m_file = std::move(file);
    std::vector<const TBudget*> added;
    for (std::size_t i = shown; i < now; ++i) added.push_back(m_file->Budgets[i].get());
    if (!added.empty()) ShowAppendedBudgets(added);
    return static_cast<long long>(now - shown);
}

long long TfrmSectabReader::FollowRestart()
{
    m_followState->parts.clear();
    if (FollowsBudgetCsv(rgDataSource->ItemIndex(), m_fileName)) return FollowCsvStep(true);
    const std::string listing = m_fileName.toStdString();
    const std::string_view marker = MarkerOf(rgDataSource->ItemIndex());
    // Up to the last whole budget; what comes after is read when it is whole.
    const std::int64_t end = WholeBudgetsEnd(listing, 0);
    auto file = std::make_unique<TBudgetFile>();
    if (end > 0) {
        const std::string part = m_followState->NextPartName();
        CopyListingPart(listing, 0, end, part);
        ReadAquilexListing(*file, part, marker, [this] { return AskModelTimeUnit(this).toStdString(); });
    }
    const QString shown = m_fileName;
    ShowFile(std::move(file), shown);
    // The budgets of earlier parts went with the file shown before.
    m_followState->parts.clear();
    m_followState->offset = end;
    return static_cast<long long>(m_file->Budgets.size());
}

long long TfrmSectabReader::FollowStep()
{
    if (FollowsBudgetCsv(rgDataSource->ItemIndex(), m_fileName)) return FollowCsvStep(false);
    auto part = std::make_unique<TBudgetFile>();
    // The unit was told (or given) with the start of the listing.
    const std::int64_t end =
        ReadAppendedBudgets(*part, m_fileName.toStdString(), m_followState->offset, m_followState->NextPartName(),
                            MarkerOf(rgDataSource->ItemIndex()), m_file->TimeUnit);
    if (end == m_followState->offset) return 0;
    m_followState->offset = end;
    const std::size_t first = m_file->Budgets.size();
    // Tables without a time step of their own (stream flows) are numbered
    // by their place in the whole listing, not in the part.
    std::map<std::string, int> numbered;
    for (const TBudgetPtr& budget : m_file->Budgets)
        if (budget->StressPeriod == "0") ++numbered[budget->Title];
    // Each goes after the budgets of its kind, where a read of the whole
    // listing puts it: the list (and the saved table) keeps that order.
    std::vector<const TBudget*> added;
    TBudgetList& budgets = m_file->Budgets;
    for (TBudgetPtr& budget : part->Budgets) {
        if (budget->StressPeriod == "0") budget->TimeStep = std::to_string(++numbered[budget->Title]);
        const int rank = AquilexBudgetRank(budget->Title);
        const auto at = std::upper_bound(budgets.begin(), budgets.end(), rank,
                                         [](int r, const TBudgetPtr& b) { return r < AquilexBudgetRank(b->Title); });
        added.push_back(budget.get());
        budgets.insert(at, std::move(budget));
    }
    part->Budgets.clear();
    // Only the memory the budgets live in is kept, not the part's copy.
    part->LineReader.Clear();
    part->FilteredCopy.Delete();
    m_followState->parts.push_back(std::move(part));
    if (!added.empty()) ShowAppendedBudgets(added);
    return static_cast<long long>(m_file->Budgets.size() - first);
}

void TfrmSectabReader::ShowAppendedBudgets(const std::vector<const TBudget*>& added)
{
    // New titles join the list; the time steps and terms of the title shown
    // are added to its lists, checked as their "all" boxes say.
    std::unordered_set<std::string> zones;
    for (int i = 0; i < comboZone->count(); ++i) zones.insert(comboZone->itemText(i).toStdString());
    const std::string zone = comboZone->currentText().toStdString();
    FindPeriodStarts();
    {
        const QSignalBlocker blockZone(comboZone), blockStep(comboTimeStep);
        for (const TBudget* budget : added) {
            const TBudget& b = *budget;
            if (zones.insert(b.Title).second) comboZone->addItem(QString::fromStdString(b.Title));
            if (b.Title != zone) continue;
            comboTimeStep->addItem(QString::fromStdString(b.TimeStepCaption()));
            const std::pair<TCheckListBox*, const TBudgetItemList*> sides[] = {
                {clbIn, &b.InItems}, {clbOut, &b.OutItems}, {clbNet, &b.NetItems}};
            for (const auto& [list, items] : sides) {
                const bool all = list == clbIn    ? cbIn->isChecked()
                                 : list == clbOut ? cbOut->isChecked()
                                                  : cbNet->isChecked();
                for (const TBudgetItem& item : *items) {
                    const QString name = QString::fromStdString(item.Name);
                    if (list->IndexOf(name) < 0) list->AddItem(name, all);
                }
            }
        }
        if (comboZone->currentIndex() < 0 && comboZone->count() > 0) comboZone->setCurrentIndex(0);
    }
    if (zone.empty() && comboZone->count() > 0) {
        comboZoneChange();  // the first budgets of a run: the lists start
        return;
    }
    RebuildChart();
}

}  // namespace quillon
