#pragma once
// Model time as modellers read it: a time axis shows the model's own time,
// or that time in seconds, minutes, hours, days or years, or calendar dates
// counted from a start date. The data keep model time; only the axis, the
// readout under the mouse and the saved chart data show the other forms.
// A year is 365.25 days.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <string>

namespace quillon {

enum class TimeDisplay { Model, Seconds, Minutes, Hours, Days, Years, Dates };

// "model", "seconds", ... "dates" (the batch line's words, in this order).
QStringList TimeDisplayNames();
// Seconds in a time unit named by the models ("SECONDS", "MINUTES", "HOURS",
// "DAYS", "YEARS", any letter case, singular too); 0 for an unknown unit.
double SecondsOfTimeUnit(const QString& unit);

struct TimeAxisSettings {
    double unitSeconds = 0;  // seconds per model time unit; 0: unknown
    TimeDisplay display = TimeDisplay::Model;
    QDateTime start;  // model time 0, in UTC; invalid: none given

    // Whether the axis shows anything but model time: a unit is known, and
    // for dates a start date too.
    bool active() const;
    // Model time in the shown unit (not for dates).
    double shown(double modelTime) const;
    double modelTime(double shownValue) const;
    // The date and time of a model time.
    QDateTime date(double modelTime) const;
    // What the axis title says of the unit: "hours", "date".
    QString unitText() const;
};

// An axis title as drawn: a time axis shown in another unit says so, its
// own unit in parentheses giving way to the one shown ("STORED TIME (hours)").
QString TimeAxisTitle(const QString& title, const TimeAxisSettings& time);

// The text of a model time as the axis shows it (a date as ISO 8601,
// "1990-01-31T12:00:00").
QString TimeText(const TimeAxisSettings& time, double modelTime);

// Ticks (in model time) and their labels over [from, to] for an axis of
// `length` pixels that fits `labelRoom` pixels per label: nice steps of the
// shown unit, or calendar steps (years, months, days, hours) for dates,
// labelled for the step ("1995", "1995-03", "1995-03-14", "1995-03-14 06:00").
void TimeTicks(const TimeAxisSettings& time, double from, double to, double length, double labelRoom,
               QVector<double>& ticks, QStringList& labels);

// The time unit ("DAYS" ...) in which `elapsed` model time lies between two
// dates, where one fits within 1 %; empty otherwise.
QString UnitBetweenDates(const QDateTime& from, const QDateTime& to, double elapsed);

// A saved table (tab-delimited lines) with an ISO 8601 "Date" column after
// each "Time" column while the axis shows dates: after the header's "Time"
// the caption "Date", after each time below it the date; a caption line
// just above the header gets an empty cell there. Unchanged otherwise.
std::string WithDateColumn(const std::string& table, const TimeAxisSettings& time);
// Whether WithDateColumn changes tables (the axis shows dates).
bool AddsDateColumn(const TimeAxisSettings& time);

// Parses a start date typed, given on the batch line or printed by a model:
// ISO 8601 with or without time ("1990-01-01", "1990-01-01T06:30:00", a blank
// for the "T" too), or the models' month/day/year ("4/23/1901", "1-1-1970",
// "4/23/1901 12:00"); invalid when it is none of them or no such day.
QDateTime ParseStartDate(const QString& text);

}  // namespace quillon
