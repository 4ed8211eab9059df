// Remembered settings: recent files, and nothing at all while settings are off.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "ui/MyForm.h"
#include "ui/Settings.h"

using namespace quillon;

namespace {

struct SettingsOn {
    SettingsOn() { SetSettingsEnabled(true); }
    ~SettingsOn() { SetSettingsEnabled(false); }
};

class OpeningForm : public TMyForm {
public:
    OpeningForm() : TMyForm("Opening window", 350) { setObjectName("frmOpeningTest"); }
    QStringList opened;
    bool OpenDroppedFile(const QString& fileName) override
    {
        opened << fileName;
        FileOpened(fileName);
        return true;
    }
};

}  // namespace

TEST(Settings, RecentFilesKeepTheLastTenNewestFirst)
{
    SettingsOn on;
    const QString window = "frmRecentTest";
    WriteSetting(window + "/recentFiles", QStringList());
    QTemporaryDir dir;
    for (int i = 0; i < 12; ++i) AddRecentFile(window, dir.filePath(QString("run%1.lst").arg(i)));
    AddRecentFile(window, dir.filePath("run5.lst"));  // again: moves to the top
    const QStringList files = RecentFiles(window);
    ASSERT_EQ(files.size(), 10);
    EXPECT_EQ(files.first(), dir.filePath("run5.lst"));
    EXPECT_EQ(files[1], dir.filePath("run11.lst"));
    EXPECT_FALSE(files.contains(dir.filePath("run0.lst")));
    EXPECT_EQ(ReadSetting(window + "/lastFolder").toString(), dir.path());
}

TEST(Settings, OffMeansNothingIsReadOrWritten)
{
    {
        SettingsOn on;
        WriteSetting("frmOffTest/recentFiles", QStringList{"/data/kept.lst"});
    }
    ASSERT_FALSE(SettingsEnabled());  // as in batch runs and with --no-settings
    EXPECT_TRUE(RecentFiles("frmOffTest").isEmpty());
    AddRecentFile("frmOffTest", "/data/new.lst");
    SettingsOn on;
    EXPECT_EQ(RecentFiles("frmOffTest"), QStringList{"/data/kept.lst"});
}

TEST(Settings, ADroppedFileOpensAndJoinsRecentFiles)
{
    SettingsOn on;
    OpeningForm form;
    WriteSetting("frmOpeningTest/recentFiles", QStringList());
    QTemporaryDir dir;
    const QString file = dir.filePath("model.lst");
    QFile(file).open(QIODevice::WriteOnly);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // As the platform does: the drag enters the window (which accepts it), then drops.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    EXPECT_EQ(form.opened, QStringList{file});
    EXPECT_EQ(RecentFiles("frmOpeningTest").value(0), file);
    // The Recent Files menu lists it and opens it again.
    emit form.RecentFilesMenu()->aboutToShow();
    ASSERT_FALSE(form.RecentFilesMenu()->actions().isEmpty());
    form.RecentFilesMenu()->actions().first()->trigger();
    EXPECT_EQ(form.opened.size(), 2);
}
