// What the chart draws, read back through its layout report: nothing at the
// data's extremes cut by the frame, tick labels that tell ticks apart,
// legends that never drop entries silently, markers only where they can be
// seen, and flag values drawn as gaps. Set QUILLON_CHART_SAMPLE_DIR to keep
// PNGs of the charts for looking at.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <functional>

#include "chart/ChartData.h"
#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"
#include "chart/ChartView.h"
#include "chart/CommaLocale.h"
#include "chart/RangeSeries.h"
#include "chart/TimeAxis.h"
#include "chart/ValuesToIgnoreList.h"

using namespace quillon;

namespace {

QJsonObject Layout(ChartView& view, QSize size)
{
    const QByteArray json = view.layoutJson(size);
    const QString dir = qEnvironmentVariable("QUILLON_CHART_SAMPLE_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        view.renderImage(size).save(
            QDir(dir).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
    }
    return QJsonDocument::fromJson(json).object();
}

QJsonObject AxisOf(const QJsonObject& layout, const QString& side)
{
    for (const QJsonValue& a : layout["axes"].toArray())
        if (a.toObject()["side"].toString() == side) return a.toObject();
    ADD_FAILURE() << "no axis " << side.toStdString();
    return {};
}

QStringList Ticks(const QJsonObject& axis)
{
    QStringList out;
    for (const QJsonValue& t : axis["ticks"].toArray()) out << t.toString();
    return out;
}

void ExpectDistinctNeighbours(const QStringList& ticks, const std::string& what)
{
    EXPECT_GE(ticks.size(), 2) << what;
    for (int i = 1; i < ticks.size(); ++i)
        EXPECT_NE(ticks[i], ticks[i - 1]) << what << ": " << ticks.join(" | ").toStdString();
    for (const QString& t : ticks) EXPECT_LE(t.size(), 16) << what << ": " << t.toStdString();
}

}  // namespace

// Every kind of series with points at the data's extremes: each point's
// marker, bar or bubble stands wholly inside the frame, at both usual sizes.
TEST(ChartLayout, ExtremesStandWhollyInsideTheFrame)
{
    struct Case {
        const char* name;
        std::function<void(ChartModel&)> build;
    };
    const Case cases[] = {
        {"line with markers",
         [](ChartModel& c) {
             ChartSeries& s = c.addSeries(SeriesKind::Line);
             s.markerVisible = true;
             for (int i = 0; i < 12; ++i) s.addXY(i, i % 2 ? -3.5e-4 : 7.25e-4);
         }},
        {"points",
         [](ChartModel& c) {
             ChartSeries& s = c.addSeries(SeriesKind::Point);
             s.markerHorizSize = s.markerVertSize = 6;
             for (int i = 0; i < 30; ++i) s.addXY(100 + i, std::sin(i) * 50);
         }},
        {"bars",
         [](ChartModel& c) {
             ChartSeries& in = c.addSeries(SeriesKind::Bar);
             ChartSeries& out = c.addSeries(SeriesKind::Bar);
             for (int i = 0; i < 8; ++i) {
                 in.add(1000 * (i + 1), QStringLiteral("In %1").arg(i));
                 out.add(900 * (i + 1));
             }
         }},
        {"bubbles",
         [](ChartModel& c) {
             ChartSeries& s = c.addSeries(SeriesKind::Bubble);
             s.addBubble(0, 0, 3);
             s.addBubble(10, 5, 1);
             s.addBubble(20, -4, 2.5);
         }},
        {"range",
         [](ChartModel& c) {
             auto& r = c.addSeries<TRangeSeries>();
             r.AddRange("K1", Qt::red, 5, 6, 4, 7, 3, Qt::blue, Qt::green);
             r.AddRange("K2", Qt::red, -2, -1, -3, 0, -4, Qt::blue, Qt::green);
         }},
    };
    for (const Case& c : cases)
        for (QSize size : {QSize(1000, 700), QSize(640, 480)}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            ChartView view;
            c.build(view.model());
            const QJsonObject layout = Layout(view, size);
            for (const QJsonValue& v : layout["series"].toArray()) {
                const QJsonObject s = v.toObject();
                EXPECT_GT(s["points"].toInt(), 0);
                EXPECT_EQ(s["inside"].toInt(), s["points"].toInt());
            }
        }
}

