/*
 * Turns model times on an axis into shown units or calendar dates. TimeAxisSettings scales a model
 * time by unitSeconds into the chosen display unit, or adds it to a start date. Each public
 * function checks active() and falls back to plain numbers when it is false. TimeTicks picks tick
 * positions and labels: numeric ones through NiceStep, and calendar ones from a table of date
 * steps. WithDateColumn inserts a date cell after the "Time" column of a tab-separated table.
 * ParseStartDate and UnitBetweenDates read a start date and work out a model's time unit, and all
 * dates are UTC.
 */
#include "chart/TimeAxis.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "chart/ChartStyles.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

constexpr double kDay = 86400;
constexpr double kYear = 365.25 * kDay;
// Indexed by TimeDisplay in the order TimeDisplayNames gives: model, seconds, minutes, hours,
// days, years, dates.
const double kDisplaySeconds[] = {0, 1, 60, 3600, kDay, kYear, 1};

// Calendar steps for dates, shortest first: seconds of a step (months and
// years approximately, for choosing) and how to step and label.
struct DateStep {
    double seconds;
    enum Unit { Second, Month, Year } unit;
    qint64 count;
    const char* format;
};
const DateStep kDateSteps[] = {
    {1, DateStep::Second, 1, "yyyy-MM-dd hh:mm:ss"},
    {10, DateStep::Second, 10, "yyyy-MM-dd hh:mm:ss"},
    {60, DateStep::Second, 60, "yyyy-MM-dd hh:mm"},
    {600, DateStep::Second, 600, "yyyy-MM-dd hh:mm"},
    {3600, DateStep::Second, 3600, "yyyy-MM-dd hh:mm"},
    {6 * 3600, DateStep::Second, 6 * 3600, "yyyy-MM-dd hh:mm"},
    {kDay, DateStep::Second, 86400, "yyyy-MM-dd"},
    {7 * kDay, DateStep::Second, 7 * 86400, "yyyy-MM-dd"},
    {30.4 * kDay, DateStep::Month, 1, "yyyy-MM"},
    {91.3 * kDay, DateStep::Month, 3, "yyyy-MM"},
    {182.6 * kDay, DateStep::Month, 6, "yyyy-MM"},
    {kYear, DateStep::Year, 1, "yyyy"},
    {2 * kYear, DateStep::Year, 2, "yyyy"},
    {5 * kYear, DateStep::Year, 5, "yyyy"},
    {10 * kYear, DateStep::Year, 10, "yyyy"},
    {20 * kYear, DateStep::Year, 20, "yyyy"},
    {50 * kYear, DateStep::Year, 50, "yyyy"},
    {100 * kYear, DateStep::Year, 100, "yyyy"},
};

// The first tick at or after `from` for a step.
QDateTime FirstTick(const QDateTime& from, const DateStep& step)
{
    const QDate d = from.date();
    if (step.unit == DateStep::Year) {
        // Rounds the year down to a multiple of the step, and the double modulo keeps this right
        // for negative years. Example: 2023 with step 5 gives 2020, and if 2020-01-01 is before
        // `from` the loop moves on to 2025.
        int y = d.year() - ((d.year() % step.count) + step.count) % step.count;
        QDateTime t(QDate(y, 1, 1), QTime(0, 0), Qt::UTC);
        while (t < from) t = t.addYears(int(step.count));
        return t;
    }
    if (step.unit == DateStep::Month) {
        // Example: month 8 with a 3-month step gives (7 / 3) * 3 + 1 = 7, so July 1; if that is
        // before `from`, it moves on to October 1.
        const int m0 = (d.month() - 1) / int(step.count) * int(step.count) + 1;
        QDateTime t(QDate(d.year(), m0, 1), QTime(0, 0), Qt::UTC);
        while (t < from) t = t.addMonths(int(step.count));
        return t;
    }
    // Seconds: whole multiples of the step since midnight (weeks since the day).
    const QDateTime midnight(d, QTime(0, 0), Qt::UTC);
    const qint64 into = midnight.secsTo(from);
    // The week step is capped at a day, so weekly ticks start at the next midnight, not on a week
    // boundary. Example: 10:07:30 with a 600-second step gives into 36450, which rounds up to
    // 36600, so 10:10:00.
    const qint64 unit = std::min<qint64>(step.count, 86400);
    QDateTime t = midnight.addSecs((into + unit - 1) / unit * unit);
    return t;
}

}  // namespace

QStringList TimeDisplayNames()
{
    return {"model", "seconds", "minutes", "hours", "days", "years", "dates"};
}

double SecondsOfTimeUnit(const QString& unit)
{
    // Case and one trailing S are ignored, so "Days", "DAY" and "days" all match. Any other unit
    // gives 0, which makes active() false.
    QString u = unit.trimmed().toUpper();
    if (u.endsWith('S')) u.chop(1);
    if (u == QLatin1String("SECOND")) return 1;
    if (u == QLatin1String("MINUTE")) return 60;
    if (u == QLatin1String("HOUR")) return 3600;
    if (u == QLatin1String("DAY")) return kDay;
    if (u == QLatin1String("YEAR")) return kYear;
    return 0;
}

