// The built program, run as a process as a user's script runs it: its exit
// codes, and what a failure leaves on disk.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "FixturePaths.h"

namespace {

// Outcome keeps code at -1 when the process did not end normally, so a test that expects exit code
// 0, 1 or 2 fails in that case.
struct Outcome {
    int code = -1;
    QString out, err;
};

// Program runs the built program as a separate process with the given arguments and returns its
// exit code and both output streams.
Outcome Program(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run where no display is available.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLON_PROGRAM), arguments);
    Outcome run;
    // A crash or a run longer than 120 seconds is recorded as a test failure; the process is
    // killed and waited for, so no child is left running, and the default Outcome is returned.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the program did not end by itself: " << arguments.join(' ').toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The streams are read only after the process has finished, so they hold its whole output,
    // decoded as UTF-8.
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString Farm()
{
    return QString::fromStdString(quillon::test::FixturePath("farm/FB_DETAILS.OUT"));
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    // An unreadable or absent file gives an empty array, so a check on its first bytes fails
    // instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ProgramExit, HelpIsZeroAndABadBatchLineIsTwoWithTheUsage)
{
    // Help exits with 0, and its usage text names the --batch option.
    const Outcome help = Program({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--batch")) << help.out.toStdString();

    // An unknown option exits with 2, and the message is followed by the whole usage text that
    // --help prints.
    const Outcome bad = Program({"--batch", "--frobnicate"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.startsWith("Unknown option \"--frobnicate\".")) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(help.out.trimmed())) << bad.err.toStdString();  // the usage text follows

    // --open as the last argument, with no value after it, is also a usage error with exit code 2.
    const Outcome noValue = Program({"--batch", "--window", "farm", "--open"});
    EXPECT_EQ(noValue.code, 2);
    EXPECT_TRUE(noValue.err.startsWith("Option --open needs a value.")) << noValue.err.toStdString();
}

TEST(ProgramExit, AGoodRunIsZeroAndAFailedOpenIsOne)
{
    QTemporaryDir dir;
    const QString image = dir.filePath("farm.png");
    // A good run exits with 0, writes nothing to stderr, and the image file starts with the PNG
    // signature.
    const Outcome good = Program({"--batch", "--window", "farm", "--open", Farm(), "--image", image});
    EXPECT_EQ(good.code, 0) << good.err.toStdString();
    EXPECT_TRUE(good.err.isEmpty()) << good.err.toStdString();
    EXPECT_TRUE(Bytes(image).startsWith("\x89PNG"));

    // Opening a file that does not exist exits with 1 and writes no image.
    const Outcome failed = Program({"--batch", "--window", "farm", "--open", dir.filePath("missing.out"), "--image",
                                dir.filePath("missing.png")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains("Error: ")) << failed.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.png")));
}

TEST(ProgramExit, AnUnknownWindowIsOneAndTheWindowBeforeItWritesNothing)
{
    QTemporaryDir dir;
    const QString image = dir.filePath("a.png"), data = dir.filePath("a.txt");
    // The second window name is unknown, so the whole run fails before the first window writes
    // anything, even though its options come first; data is the target of both --save and
    // --chart-data.
    const Outcome run = Program({"--batch", "--window", "farm", "--open", Farm(), "--window", "nowhere", "--open", Farm(),
                             "--image", image, "--save", data, "--chart-data", data});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("Error: Unknown window \"nowhere\".")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(image));
    EXPECT_FALSE(QFile::exists(data));
}

// --save, --image and --chart-data where the file cannot be written: an
// error, exit code 1, and nothing in its place. A folder where the file should
// go cannot be replaced (the rename at the end of every write fails): it is
// left as it was.
TEST(ProgramExit, AFileThatCannotBeWrittenIsOneAndLeavesWhatWasThere)
{
    QTemporaryDir dir;
    const QDir top(dir.path());
    // Each taken name is made a folder holding a file called kept, so a write to that name would
    // have to replace a folder.
    for (const char* taken : {"taken.txt", "taken.png"}) {
        ASSERT_TRUE(top.mkpath(taken));
        QFile inside(top.filePath(QString(taken) + "/kept"));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.write("kept");
    }
    // Each option is paired with the extension of the file it writes.
    const struct {
        const char* option;
        const char* extension;
    } commands[] = {{"--save", "txt"}, {"--image", "png"}, {"--chart-data", "txt"}};
    for (const auto& c : commands) {
        // Each option is tried twice: once in a folder that does not exist, and once onto one of
        // the taken folders.
        for (const QString& file : {top.filePath(QString("missing/out.") + c.extension),
                                    top.filePath(QString("taken.") + c.extension)}) {
            SCOPED_TRACE(std::string(c.option) + " " + file.toStdString());
            const Outcome run = Program({"--batch", "--window", "farm", "--open", Farm(), c.option, file});
            EXPECT_EQ(run.code, 1);
            EXPECT_TRUE(run.err.contains("Error: ")) << run.err.toStdString();
            // After each failure the top folder still holds only the two taken folders, so neither
            // the missing folder nor any partly written file is left behind.
            EXPECT_EQ(top.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"taken.png", "taken.txt"}));
            for (const char* taken : {"taken.txt", "taken.png"}) {
                // Each taken folder still holds only kept, and its contents are unchanged.
                EXPECT_EQ(QDir(top.filePath(taken)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                          QStringList{"kept"});
                EXPECT_EQ(Bytes(top.filePath(QString(taken) + "/kept")), "kept");
            }
        }
    }
}