TEST(ChartLayout, BarsKeepZeroAtTheFrameAndTheirTopsInside)
{
    ChartView view;
    ChartSeries& bars = view.model().addSeries(SeriesKind::Bar);
    bars.add(40, "TOTAL IN");
    bars.add(38.5, "TOTAL OUT");
    const QJsonObject layout = Layout(view, QSize(1000, 700));
    const QJsonObject left = AxisOf(layout, "left");
    EXPECT_EQ(left["min"].toDouble(), 0.0);
    EXPECT_GT(left["max"].toDouble(), 40.0);
    EXPECT_EQ(layout["series"].toArray()[0].toObject()["inside"].toInt(), 2);
}

// Neighbouring tick labels differ for spans from 1e-6 to 1e12, around zero
// and far from it, with either decimal separator.
TEST(ChartLayout, TickLabelsTellTicksApart)
{
    struct Case {
        double from, to;
    };
    const Case spans[] = {{0, 1e-6},     {0, 1.2e-4},         {-3e-4, 5e-4}, {0.998, 1.0}, {99.9991, 99.9999},
                          {0, 1},        {1e5, 1e5 + 0.5},    {0, 3.7e8},    {0, 1e12},    {1e12, 1e12 + 3e4},
                          {-2e11, 4e11}, {123456.7, 123456.9}};
    auto run = [&](const std::string& locale) {
        for (const Case& c : spans)
            for (QSize size : {QSize(1000, 700), QSize(640, 480)}) {
                ChartView view;
                ChartSeries& s = view.model().addSeries(SeriesKind::Line);
                for (int i = 0; i <= 20; ++i)
                    s.addXY(c.from + (c.to - c.from) * i / 20, c.from + (c.to - c.from) * i / 20);
                const QJsonObject layout = Layout(view, size);
                const std::string what = locale + " " + std::to_string(c.from) + ".." + std::to_string(c.to);
                ExpectDistinctNeighbours(Ticks(AxisOf(layout, "left")), what + " left");
                ExpectDistinctNeighbours(Ticks(AxisOf(layout, "bottom")), what + " bottom");
            }
    };
    run("dot");
    quillon::testing::CommaLocale comma;
    if (comma.active()) run("comma");
}

TEST(ChartLayout, TickLabelMasksGainOnlyTheDigitsTheStepNeeds)
{
    // The mask's labels stay while they differ.
    EXPECT_EQ(TickLabels({0, 500, 1000, 1500}, "#,##0.###", false), QStringList({"0", "500", "1,000", "1,500"}));
    // A ratio axis: the step needs a fourth decimal.
    EXPECT_EQ(TickLabels({0.9985, 0.999, 0.9995, 1}, "#,##0.###", false),
              QStringList({"0.9985", "0.9990", "0.9995", "1.0000"}));
    // Residuals of about 1e-4 no longer all read "0".
    EXPECT_EQ(TickLabels({-0.0002, -0.0001, 0, 0.0001}, "#,##0.###", false),
              QStringList({"-0.0002", "-0.0001", "0.0000", "0.0001"}));
    // Large magnitudes in scientific notation, with the digits their step needs.
    EXPECT_EQ(TickLabels({1e12, 1.5e12, 2e12}, "#,##0.###", false), QStringList({"1.0E+12", "1.5E+12", "2.0E+12"}));
    // Decades of a logarithmic axis each in their own shortest form.
    EXPECT_EQ(TickLabels({1e-6, 1e-5, 1e-4, 1e-3}, "#,##0.###", true),
              QStringList({"1E-06", "0.00001", "0.0001", "0.001"}));
}