bool TimeAxisSettings::active() const
{
    // The negated test also rejects a NaN unitSeconds. The dates display needs a valid start date
    // as well.
    if (display == TimeDisplay::Model || !(unitSeconds > 0)) return false;
    return display != TimeDisplay::Dates || start.isValid();
}

double TimeAxisSettings::shown(double modelTime) const
{
    return modelTime * unitSeconds / kDisplaySeconds[int(display)];
}

double TimeAxisSettings::modelTime(double shownValue) const
{
    return shownValue * kDisplaySeconds[int(display)] / unitSeconds;
}

QDateTime TimeAxisSettings::date(double modelTime) const
{
    // Rounded to the millisecond. Example: model time 1.5 with unitSeconds 3600 adds 5,400,000 ms
    // to the start.
    return start.addMSecs(qint64(std::llround(modelTime * unitSeconds * 1000.0)));
}

QString TimeAxisSettings::unitText() const
{
    return display == TimeDisplay::Dates ? QStringLiteral("date") : TimeDisplayNames().value(int(display));
}

QString TimeAxisTitle(const QString& title, const TimeAxisSettings& time)
{
    if (!time.active()) return title;
    // Removes one trailing parenthesised group, then appends the current unit. Example: "Elapsed
    // (days)" shown in hours becomes "Elapsed (hours)", and a title that was only "(s)" becomes
    // "Time (hours)".
    static const QRegularExpression unit(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString shown = title;
    shown.remove(unit);
    return (shown.isEmpty() ? QStringLiteral("Time") : shown) + QStringLiteral(" (%1)").arg(time.unitText());
}

QString TimeText(const TimeAxisSettings& time, double modelTime)
{
    if (!time.active()) return QString::number(modelTime, 'g', 15);
    // ISO text with the UTC "Z" removed, such as 2020-01-02T03:04:05.
    if (time.display == TimeDisplay::Dates) return time.date(modelTime).toString(Qt::ISODate).remove('Z');
    return QString::number(time.shown(modelTime), 'g', 15);
}

void TimeTicks(const TimeAxisSettings& time, double from, double to, double length, double labelRoom,
               QVector<double>& ticks, QStringList& labels)
{
    ticks.clear();
    labels.clear();
    if (!time.active() || !(to > from) || !std::isfinite(from) || !std::isfinite(to)) return;
    // maxCount is how many labels fit, never less than 1. Example: length 600 with labelRoom 80
    // gives 7.5.
    const double maxCount = std::max(1.0, length / std::max(labelRoom, 1.0));
    if (time.display != TimeDisplay::Dates) {
        const double lo = time.shown(from), hi = time.shown(to);
        const double step = NiceStep((hi - lo) / maxCount);
        QVector<double> shown;
        // The 1e-9 tolerances keep a tick that lands on an end despite rounding. Values that near
        // zero are written as exactly 0, so rounding residue is never labelled, and at most 10000
        // ticks are made.
        for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9 && shown.size() < 10000; v += step)
            shown << (std::fabs(v) < step * 1e-9 ? 0.0 : v);
        labels = TickLabels(shown, QStringLiteral("#,##0.###"), false);
        // Ticks come back in model time, converted from the shown values; the labels stay in shown
        // units.
        for (double v : shown) ticks << time.modelTime(v);
        return;
    }
    const double span = (to - from) * time.unitSeconds;
    // The first step whose tick count fits is taken, and the longest step is the fallback.
    // Example: a 30-day span with maxCount 7.5 rejects the daily step (30 ticks) and takes the
    // weekly one (about 4.3).
    const DateStep* step = &kDateSteps[std::size(kDateSteps) - 1];
    for (const DateStep& s : kDateSteps)
        if (span / s.seconds <= maxCount) {
            step = &s;
            break;
        }
    const QDateTime first = FirstTick(time.date(from), *step), last = time.date(to);
    for (QDateTime t = first; t <= last && ticks.size() < 10000;) {
        // Each position is measured from the start and converted back into model time, the inverse
        // of date().
        ticks << double(time.start.msecsTo(t)) / 1000.0 / time.unitSeconds;
        labels << t.toString(QString::fromLatin1(step->format));
        if (step->unit == DateStep::Year)
            t = t.addYears(int(step->count));
        else if (step->unit == DateStep::Month)
            t = t.addMonths(int(step->count));
        else
            t = t.addSecs(step->count);
    }
}

