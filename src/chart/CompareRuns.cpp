/*
 * Lays runs from other files over the series of the shown file on one chart. CompareFiles keeps
 * the compared runs (file name, run label, series read through readRun) and ends every add,
 * remove, relabel, refresh or toggle in redraw, which hands them to DrawComparedRuns. That
 * function rebuilds every compared series from scratch. It matches each compared series to a
 * series of the first run by title and can add a difference series for each match, using
 * InterpolateAt where the first run has no value at a time. CompareShortfall puts into words what
 * a new run lacks beside the first. firstFile, firstRun and readRun are callbacks set from
 * outside, and each use checks whether it is set.
 */
#include "chart/CompareRuns.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "chart/ChartModel.h"
#include "common/NumberText.h"
#include "ui/Guarded.h"
#include "ui/MyForm.h"
#include "ui/Prompts.h"
#include "ui/Settings.h"

namespace quillon {

namespace {

// Run index r takes line style r mod 4 and marker r mod 6, so styles repeat in different pairs;
// for example r = 4 gets Dash again but with Star.
const LineStyle kRunLines[] = {LineStyle::Dash, LineStyle::Dot, LineStyle::DashDot, LineStyle::DashDotDot};
const MarkerStyle kRunMarkers[] = {MarkerStyle::Triangle,     MarkerStyle::Circle, MarkerStyle::Diamond,
                                   MarkerStyle::DownTriangle, MarkerStyle::Star,   MarkerStyle::Cross};

// NaN, infinite or huge values (magnitude at least 1e30) count as gaps: they are never
// interpolated across and never get a difference.
bool IsGap(double v)
{
    return !std::isfinite(v) || std::fabs(v) >= 1e30;
}

// Drops a leading "label: ", so titles that were already prefixed do not stack prefixes on each
// redraw; for example "run1: Temp" with label "run1" gives "Temp", and other titles come back
// unchanged.
QString Unprefixed(const QString& title, const QString& label)
{
    const QString prefix = label + QStringLiteral(": ");
    return title.startsWith(prefix) ? title.mid(prefix.size()) : title;
}

}  // namespace

// The file name without its folder and its last suffix; for example "data/x.run.csv" gives
// "x.run".
QString RunLabel(const QString& fileName)
{
    return QFileInfo(fileName).completeBaseName();
}

// Only active series that belong to the shown file (comparedRun 0) are taken, with their titles as
// they stand.
std::vector<ComparedSeries> SeriesOfChart(const ChartModel& chart)
{
    std::vector<ComparedSeries> out;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const ChartSeries& s = chart.series(i);
        if (!s.active || s.comparedRun != 0) continue;
        out.push_back({s.title, s.verticalAxis, s.xValues(), s.yValues()});
    }
    return out;
}

// Needs xs sorted ascending for the binary search. An exact time returns its own value unless that
// value is a gap; otherwise it interpolates linearly between neighbours. For example, xs {0,10},
// ys {2,6} and x = 5 give 2 + 4·5/10 = 4.
bool InterpolateAt(const std::vector<double>& xs, const std::vector<double>& ys, double x, double& y)
{
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0 || !std::isfinite(x)) return false;
    // Times are in order in every series a window draws over time.
    const auto at = std::lower_bound(xs.begin(), xs.begin() + std::ptrdiff_t(n), x);
    const std::size_t k = std::size_t(at - xs.begin());
    if (k < n && xs[k] == x) {
        if (IsGap(ys[k])) return false;
        y = ys[k];
        return true;
    }
    // No extrapolation: k == 0 means x lies before the first time, and k >= n means it lies after
    // the last.
    if (k == 0 || k >= n) return false;
    const double x0 = xs[k - 1], x1 = xs[k], y0 = ys[k - 1], y1 = ys[k];
    // The x1 > x0 test also fails for equal or NaN neighbouring times, which would otherwise
    // divide by zero.
    if (IsGap(y0) || IsGap(y1) || !(x1 > x0)) return false;
    y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    return true;
}