// A legend that cannot hold every entry flows into columns, then uses a
// smaller font, and only then ends with "… and N more".
TEST(ChartLayout, LegendsNeverDropEntriesSilently)
{
    for (int n : {44, 400}) {
        SCOPED_TRACE(n);
        ChartView view;
        view.model().addTitle("Farm Budget");  // the legend starts below the title
        view.model().addTitle("FB_DETAILS.OUT");
        for (int i = 0; i < n; ++i) {
            ChartSeries& s = view.model().addSeries(SeriesKind::Line);
            s.title = QStringLiteral("Farm %1 Q-total-in").arg(i + 1);
            s.addXY(0, i);
            s.addXY(1, i + 1);
        }
        const QJsonObject layout = Layout(view, QSize(1000, 700));
        const QJsonObject legend = layout["legend"].toObject();
        const QJsonObject frame = layout["frame"].toObject();
        // Beside the plot, never over it.
        EXPECT_GE(legend["left"].toInt(), frame["left"].toInt() + frame["width"].toInt());
        EXPECT_LE(legend["left"].toInt() + legend["width"].toInt(), 1000);
        EXPECT_LE(legend["top"].toInt() + legend["height"].toInt(), 700);
        EXPECT_EQ(legend["total"].toInt(), n);
        if (n == 44) {
            EXPECT_EQ(legend["drawn"].toInt(), 44);
            EXPECT_FALSE(legend["more"].toBool());
        } else {
            EXPECT_GT(legend["drawn"].toInt(), 44);
            EXPECT_LT(legend["drawn"].toInt(), n);
            EXPECT_TRUE(legend["more"].toBool());
            EXPECT_EQ(view.model().legendHidden.size(), n - legend["drawn"].toInt());
            EXPECT_EQ(view.model().legendHidden.back(), QStringLiteral("Farm 400 Q-total-in"));
        }
    }
}

TEST(ChartLayout, MarkersOnlyWhereTheyCanBeToldApart)
{
    struct Case {
        int points;
        bool chosen;
        bool markers;
    };
    for (const Case c :
         {Case{20, false, true}, Case{5000, false, false}, Case{361, false, false}, Case{5000, true, true}}) {
        SCOPED_TRACE(std::to_string(c.points) + (c.chosen ? " chosen" : ""));
        ChartView view;
        ChartSeries& s = view.model().addSeries(SeriesKind::Line);
        s.markerVisible = true;
        s.markerChosen = c.chosen;
        for (int i = 0; i < c.points; ++i) s.addXY(i, std::sin(i * 0.01));
        const QJsonObject series = Layout(view, QSize(1000, 700))["series"].toArray()[0].toObject();
        EXPECT_EQ(series["markers"].toBool(), c.markers);
        EXPECT_EQ(series["points"].toInt(), c.points);
    }
}

// A dry cell's 1E30 and a concentration file's -999 among the values: gaps,
// out of the axis range, counted; the saved chart data keep them as read.
TEST(ChartLayout, FlagValuesAreGapsNotData)
{
    ChartView view;
    view.model().ignore = DefaultValuesToIgnore();
    ChartSeries& s = view.model().addSeries(SeriesKind::Line);
    s.title = "(3,2,1)";
    const double ys[] = {98.6, 1e30, 97.25, -999, 96.5, -999.99};
    for (int i = 0; i < 6; ++i) s.addXY(i, ys[i]);
    const QJsonObject layout = Layout(view, QSize(1000, 700));
    const QJsonObject left = AxisOf(layout, "left");
    EXPECT_GT(left["min"].toDouble(), 95.0);
    EXPECT_LT(left["max"].toDouble(), 100.0);
    for (const QString& t : Ticks(left)) EXPECT_LE(t.size(), 8) << t.toStdString();
    const QJsonObject series = layout["series"].toArray()[0].toObject();
    EXPECT_EQ(series["ignored"].toInt(), 3);
    EXPECT_EQ(series["points"].toInt(), 3);
    EXPECT_EQ(series["inside"].toInt(), 3);
    EXPECT_EQ(ChartDataText(view.model()),
              "(3,2,1)\r\nX\tY\tIgnored\r\n0\t98.6\t\r\n1\t1E30\tyes\r\n2\t97.25\t\r\n3\t-999\tyes\r\n"
              "4\t96.5\t\r\n5\t-999.99\tyes\r\n");

    // With the list off only the 1E30 is left out.
    view.model().ignore.enabled = false;
    const QJsonObject off = Layout(view, QSize(1000, 700));
    EXPECT_EQ(off["series"].toArray()[0].toObject()["ignored"].toInt(), 1);
    EXPECT_LT(AxisOf(off, "left")["min"].toDouble(), -999.0);
}

