// Every time-series window shows a run's output with calendar dates from the
// start date its files print, and saves the dates beside the model time; the
// stress periods are marked where the window knows them.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include "FixturePaths.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "ui/MyForm.h"

using namespace quillon;

namespace {

// Relative to the fixtures folder, where "../../examples/" reaches the bundled examples.
QString Source(const char* relative)
{
    return QString::fromStdString(test::FixturesDir()) + "/" + relative;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened, so Copy flags a missing source.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fresh program windows and a fresh temporary folder per test. TearDown destroys the windows and
// resets program ending, so the next SetUp can create them again.
class CalendarTime : public ::testing::Test {
protected:
    void SetUp() override { CreateWindows(); }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
    }
    // A copy of `source` in the run folder, with `insert` after its first line.
    QString Copy(const QString& source, const QString& name, const QByteArray& insert = {})
    {
        QByteArray bytes = ReadAll(source);
        EXPECT_FALSE(bytes.isEmpty()) << source.toStdString();
        // indexOf gives -1 when there is no newline, so the insert then goes at position 0, in
        // front of everything.
        if (!insert.isEmpty()) bytes.insert(bytes.indexOf('\n') + 1, insert);
        Write(name, bytes);
        return dir.filePath(name);
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    int Run(QStringList args, QString& errors)
    {
        QTextStream err(&errors);
        return RunBatch(ParseBatchArguments(args), err);
    }
    // An empty object when the layout file is missing or unparsable, or has no bottom axis, so the
    // checks on it read false instead of failing to find a key.
    QJsonObject BottomAxis(const QString& layoutFile)
    {
        const QJsonObject layout = QJsonDocument::fromJson(ReadAll(layoutFile)).object();
        for (const QJsonValue& v : layout["axes"].toArray())
            if (v.toObject()["side"].toString() == "bottom") return v.toObject();
        return {};
    }
    QTemporaryDir dir;
};

// savedRow holds the model time with the date that follows from the run's start date; periodLabel
// is null where no stress-period line is expected.
struct Case {
    const char* name;
    QStringList before;  // window and controls before --open
    QString file;        // made in SetUp of the case
    QStringList after;
    const char* savedRow;     // the start of a row of the saved table
    const char* periodLabel;  // a stress-period line drawn, or null
};

}  // namespace

TEST_F(CalendarTime, EveryTimeSeriesWindowShowsAndSavesDates)
{
    const QString examples = Source("../../examples/");
    // Each run's files print its start (and where needed its unit) as that model does.
    const QString listing = Copy(examples + "flow_model.lst", "flow.lst", " START_DATE 4/23/1901\n");
    const QString heads = Copy(examples + "hydrographs/heads.bhd", "heads.bhd");
    // Start date and units come from the name file, and the DAYS unit from its listing; time 30
    // from 1 January 1970 gives 1970-01-31.
    Write("heads.nam", "# Name file; xul:0; yul:0; start_datetime:1/1/1970; units:meters\nLIST 2 heads.lst\n");
    Write("heads.lst", "                                  MODEL TIME UNIT IS DAYS\n");
    const QString flows = Copy(examples + "cellbudgets/model.cbc", "model.cbc");
    // Unit of hours with the simulation start of 2000-01-01, so time 10 is 2000-01-01T10:00:00.
    Write("model.lst", " MODEL TIME UNIT IS HOURS\n");
    Write("mfsim.lst", "  START_DATE_TIME 2000-01-01T00:00:00\n");
    const QString lakes =
        Copy(examples + "lakes/lake_model.lst", "lakes.lst", " MODEL TIME UNIT IS DAYS\n START_DATE 4/23/1901\n");
    const QString farm = Copy(Source("farm/model_fb_details.txt"), "model_fb_details.txt");

    const Case cases[] = {
        {"budgets",
         {"--window", "budgets", "--set", "rgDataSource=AQUILEX", "--answer", "DAYS"},
         listing,
         {"--set", "rgPlotType=1"},
         "1\t1\t10\t1901-05-03T00:00:00\t",
         "SP 2"},
        {"hydrographs",
         {"--window", "hydrographs", "--set", "rgProgramChoice=0", "--set", "dgDataPoints=1:1,1,1,Yes"},
         heads,
         {},
         "30\t1970-01-31T00:00:00\t",
         nullptr},
        {"cell flows",
         {"--window", "cellflows"},
         flows,
         {"--set", "clbDataSets=Flow Right Face:true", "--set", "dgCells=1:5,3,1,true", "--set", "btnUpdatePlot=true"},
         "10\t2000-01-01T10:00:00\t",
         nullptr},
        {"lakes",
         {"--window", "lakes"},
         lakes,
         {"--set", "comboGraphType=Stage vs. Time"},
         "30.438\t1901-05-23T10:30:43\t",
         "SP 3"},
        {"farm", {"--window", "farm"}, farm, {}, "31\t2001-02-01T00:00:00\t", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString layout = dir.filePath(QStringLiteral("%1.json").arg(c.name).replace(' ', '_'));
        const QString saved = dir.filePath(QStringLiteral("%1.txt").arg(c.name).replace(' ', '_'));
        // TimeAxis=dates is set before --open, and StressPeriods only in cases that expect a
        // period line; --size fixes the chart size for the layout.
        QStringList args = c.before;
        args << "--set"
             << "TimeAxis=dates";
        if (c.periodLabel)
            args << "--set"
                 << "StressPeriods=true";
        args << "--open" << c.file << c.after << "--size"
             << "1000x700"
             << "--chart-layout" << layout << "--save" << saved;
        QString errors;
        ASSERT_EQ(Run(args, errors), 0) << errors.toStdString();
        const QJsonObject bottom = BottomAxis(layout);
        EXPECT_TRUE(bottom["dates"].toBool());
        const QJsonArray ticks = bottom["ticks"].toArray();
        ASSERT_FALSE(ticks.isEmpty());
        // Calendar labels: a year first.
        for (const QJsonValue& t : ticks)
            EXPECT_TRUE(t.toString().contains(QRegularExpression("^\\d{4}"))) << t.toString().toStdString();
        const QString table = QString::fromUtf8(ReadAll(saved));
        EXPECT_TRUE(table.contains(QStringLiteral("Time\tDate\t"))) << table.left(300).toStdString();
        EXPECT_TRUE(table.contains(QString::fromLatin1(c.savedRow))) << table.left(600).toStdString();
        QStringList labels;
        for (const QJsonValue& l : bottom["lines"].toArray()) labels << l.toObject()["label"].toString();
        // Without StressPeriods no vertical line may be drawn, so the label list must be empty.
        if (c.periodLabel)
            EXPECT_TRUE(labels.contains(QString::fromLatin1(c.periodLabel))) << labels.join(',').toStdString();
        else
            EXPECT_TRUE(labels.isEmpty());
    }
}

// Dates asked for where the run prints no start date: said, and the run fails;
// a start date given on the batch line before the file serves.
TEST_F(CalendarTime, AMissingStartDateIsSaidAndCanBeGiven)
{
    // Only a time unit is inserted, no start date.
    const QString lakes =
        Copy(Source("../../examples/lakes/lake_model.lst"), "nodate.lst", " MODEL TIME UNIT IS DAYS\n");
    const QString layout = dir.filePath("l.json");
    QString errors;
    EXPECT_EQ(Run({"--window", "lakes", "--set", "TimeAxis=dates", "--open", lakes, "--chart-layout", layout}, errors),
              1);
    EXPECT_TRUE(errors.contains("nodate.lst and its run print no start date")) << errors.toStdString();
    // After the failure, the bottom axis must not be in dates.
    EXPECT_FALSE(BottomAxis(layout)["dates"].toBool());

    // Asked for after the file was opened: said as well.
    errors.clear();
    // Switching to dates after --open fails the same way.
    EXPECT_EQ(Run({"--window", "lakes", "--set", "TimeAxis=model", "--open", lakes, "--set", "TimeAxis=dates"}, errors),
              1);
    EXPECT_TRUE(errors.contains("nodate.lst and its run print no start date")) << errors.toStdString();

    errors.clear();
    // StartDate given before --open stands in for the missing one, so the first tick starts with
    // 1990.
    EXPECT_EQ(Run({"--window", "lakes", "--set", "StartDate=1990-01-01T00:00:00", "--set", "TimeAxis=dates", "--open",
                   lakes, "--set", "comboGraphType=Stage vs. Time", "--chart-layout", layout},
                  errors),
              0)
        << errors.toStdString();
    const QJsonObject bottom = BottomAxis(layout);
    EXPECT_TRUE(bottom["dates"].toBool());
    EXPECT_TRUE(bottom["ticks"].toArray().first().toString().startsWith("1990"))
        << bottom["ticks"].toArray().first().toString().toStdString();
}