void DrawComparedRuns(ChartModel& chart, const QString& firstLabel, const std::vector<ComparedRun>& runs,
                      bool differences)
{
    ChartUpdate update(chart);
    // Counts down so that removing a series does not shift the indexes still to be visited.
    for (int i = chart.seriesCount() - 1; i >= 0; --i)
        if (chart.series(i).comparedRun > 0) chart.removeSeries(chart.series(i));
    // The first run's series by their own titles.
    std::map<QString, ChartSeries*> first;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        ChartSeries& s = chart.series(i);
        if (s.comparedRun != 0) continue;
        const QString own = Unprefixed(s.title, firstLabel);
        // With no runs left the prefix is dropped, so the chart shows plain titles again.
        s.title = runs.empty() ? own : firstLabel + QStringLiteral(": ") + own;
        // Keyed by the unprefixed title; if two series share a title, the later one wins.
        first[own] = &s;
    }
    // Differences get the right axis to themselves where the first run leaves
    // it free; else each stays on its series' own axis (its own unit).
    const bool rightTaken = std::any_of(first.begin(), first.end(), [](const auto& named) {
        return named.second->active && named.second->onRightAxis();
    });
    bool anyDifference = false;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ComparedRun& run = runs[r];
        for (const ComparedSeries& cs : run.series) {
            const auto match = first.find(cs.title);
            // A compared series with no same-titled first-run series keeps the defaults of a new
            // series and never gets a difference.
            ChartSeries* base = match == first.end() ? nullptr : match->second;
            ChartSeries& s = chart.addSeries(SeriesKind::Line);
            s.comparedRun = int(r) + 1;
            s.title = run.label + QStringLiteral(": ") + cs.title;
            if (base) {
                s.color = base->color;
                s.active = base->active;
                s.realSize = base->realSize;
                s.xRealSize = base->xRealSize;
            }
            s.verticalAxis = cs.axis;
            s.lineStyle = kRunLines[r % std::size(kRunLines)];
            s.markerStyle = kRunMarkers[r % std::size(kRunMarkers)];
            s.markerVisible = true;
            s.setData(cs.x, cs.y);
            // A difference is drawn only when the toggle is on and the matched first-run series is
            // active.
            if (!differences || !base || !base->active) continue;
            // The difference where both runs have a value.
            std::vector<double> dx, dy;
            bool interpolated = false;
            // Each compared point that has a value takes the first run's value at its time, exact
            // or interpolated; points outside that series' time range, or next to a gap, are
            // skipped. For example, base x {0,10} with y {2,6} and a compared point (5, 7) give a
            // difference point (5, 3). Because 5 is not a base time, interpolated becomes true.
            for (std::size_t k = 0; k < cs.x.size() && k < cs.y.size(); ++k) {
                double b = 0;
                if (IsGap(cs.y[k]) || !InterpolateAt(base->xValues(), base->yValues(), cs.x[k], b)) continue;
                if (!std::binary_search(base->xValues().begin(), base->xValues().end(), cs.x[k])) interpolated = true;
                dx.push_back(cs.x[k]);
                dy.push_back(cs.y[k] - b);
            }
            ChartSeries& d = chart.addSeries(SeriesKind::Line);
            d.comparedRun = int(r) + 1;
            // Gives titles such as "B − A: Temp (A interpolated)".
            d.title = QStringLiteral("%1 − %2: %3%4")
                          .arg(run.label, firstLabel, cs.title,
                               interpolated ? QStringLiteral(" (%1 interpolated)").arg(firstLabel) : QString());
            d.color = s.color;
            // If the first run already uses the right axis, each difference stays on its compared
            // series' axis, where the units match.
            d.verticalAxis = rightTaken ? cs.axis : VerticalAxis::Right;
            d.lineStyle = LineStyle::Dot;
            d.markerStyle = MarkerStyle::Cross;
            d.markerVisible = true;
            d.penWidth = 2;
            d.setData(dx, dy);
            anyDifference = true;
        }
    }
    // The right axis is retitled only when differences actually sit on it.
    if (anyDifference && !rightTaken) chart.rightAxis().title = QStringLiteral("DIFFERENCE FROM %1").arg(firstLabel);
}