TEST(ChartLayout, ValuesToIgnoreTextReadsBack)
{
    ValuesToIgnore v;
    EXPECT_TRUE(ParseValuesToIgnore("-999;1e30", v).isEmpty());
    EXPECT_TRUE(v.enabled);
    EXPECT_EQ(v.values, (std::vector<double>{-999, 1e30}));
    EXPECT_EQ(ValuesToIgnoreText(DefaultValuesToIgnore()), "1E30; -1E30; -999; -999.99; -888");
    EXPECT_TRUE(ParseValuesToIgnore("none", v).isEmpty());
    EXPECT_FALSE(v.enabled);
    EXPECT_FALSE(ParseValuesToIgnore("-999; dry", v).isEmpty());
    EXPECT_FALSE(v.enabled);  // left as it was
    // A float-printed flag matches the list's value.
    EXPECT_TRUE(DefaultValuesToIgnore().matches(double(float(-999.99))));
    EXPECT_FALSE(DefaultValuesToIgnore().matches(-999.5));
}

TEST(ChartLayout, ValuesReadAsFourByteRealsAreWrittenAsStored)
{
    ChartModel chart;
    ChartSeries& s = chart.addSeries(SeriesKind::Line);
    s.title = "head";
    s.realSize = 4;
    s.xRealSize = 4;
    s.addXY(double(1.1f), double(98.60511f));
    ChartSeries& d = chart.addSeries(SeriesKind::Line);
    d.title = "double";
    d.realSize = 8;
    d.addXY(1, -86.694836);
    EXPECT_EQ(ChartDataText(chart), "head\r\nX\tY\r\n1.1\t98.60511\r\n\r\ndouble\r\nX\tY\r\n1\t-86.694836\r\n");
}

// Time shown as modellers read it: model time in another unit, or calendar
// dates from a start date, with ticks at calendar steps for the span shown.
TEST(TimeAxis, UnitsDatesAndCalendarTicks)
{
    struct Case {
        const char* unit;
        double modelTime;
        const char* date;
    } cases[] = {
        {"DAYS", 0, "1990-01-01T00:00:00"},         {"DAYS", 31, "1990-02-01T00:00:00"},
        {"DAYS", 59.5, "1990-03-01T12:00:00"},      {"DAYS", 365 + 365 + 59, "1992-02-29T00:00:00"},
        {"YEARS", 1, "1991-01-01T06:00:00"},        {"HOURS", 36, "1990-01-02T12:00:00"},
        {"SECONDS", 3600.5, "1990-01-01T01:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.modelTime));
        TimeAxisSettings t;
        t.unitSeconds = SecondsOfTimeUnit(c.unit);
        t.display = TimeDisplay::Dates;
        t.start = ParseStartDate("1990-01-01");
        ASSERT_TRUE(t.active());
        EXPECT_EQ(TimeText(t, c.modelTime).left(19), QString::fromLatin1(c.date));
    }
    // Start dates as typed, given on the batch line and printed by the models.
    struct Form {
        const char* text;
        const char* iso;  // empty: not a date
    } forms[] = {
        {"4/23/1901", "1901-04-23T00:00:00"},
        {"1-1-1970", "1970-01-01T00:00:00"},
        {"1/1/1970 06:30:00", "1970-01-01T06:30:00"},
        {"2000-01-01T00:00:00", "2000-01-01T00:00:00"},
        {"2000-03-01 12:00", "2000-03-01T12:00:00"},
        {"1990-06-01", "1990-06-01T00:00:00"},
        {"2000-01-01T00:00:00Z", "2000-01-01T00:00:00"},
        {"2/29/1900", ""},
        {"4/23-1901", ""},
        {"next spring", ""},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.text);
        const QDateTime d = ParseStartDate(f.text);
        EXPECT_EQ(d.isValid() ? d.toString(Qt::ISODate).remove('Z') : QString(), QString::fromLatin1(f.iso));
    }
    EXPECT_EQ(SecondsOfTimeUnit("Day"), 86400);
    EXPECT_EQ(SecondsOfTimeUnit("fortnights"), 0);

    // Ticks for spans of hours, months and decades, labelled for the step.
    TimeAxisSettings days;
    days.unitSeconds = 86400;
    days.display = TimeDisplay::Dates;
    days.start = ParseStartDate("1990-01-01");
    QVector<double> ticks;
    QStringList labels;
    TimeTicks(days, 0.1, 0.9, 800, 120, ticks, labels);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), "1990-01-01 06:00");
    TimeTicks(days, 0, 200, 800, 120, ticks, labels);
    EXPECT_EQ(labels.front(), "1990-01");
    EXPECT_EQ(labels.back(), "1990-07");
    TimeTicks(days, 0, 365.25 * 40, 800, 120, ticks, labels);
    EXPECT_EQ(labels.front(), "1990");
    EXPECT_EQ(labels.back(), "2030");
    for (int i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]);

    // Another unit: the title says it, the ticks count in it.
    TimeAxisSettings hours = days;
    hours.display = TimeDisplay::Hours;
    EXPECT_EQ(TimeAxisTitle("STORED TIME (days)", hours), "STORED TIME (hours)");
    TimeTicks(hours, 0, 2, 800, 60, ticks, labels);
    EXPECT_EQ(labels.front(), "0");
    EXPECT_DOUBLE_EQ(hours.shown(ticks.back()), labels.back().remove(',').toDouble());
    // Without a unit nothing changes.
    TimeAxisSettings unknown;
    unknown.display = TimeDisplay::Dates;
    unknown.start = days.start;
    EXPECT_FALSE(unknown.active());
    EXPECT_EQ(TimeAxisTitle("time", unknown), "time");
}

