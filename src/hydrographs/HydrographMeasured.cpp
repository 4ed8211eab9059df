// Measured values beside the simulated hydrographs, and how well they fit.

#include <QFileInfo>
#include <QStatusBar>
#include <map>

#include "chart/ChartCommands.h"
#include "common/NumberText.h"
#include "hydrographs/HydrographWindow.h"
#include "hydrographs/reading/HydrographExtract.h"
#include "ui/Prompts.h"

namespace quillon {

namespace {

// Measured series are told from the run's own and compared series by this run number.
constexpr int kMeasuredRun = -1;

// Gives the key that ties a measurement to a simulated series: the cell title built from its
// column, row and layer when the file lists cells, otherwise its name. SimulatedSeries looks for a
// chart series with this same text, so both must be built the same way.
QString KeyOf(const TMeasurement& m, bool byCell)
{
    return byCell ? QString::fromStdString(
                        CellTitle(std::to_string(m.Column), std::to_string(m.Row), std::to_string(m.Layer)))
                  : QString::fromStdString(m.Name);
}

// The series of the file shown titled `key` (led by a run label while files are compared).
ChartSeries* SimulatedSeries(ChartModel& chart, const QString& key)
{
    // Series with a nonzero comparedRun are skipped, so compared runs and measured series (run -1)
    // are never matched. The first match wins: key "Well A" matches a series titled "Well A", or
    // one titled "Run 1: Well A" while files are compared, ignoring case.
    for (int i = 0; i < chart.seriesCount(); ++i) {
        ChartSeries& s = chart.series(i);
        if (s.comparedRun != 0) continue;
        if (s.title.compare(key, Qt::CaseInsensitive) == 0 ||
            s.title.endsWith(QStringLiteral(": ") + key, Qt::CaseInsensitive))
            return &s;
    }
    return nullptr;
}

}  // namespace

// The dialog starts at the last measured file, or at the file shown if none was added yet. An
// empty name means the dialog was cancelled.
void TfrmExtract::AddMeasuredClick()
{
    const FileChoice choice =
        AppPrompts().openFile(this, QStringLiteral("Add Measured Values"),
                              QStringLiteral("Measured values (*.csv;*.txt;*.dat)|*.csv;*.txt;*.dat|All Files|*.*"), 1,
                              m_measuredFile.isEmpty() ? m_fileName : m_measuredFile);
    if (choice.fileName.isEmpty()) return;
    ReadMeasured(choice.fileName);
}

void TfrmExtract::ReadMeasured(const QString& fileName)
{
    TMeasuredValues read = ReadMeasuredValues(fileName.toStdString());
    if (read.ByDate) {
        const TimeAxisSettings& time = ChartHydExtractor.bottomAxis().time;
        // The check throws before m_measured is touched, so a rejected file leaves the
        // measurements already shown in place. Written as !(unitSeconds > 0), it also rejects a
        // NaN unit.
        if (!(time.unitSeconds > 0) || !time.start.isValid())
            throw EMeasuredValuesError(
                QStringLiteral("\"%1\" gives dates: the start date and time unit of the file shown are needed "
                               "to set them on its model time (Time Axis, or --set StartDate and TimeUnit).")
                    .arg(QFileInfo(fileName).fileName())
                    .toStdString());
        for (TMeasurement& m : read.Rows) {
            const QDateTime d = ParseStartDate(QString::fromStdString(m.Date));
            if (!d.isValid())
                throw EMeasuredValuesError(QStringLiteral("\"%1\": \"%2\" is not a date.")
                                               .arg(QFileInfo(fileName).fileName(), QString::fromStdString(m.Date))
                                               .toStdString());
            // Turns the date into model time as the milliseconds from the start, divided by 1000
            // and then by the unit's seconds. Example: a date 36 hours after the start, with a day
            // unit of 86400 s, gives 129600000 / 1000 / 86400 = 1.5.
            m.Time = double(time.start.msecsTo(d)) / 1000.0 / time.unitSeconds;
        }
    }
    // The measurements are stored only after every date has been turned into model time.
    // DrawMeasured and the fit statistics both read m_measured.
    m_measured = std::move(read);
    m_measuredFile = fileName;
    DrawMeasured();
    QStringList unmatched;
    // Each key with no simulated series is listed once, however many rows it has, so the warning
    // names it only one time.
    for (const TMeasurement& m : m_measured.Rows) {
        const QString key = KeyOf(m, m_measured.ByCell);
        if (!SimulatedSeries(ChartHydExtractor, key) && !unmatched.contains(key)) unmatched << key;
    }
    if (!unmatched.isEmpty())
        AppPrompts().message(this, MessageKind::Warning,
                             QStringLiteral("\"%1\": no simulated series is shown for %2; their measurements are "
                                            "not drawn.")
                                 .arg(QFileInfo(fileName).fileName(), unmatched.join(QStringLiteral(", "))));
    statusBar()->showMessage(MeasuredFitText().join(QStringLiteral("; ")));
}

void TfrmExtract::DrawMeasured()
{
    ChartUpdate update(ChartHydExtractor);
    // The loop runs backwards so that removing a series does not shift the index of the series
    // still to be checked. Only the series tagged with run -1 are removed.
    for (int i = ChartHydExtractor.seriesCount() - 1; i >= 0; --i)
        if (ChartHydExtractor.series(i).comparedRun == kMeasuredRun)
            ChartHydExtractor.removeSeries(ChartHydExtractor.series(i));
    // std::map puts the keys in sorted order, so the measured series are added in key order and
    // not in file order. The pointers stay valid because m_measured.Rows is not changed while they
    // are in use.
    std::map<QString, std::vector<const TMeasurement*>> groups;
    for (const TMeasurement& m : m_measured.Rows) groups[KeyOf(m, m_measured.ByCell)].push_back(&m);
    for (const auto& [key, rows] : groups) {
        const ChartSeries* simulated = SimulatedSeries(ChartHydExtractor, key);
        if (!simulated) continue;
        // The measured points take their simulated series' colour and active flag. This is why
        // ApplyVisibility and RefreshChart redraw them after the simulated series change.
        const QColor colour = simulated->color;
        const bool active = simulated->active;
        ChartSeries& s = ChartHydExtractor.addSeries(SeriesKind::Point);
        s.comparedRun = kMeasuredRun;
        s.title = QStringLiteral("Measured: %1").arg(key);
        s.color = colour;
        s.markerColor = colour;
        s.markerStyle = MarkerStyle::Circle;
        s.markerHorizSize = s.markerVertSize = 5;
        s.active = active;
        for (const TMeasurement* m : rows) s.addXY(m->Time, m->Value);
    }
}

// Groups the measured times and values by key. Each key that has a simulated series yields one
// entry, computed by FitStatistics from the simulated x and y values and the measured pairs, in
// key order. Keys with no simulated series are left out.
std::vector<std::pair<QString, TFitStatistics>> TfrmExtract::MeasuredFits()
{
    std::map<QString, std::pair<std::vector<double>, std::vector<double>>> groups;
    for (const TMeasurement& m : m_measured.Rows) {
        auto& g = groups[KeyOf(m, m_measured.ByCell)];
        g.first.push_back(m.Time);
        g.second.push_back(m.Value);
    }
    std::vector<std::pair<QString, TFitStatistics>> fits;
    for (const auto& [key, measured] : groups)
        if (const ChartSeries* simulated = SimulatedSeries(ChartHydExtractor, key))
            fits.emplace_back(
                key, FitStatistics(simulated->xValues(), simulated->yValues(), measured.first, measured.second));
    return fits;
}

QStringList TfrmExtract::MeasuredFitText()
{
    QStringList said;
    for (const auto& [key, fit] : MeasuredFits())
        said << QStringLiteral("%1: %2 measurements, mean error %3, mean absolute error %4, RMS error %5")
                    .arg(key)
                    .arg(fit.Count)
                    .arg(QString::fromStdString(FloatToStrG15(fit.MeanError)),
                         QString::fromStdString(FloatToStrG15(fit.MeanAbsoluteError)),
                         QString::fromStdString(FloatToStrG15(fit.RootMeanSquareError)));
    return said;
}

std::string TfrmExtract::MeasuredFitTable()
{
    // An empty result when no measured file was added, so btnSaveClick appends nothing. Otherwise
    // the rows are tab-separated lines ending in CRLF, with one line per fitted key under a
    // header.
    if (m_measuredFile.isEmpty()) return {};
    std::string out = "\r\nMeasured values\t" + m_measuredFile.toStdString() +
                      "\r\nSeries\tMeasurements\tMean error\tMean absolute error\tRoot-mean-square error\r\n";
    for (const auto& [key, fit] : MeasuredFits())
        out += key.toStdString() + "\t" + std::to_string(fit.Count) + "\t" + FloatToStrG15(fit.MeanError) + "\t" +
               FloatToStrG15(fit.MeanAbsoluteError) + "\t" + FloatToStrG15(fit.RootMeanSquareError) + "\r\n";
    return out;
}

}  // namespace quillon