// Matches series by title and needs both x vectors sorted. For example, first Temp at {0,1,2} and
// run Temp at {1,2,3} give "it has no value at 1 of the first file's times; 1 of its 3 times are
// not the first file's". An empty result means nothing differs.
QString CompareShortfall(const std::vector<ComparedSeries>& first, const ComparedRun& run)
{
    QStringList lacks;
    int otherTimes = 0, times = 0, missedTimes = 0;
    for (const ComparedSeries& f : first) {
        const auto it = std::find_if(run.series.begin(), run.series.end(),
                                     [&](const ComparedSeries& s) { return s.title == f.title; });
        if (it == run.series.end()) {
            lacks << f.title;
            continue;
        }
        times += int(it->x.size());
        for (double x : it->x)
            if (!std::binary_search(f.x.begin(), f.x.end(), x)) ++otherTimes;
        for (double x : f.x)
            if (!std::binary_search(it->x.begin(), it->x.end(), x)) ++missedTimes;
    }
    QStringList said;
    if (!lacks.isEmpty()) said << QStringLiteral("it lacks %1").arg(lacks.join(QStringLiteral(", ")));
    if (missedTimes > 0) said << QStringLiteral("it has no value at %1 of the first file's times").arg(missedTimes);
    if (otherTimes > 0)
        said << QStringLiteral("%1 of its %2 times are not the first file's").arg(otherTimes).arg(times);
    return said.join(QStringLiteral("; "));
}

// ---------------------------------------------------------------------------
// The commands

std::string ComparedRunsText(const std::vector<ComparedRun>& runs)
{
    // Tab-separated text with CRLF line ends, one block per run: a File line with the label and
    // the path, a Time header with the series titles, then one row for each distinct time across
    // the run's series, ascending because a std::set is used.
    std::string out;
    for (const ComparedRun& run : runs) {
        out += "\r\nFile\t" + run.label.toStdString() + "\t" + run.fileName.toStdString() + "\r\nTime";
        std::set<double> times;
        for (const ComparedSeries& s : run.series) {
            out += "\t" + s.title.toStdString();
            times.insert(s.x.begin(), s.x.end());
        }
        out += "\r\n";
        for (double t : times) {
            out += FloatToStrG15(t);
            for (const ComparedSeries& s : run.series) {
                out += '\t';
                const auto at = std::lower_bound(s.x.begin(), s.x.end(), t);
                const std::size_t k = std::size_t(at - s.x.begin());
                // A cell stays empty unless the series has exactly this time; the k check guards
                // against a y vector shorter than x.
                if (at != s.x.end() && *at == t && k < s.y.size()) out += FloatToStrG15(s.y[k]);
            }
            out += "\r\n";
        }
    }
    return out;
}

CompareFiles::CompareFiles(QMainWindow* window, ChartModel& chart, const QString& key)
    : m_window(window), m_chart(chart), m_key(key)
{
    // The difference toggle persists under the window's key, and defaults to off.
    m_differences = ReadSetting(key + QStringLiteral("/CompareDifference"), false).toBool();
}

