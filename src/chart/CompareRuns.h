#pragma once
// Runs compared in one chart: the file a window shows is the first run; more
// files of the same kind, read with the same choices, are drawn beside it —
// the same colour per term or cell, another dash and marker per file, each
// legend entry led by the file's run label — and, where asked, the
// difference of each of their series from the first run's.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "chart/ChartSeries.h"

class QAction;
class QMainWindow;
class QMenu;

namespace quillon {

class ChartModel;

// One series of a compared run as the window would draw it.
struct ComparedSeries {
    QString title;
    VerticalAxis axis = VerticalAxis::Left;
    std::vector<double> x, y;
};

struct ComparedRun {
    QString fileName;
    QString label;  // the legend's run label: the file's base name unless edited
    std::vector<ComparedSeries> series;
};

// The run label of a file: its name without folder and last extension.
QString RunLabel(const QString& fileName);

// The series a window drew for a run, taken from a chart it built them in
// (only those shown, and not those of compared files).
std::vector<ComparedSeries> SeriesOfChart(const ChartModel& chart);

// Draws the compared runs after the first run's series (the chart's series
// now, which get `firstLabel` before their titles). With `differences`, each
// compared series also gets its difference from the first run's series of
// the same title on the right axis — on its series' own axis where the first
// run draws on the right axis itself — (first run's values interpolated
// linearly where the times differ: said in its title). Series drawn by an
// earlier call are replaced.
void DrawComparedRuns(ChartModel& chart, const QString& firstLabel, const std::vector<ComparedRun>& runs,
                      bool differences);

// What a compared run lacks beside the first run's series ("it lacks (3,2,1);
// it has no value at 2 of the first file's times; 3 of its 24 times are not
// the first file's"); empty when it has every series at the same times.
QString CompareShortfall(const std::vector<ComparedSeries>& first, const ComparedRun& run);

// The value of a series at `x`, interpolated linearly between the points on
// either side (values to ignore, 1E30 and beyond, are gaps); false outside
// the series or beside a gap.
bool InterpolateAt(const std::vector<double>& xs, const std::vector<double>& ys, double x, double& y);

// ---------------------------------------------------------------------------
// The commands of a window that compares runs.

// The text of the compared runs' series for a saved table: per run a line
// "File", its label and path, then "Time" and the series' titles, then a row
// per time any of them has (a series without a value there has an empty cell).
std::string ComparedRunsText(const std::vector<ComparedRun>& runs);

class CompareFiles {
public:
    // `key`: where the difference choice is kept.
    CompareFiles(QMainWindow* window, ChartModel& chart, const QString& key);

    // The window's reader: the series the window would draw of a file with
    // its choices now; raises on a file it cannot read.
    std::function<std::vector<ComparedSeries>(const QString& fileName)> readRun;
    // The file shown and its series (for what a compared file lacks).
    std::function<QString()> firstFile;
    std::function<std::vector<ComparedSeries>()> firstRun;

    // File menu: "Add File to Compare…", "Remove Compared File",
    // "Compare Differences"; batch controls "AddFile" (a path),
    // "RemoveComparedFile" (a path or "all"), "RunLabel" (FILE=LABEL, FILE a
    // path or the label before) and "CompareDifference" (true or false); a
    // file dropped with Ctrl held is added.
    void addMenuItems(QMenu* file);

    // Reads the file and draws it beside the first run; says what it lacks.
    void addFile(const QString& fileName);
    void removeFile(const QString& fileName);  // "all": every compared file
    // Reads every compared file again with the window's choices now.
    void refresh();
    // Draws the compared runs again after the window drew its own series.
    void redraw();

    const std::vector<ComparedRun>& runs() const { return m_runs; }
    // Whether the file is one of the files compared (by path).
    bool compares(const QString& fileName) const;
    bool differences() const { return m_differences; }

private:
    QMainWindow* m_window;
    ChartModel& m_chart;
    QString m_key;
    std::vector<ComparedRun> m_runs;
    bool m_differences = false;
    QAction* m_differenceAction = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_labelAction = nullptr;
    void labelClick();
    // Gives a compared file (by path or label) another run label; an error text when it cannot.
    QString setLabel(const QString& file, const QString& label);
    void addClick();
    void removeClick();
    void updateActions();
};

}  // namespace quillon
