// "quillon -convert" as a job script runs it: on a machine without a display
// and with nothing on standard error but the program's own messages.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "arrays/ArrayFileWriter.h"

using namespace quillon::testing;

TEST(ConvertProcess, RunsWithoutADisplayAndQuietly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ArrayFileWriter file(4);
    file.FullBudget({1, 1, R16("STORAGE"), 2, 2, 1}, {1, 2, 3, 4});
    const QString input = dir.filePath("model.cbc");
    QFile out(input);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.bytes.data(), static_cast<qint64>(file.bytes.size()));
    out.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    // Whatever the run remembers stays in the test's folder.
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath("config"));
    QProcess quillon;
    quillon.setProcessEnvironment(env);
    quillon.setWorkingDirectory(dir.path());
    quillon.start(QStringLiteral(QUILLON_PROGRAM), {QStringLiteral("-CONVERT"), input});
    ASSERT_TRUE(quillon.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(quillon.readAllStandardError());
    EXPECT_EQ(quillon.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quillon.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(errors.toStdString(), "");
    EXPECT_GT(QFileInfo(dir.filePath("model.f1")).size(), 0);
}