void CompareFiles::addMenuItems(QMenu* file)
{
    auto* add = file->addAction(QStringLiteral("Add File to &Compare…"));
    // The lambdas capture this with m_window as the connection context, so this object must live
    // as long as the window keeps these actions.
    QObject::connect(add, &QAction::triggered, m_window, [this] { guarded(m_window, [this] { addClick(); }); });
    m_removeAction = file->addAction(QStringLiteral("Remove Compared File…"));
    QObject::connect(m_removeAction, &QAction::triggered, m_window,
                     [this] { guarded(m_window, [this] { removeClick(); }); });
    m_labelAction = file->addAction(QStringLiteral("Run &Label of a Compared File…"));
    QObject::connect(m_labelAction, &QAction::triggered, m_window,
                     [this] { guarded(m_window, [this] { labelClick(); }); });
    m_differenceAction = file->addAction(QStringLiteral("Compare &Differences"));
    m_differenceAction->setCheckable(true);
    m_differenceAction->setChecked(m_differences);
    m_differenceAction->setToolTip(
        QStringLiteral("Draw each compared series' difference from the first file's on the right axis"));
    // Saving and redrawing happen here only; the batch control reaches this path through
    // setChecked, which emits toggled only when the state really changes.
    QObject::connect(m_differenceAction, &QAction::toggled, m_window, [this](bool on) {
        guarded(m_window, [&] {
            m_differences = on;
            WriteSetting(m_key + QStringLiteral("/CompareDifference"), on);
            redraw();
        });
    });
    // Remove and relabel stay disabled while no run is compared.
    updateActions();
    // Batch controls are added only for a TMyForm window; each control returns an error text, or
    // an empty string on success.
    if (auto* form = qobject_cast<TMyForm*>(m_window)) {
        auto& controls = form->Batch().controls;
        controls[QStringLiteral("AddFile")] = [this](const QString& value) {
            addFile(value);
            return QString();
        };
        controls[QStringLiteral("RemoveComparedFile")] = [this](const QString& value) {
            const bool known = value.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 ||
                               std::any_of(m_runs.begin(), m_runs.end(), [&](const ComparedRun& r) {
                                   return r.fileName == value || r.label == value;
                               });
            if (!known) return QStringLiteral("\"%1\" is not a compared file.").arg(value);
            removeFile(value);
            return QString();
        };
        controls[QStringLiteral("RunLabel")] = [this](const QString& value) {
            // Splits at the last '=', so file names that contain '=' still work; for example
            // "C:/a=b.csv=Run B" gives file "C:/a=b.csv" and label "Run B". eq <= 0 rejects a
            // value with no '=' or an empty file part.
            const int eq = value.lastIndexOf('=');
            const QString file = value.left(eq), label = value.mid(eq + 1).trimmed();
            if (eq <= 0 || label.isEmpty()) return QStringLiteral("RunLabel is FILE=LABEL, not \"%1\".").arg(value);
            return setLabel(file, label);
        };
        controls[QStringLiteral("CompareDifference")] = [this](const QString& value) {
            const QString v = value.trimmed().toLower();
            if (v != QLatin1String("true") && v != QLatin1String("false"))
                return QStringLiteral("CompareDifference is true or false, not \"%1\".").arg(value);
            m_differenceAction->setChecked(v == QLatin1String("true"));
            return QString();
        };
        form->onCompareDrop = [this](const QString& fileName) { addFile(fileName); };
    }
}

// Matches by file name only, unlike setLabel and removeFile, which also accept a run label.
bool CompareFiles::compares(const QString& fileName) const
{
    return std::any_of(m_runs.begin(), m_runs.end(), [&](const ComparedRun& r) { return r.fileName == fileName; });
}

void CompareFiles::updateActions()
{
    if (m_removeAction) m_removeAction->setEnabled(!m_runs.empty());
    if (m_labelAction) m_labelAction->setEnabled(!m_runs.empty());
}

// The run may be named by file name or by label. A label equal to the first file's run label, or
// to another run's label, is refused; keeping the run's own current label is allowed.
QString CompareFiles::setLabel(const QString& file, const QString& label)
{
    const auto run = std::find_if(m_runs.begin(), m_runs.end(),
                                  [&](const ComparedRun& r) { return r.fileName == file || r.label == file; });
    if (run == m_runs.end()) return QStringLiteral("\"%1\" is not a compared file.").arg(file);
    const QString first = firstFile ? RunLabel(firstFile()) : QString();
    if (label == first || std::any_of(m_runs.begin(), m_runs.end(),
                                      [&](const ComparedRun& r) { return &r != &*run && r.label == label; }))
        return QStringLiteral("another file has the run label \"%1\".").arg(label);
    run->label = label;
    redraw();
    return {};
}

void CompareFiles::labelClick()
{
    if (m_runs.empty()) return;
    QStringList labels;
    for (const ComparedRun& r : m_runs) labels << r.label;
    bool ok = true;
    // With a single run the choice dialog is skipped and ok stays true.
    const QString chosen = labels.size() == 1 ? labels.first()
                                              : QInputDialog::getItem(m_window, QStringLiteral("Run Label"),
                                                                      QStringLiteral("File:"), labels, 0, false, &ok);
    if (!ok) return;
    const QString label =
        QInputDialog::getText(m_window, QStringLiteral("Run Label"), QStringLiteral("Run label of %1:").arg(chosen),
                              QLineEdit::Normal, chosen, &ok)
            .trimmed();
    if (!ok || label.isEmpty()) return;
    if (const QString problem = setLabel(chosen, label); !problem.isEmpty())
        AppPrompts().message(m_window, MessageKind::Error, QStringLiteral("The run label was kept: %1").arg(problem));
}

