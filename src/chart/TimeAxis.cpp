#include "chart/TimeAxis.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "chart/ChartStyles.h"

namespace quillon {

namespace {

constexpr double kDay = 86400;
constexpr double kYear = 365.25 * kDay;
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
        int y = d.year() - ((d.year() % step.count) + step.count) % step.count;
        QDateTime t(QDate(y, 1, 1), QTime(0, 0), Qt::UTC);
        while (t < from) t = t.addYears(int(step.count));
        return t;
    }
    if (step.unit == DateStep::Month) {
        const int m0 = (d.month() - 1) / int(step.count) * int(step.count) + 1;
        QDateTime t(QDate(d.year(), m0, 1), QTime(0, 0), Qt::UTC);
        while (t < from) t = t.addMonths(int(step.count));
        return t;
    }
    // Seconds: whole multiples of the step since midnight (weeks since the day).
    const QDateTime midnight(d, QTime(0, 0), Qt::UTC);
    const qint64 into = midnight.secsTo(from);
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
    return start.addMSecs(qint64(std::llround(modelTime * unitSeconds * 1000.0)));
}

QString TimeAxisSettings::unitText() const
{
    return display == TimeDisplay::Dates ? QStringLiteral("date") : TimeDisplayNames().value(int(display));
}

QString TimeAxisTitle(const QString& title, const TimeAxisSettings& time)
{
    if (!time.active()) return title;
    static const QRegularExpression unit(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString shown = title;
    shown.remove(unit);
    return (shown.isEmpty() ? QStringLiteral("Time") : shown) + QStringLiteral(" (%1)").arg(time.unitText());
}

QString TimeText(const TimeAxisSettings& time, double modelTime)
{
    if (!time.active()) return QString::number(modelTime, 'g', 15);
    if (time.display == TimeDisplay::Dates) return time.date(modelTime).toString(Qt::ISODate).remove('Z');
    return QString::number(time.shown(modelTime), 'g', 15);
}

void TimeTicks(const TimeAxisSettings& time, double from, double to, double length, double labelRoom,
               QVector<double>& ticks, QStringList& labels)
{
    ticks.clear();
    labels.clear();
    if (!time.active() || !(to > from) || !std::isfinite(from) || !std::isfinite(to)) return;
    const double maxCount = std::max(1.0, length / std::max(labelRoom, 1.0));
    if (time.display != TimeDisplay::Dates) {
        const double lo = time.shown(from), hi = time.shown(to);
        const double step = NiceStep((hi - lo) / maxCount);
        QVector<double> shown;
        for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9 && shown.size() < 10000; v += step)
            shown << (std::fabs(v) < step * 1e-9 ? 0.0 : v);
        labels = TickLabels(shown, QStringLiteral("#,##0.###"), false);
        for (double v : shown) ticks << time.modelTime(v);
        return;
    }
    const double span = (to - from) * time.unitSeconds;
    const DateStep* step = &kDateSteps[std::size(kDateSteps) - 1];
    for (const DateStep& s : kDateSteps)
        if (span / s.seconds <= maxCount) {
            step = &s;
            break;
        }
    const QDateTime first = FirstTick(time.date(from), *step), last = time.date(to);
    for (QDateTime t = first; t <= last && ticks.size() < 10000;) {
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

QDateTime ParseStartDate(const QString& text)
{
    const QString t = text.trimmed();
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        if (day.isValid()) d = QDateTime(day, QTime(0, 0));
    }
    if (!d.isValid()) {
        static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
        if (const auto m = mdy.match(t); m.hasMatch())
            d = QDateTime(QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()), QTime(0, 0));
    }
    if (!d.isValid()) return {};
    d.setTimeSpec(Qt::UTC);
    return d;
}

}  // namespace quillon