// The windows' saved tables: a date after each time, "Date" after the
// header's "Time", a caption line over the header kept over its columns.
TEST(TimeAxis, SavedTablesGetADateColumn)
{
    TimeAxisSettings time;
    time.unitSeconds = 86400;
    time.display = TimeDisplay::Dates;
    time.start = ParseStartDate("1996-02-28");
    const std::string budgets = "\nRATES\nStress Period\tTime Step\tTime\tIn: STORAGE\n1\t1\t1\t0.5\n2\t3\t1.5\t0.25\n";
    EXPECT_EQ(WithDateColumn(budgets, time),
              "\nRATES\nStress Period\tTime Step\tTime\tDate\tIn: STORAGE\n1\t1\t1\t1996-02-29T00:00:00\t0.5\n"
              "2\t3\t1.5\t1996-02-29T12:00:00\t0.25\n");
    const std::string heads = "\t(Column,Row,Layer)\r\nTime\t(1,1,1)\r\n30\t98\r\n";
    EXPECT_EQ(WithDateColumn(heads, time),
              "\t\t(Column,Row,Layer)\r\nTime\tDate\t(1,1,1)\r\n30\t1996-03-29T00:00:00\t98\r\n");
    // Not shown as dates: the table as it was.
    time.display = TimeDisplay::Days;
    EXPECT_EQ(WithDateColumn(heads, time), heads);
}

TEST(TimeAxis, ChartDataAndLayoutOfADatedChart)
{
    ChartView view;
    ChartSeries& s = view.model().addSeries(SeriesKind::Line);
    s.title = "(3,2,1)";
    s.addXY(0, 10);
    s.addXY(31, 11);
    ChartAxis& bottom = view.model().bottomAxis();
    bottom.title = "time";
    bottom.time.unitSeconds = 86400;
    bottom.time.display = TimeDisplay::Dates;
    bottom.time.start = ParseStartDate("2001-01-01");
    EXPECT_EQ(ChartDataText(view.model()),
              "(3,2,1)\r\nX\tDate\tY\r\n0\t2001-01-01T00:00:00\t10\r\n31\t2001-02-01T00:00:00\t11\r\n");
    const QJsonObject axis = AxisOf(Layout(view, QSize(1000, 700)), "bottom");
    EXPECT_TRUE(axis["dates"].toBool());
    EXPECT_EQ(axis["title"].toString(), "time (date)");
    ExpectDistinctNeighbours(Ticks(axis), "dates");
}