void CompareFiles::addClick()
{
    const FileChoice choice =
        AppPrompts().openFile(m_window, QStringLiteral("Add File to Compare"), QStringLiteral("All Files|*.*"), 1,
                              firstFile ? firstFile() : QString());
    if (choice.fileName.isEmpty()) return;
    addFile(choice.fileName);
}

// A shown file is required. Without a readRun callback the method returns quietly.
void CompareFiles::addFile(const QString& fileName)
{
    const QString first = firstFile ? firstFile() : QString();
    if (first.isEmpty()) {
        AppPrompts().message(m_window, MessageKind::Error,
                             QStringLiteral("Open a file first: a file is compared with the one shown."));
        return;
    }
    if (!readRun) return;
    ComparedRun run;
    run.fileName = fileName;
    run.label = RunLabel(fileName);
    // Two files of one name get the folder's name too.
    if (run.label == RunLabel(first) ||
        std::any_of(m_runs.begin(), m_runs.end(), [&](const ComparedRun& r) { return r.label == run.label; }))
        run.label = QFileInfo(fileName).dir().dirName() + QLatin1Char('/') + run.label;
    run.series = readRun(fileName);
    // An empty result means the file holds none of the shown series, so the run is not kept.
    if (run.series.empty()) {
        AppPrompts().message(m_window, MessageKind::Warning,
                             QStringLiteral("\"%1\" holds none of the series shown: it was not added.")
                                 .arg(QFileInfo(fileName).fileName()));
        return;
    }
    m_runs.push_back(std::move(run));
    updateActions();
    redraw();
    // Checked after drawing, against the first run's unprefixed titles, so the warning names
    // series as the files hold them.
    if (firstRun) {
        // The first run's own titles, without the run label the chart shows before them.
        std::vector<ComparedSeries> shown = firstRun();
        for (ComparedSeries& s : shown) s.title = Unprefixed(s.title, RunLabel(first));
        if (const QString lacks = CompareShortfall(shown, m_runs.back()); !lacks.isEmpty())
            AppPrompts().message(m_window, MessageKind::Warning,
                                 QStringLiteral("\"%1\" beside \"%2\": %3.")
                                     .arg(QFileInfo(fileName).fileName(), QFileInfo(first).fileName(), lacks));
    }
}

void CompareFiles::removeFile(const QString& fileName)
{
    // "all", in any letter case, empties the list; otherwise every run whose file name or label
    // matches is removed.
    const bool all = fileName.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    m_runs.erase(
        std::remove_if(m_runs.begin(), m_runs.end(),
                       [&](const ComparedRun& r) { return all || r.fileName == fileName || r.label == fileName; }),
        m_runs.end());
    updateActions();
    redraw();
}

void CompareFiles::removeClick()
{
    if (m_runs.empty()) return;
    QStringList labels;
    for (const ComparedRun& r : m_runs) labels << r.label;
    QString chosen = labels.first();
    if (labels.size() > 1) {
        bool ok = false;
        chosen = QInputDialog::getItem(m_window, QStringLiteral("Remove Compared File"), QStringLiteral("File:"),
                                       labels, 0, false, &ok);
        if (!ok) return;
    }
    removeFile(chosen);
}

// Rereads every run. A run whose read throws is kept with no series and gets its own warning; one
// redraw follows at the end.
void CompareFiles::refresh()
{
    for (ComparedRun& run : m_runs) {
        try {
            run.series = readRun(run.fileName);
        } catch (...) {
            run.series.clear();
            AppPrompts().message(m_window, MessageKind::Warning,
                                 QStringLiteral("\"%1\" could not be read again: it is drawn without series.")
                                     .arg(QFileInfo(run.fileName).fileName()));
        }
    }
    redraw();
}

void CompareFiles::redraw()
{
    const QString first = firstFile ? firstFile() : QString();
    // Every change of state ends here, and DrawComparedRuns rebuilds all compared series from
    // m_runs.
    DrawComparedRuns(m_chart, RunLabel(first), m_runs, m_differences);
}

}  // namespace quillon