QString UnitBetweenDates(const QDateTime& from, const QDateTime& to, double elapsed)
{
    if (!from.isValid() || !to.isValid() || !(elapsed > 0)) return {};
    // Seconds per model unit, worked out from the dates and the elapsed model time; a unit matches
    // when it is within 1 percent. Example: dates 10 days apart with elapsed 240 give 3600, so
    // "HOURS".
    const double perUnit = double(from.secsTo(to)) / elapsed;
    for (const char* unit : {"SECONDS", "MINUTES", "HOURS", "DAYS", "YEARS"}) {
        const double seconds = SecondsOfTimeUnit(QString::fromLatin1(unit));
        if (std::fabs(perUnit - seconds) <= 0.01 * seconds) return QString::fromLatin1(unit);
    }
    return {};
}

bool AddsDateColumn(const TimeAxisSettings& time)
{
    return time.active() && time.display == TimeDisplay::Dates;
}

std::string WithDateColumn(const std::string& table, const TimeAxisSettings& time)
{
    if (!AddsDateColumn(time)) return table;
    // Each line split into its cells once, and the "Time" column of each
    // header line (-1 for any other line).
    std::vector<std::vector<std::string_view>> rows;
    std::vector<int> headerColumn;
    // The loop includes from == size, so a table that ends in a newline gets an empty last row and
    // keeps that newline when the rows are joined; an empty table gives one empty row.
    for (std::size_t from = 0; from <= table.size();) {
        std::size_t end = table.find('\n', from);
        if (end == std::string::npos) end = table.size();
        const std::string_view line = std::string_view(table).substr(from, end - from);
        std::vector<std::string_view> row;
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find('\t', at);
            row.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        int header = -1;
        // Only the first cell equal to "Time", in any case, counts. A trailing '\r' is trimmed
        // only for this comparison, and cells are written back unchanged.
        for (std::size_t i = 0; i < row.size() && header < 0; ++i) {
            std::string_view cell = row[i];
            if (!cell.empty() && cell.back() == '\r') cell.remove_suffix(1);
            if (EqualsNoCase(cell, "Time")) header = int(i);
        }
        rows.push_back(std::move(row));
        headerColumn.push_back(header);
        from = end + 1;
    }
    std::string out;
    out.reserve(table.size() + table.size() / 2);
    int column = -1;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::vector<std::string_view>& row = rows[k];
        // What goes after the cell `after`: "Date" after the header's "Time",
        // nothing in a caption line over the header (it keeps its cells over
        // their columns), the date after a time.
        int after = -1;
        std::string added;
        if (headerColumn[k] >= 0) {
            column = after = headerColumn[k];
            added = "Date";
        } else if (row.size() >= 2 && k + 1 < rows.size() && headerColumn[k + 1] >= 0 &&
                   int(row.size()) > headerColumn[k + 1] + 1) {
            after = headerColumn[k + 1];
        } else if (column >= 0 && int(row.size()) > column) {
            std::string_view cell = row[std::size_t(column)];
            if (!cell.empty() && cell.back() == '\r') cell.remove_suffix(1);
            bool ok = false;
            // Tables saved with a decimal comma read as well.
            const double t = QString::fromUtf8(cell.data(), qsizetype(cell.size()))
                                 .replace(QLatin1Char(','), QLatin1Char('.'))
                                 .toDouble(&ok);
            if (ok) {
                after = column;
                added = TimeText(time, t).toStdString();
            }
        }
        if (k > 0) out += '\n';
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += '\t';
            out += row[i];
            // The added cell goes right after the cell at index `after`; with `after` at -1 the
            // row is copied as is.
            if (int(i) == after) (out += '\t') += added;
        }
    }
    return out;
}

QDateTime ParseStartDate(const QString& text)
{
    // A date, year first or the models' month/day/year (with "/" or "-"), and
    // a time of day after "T" or a blank; a trailing "Z" says UTC, as all are.
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d{4})-(\\d{1,2})-(\\d{1,2})|(\\d{1,2})([/-])(\\d{1,2})\\5(\\d{4}))"
                       "(?:[T ](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?Z?$"));
    // The trimmed text must match whole. The year-first form reads groups 1-3; the other form
    // reads the month from 4, the day from 6 and the year from 7, and group 5 needs the same
    // separator twice. Example: "3/14/2021 6:30" gives 2021-03-14 06:30:00 UTC, and any fractional
    // seconds are dropped.
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) return {};
    const bool yearFirst = !m.captured(1).isEmpty();
    const QDate day = yearFirst ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                                : QDate(m.captured(7).toInt(), m.captured(4).toInt(), m.captured(6).toInt());
    const QTime time = m.captured(8).isEmpty()
                           ? QTime(0, 0)
                           : QTime(m.captured(8).toInt(), m.captured(9).toInt(), m.captured(10).toInt());
    // Parts out of range, such as month 13 or hour 25, give an invalid QDateTime.
    if (!day.isValid() || !time.isValid()) return {};
    return QDateTime(day, time, Qt::UTC);
}

}  // namespace quillon
