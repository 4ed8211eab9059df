// Remembered settings: recent files, and nothing at all while settings are off.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>

#include "TestWindows.h"
#include "common/Errors.h"
#include "ui/Guarded.h"
#include "ui/MyForm.h"
#include "ui/Prompts.h"
#include "ui/Settings.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using quillon::testing::PromptsInUse;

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

// The open dialog offers the chosen file; it joins Recent Files only when
// the command that chose it ends without an error, and no error or warning
// (a file holding none of the data asked for) was shown before.
TEST(Settings, AFileJoinsRecentFilesOnlyWhenItWasRead)
{
    SettingsOn on;
    ScriptedPrompts prompts;
    SetAppPrompts(&prompts);
    const QString window = "frmReadTest";
    WriteSetting(window + "/recentFiles", QStringList());
    QTemporaryDir dir;
    const QString good = dir.filePath("good.lst");
    guarded(nullptr, [&] {
        OfferRecentFile(window, dir.filePath("unreadable.lst"));
        throw EInOutError("\"unreadable.lst\" cannot be read.", 100);
    });
    guarded(nullptr, [&] {
        OfferRecentFile(window, dir.filePath("nodata.lst"));
        DropOfferedRecentFile();  // as the desktop prompts do when they show a warning
    });
    EXPECT_TRUE(RecentFiles(window).isEmpty());
    guarded(nullptr, [&] {
        OfferRecentFile(window, good);
        guarded(nullptr, [] {});  // an inner command does not settle the outer one's file
        EXPECT_TRUE(RecentFiles(window).isEmpty());
    });
    EXPECT_EQ(RecentFiles(window), QStringList{QFileInfo(good).absoluteFilePath()});
    SetAppPrompts(nullptr);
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

namespace {

// A window with one choice of every kind that is kept.
struct ChoicesForm : TMyForm {
    QComboBox* combo = new QComboBox(this);
    QCheckBox* check = new QCheckBox("Show legend", this);
    QSpinBox* spin = new QSpinBox(this);
    TRadioGroup* radio = new TRadioGroup("Data source", {"SECTAB", "AQUILEX", "MAREVA"}, 1, this);
    QComboBox* unnamed = new QComboBox(this);
    int clicks = 0;
    ChoicesForm() : TMyForm("Choices", 350)
    {
        setObjectName("frmChoicesTest");
        combo->setObjectName("comboZone");
        combo->addItems({"RATES", "CUMULATIVE"});
        check->setObjectName("cbLegend");
        spin->setObjectName("seCount");
        spin->setRange(1, 100);
        radio->setObjectName("rgDataSource");
        radio->SetItemIndex(0);
        radio->OnClick = [this] { ++clicks; };
        unnamed->addItems({"a", "b"});
    }
};

}  // namespace

TEST(Settings, AWindowsChoicesComeBackInTheNextRun)
{
    {
        SettingsOn on;
        ChoicesForm first;
        first.show();
        first.combo->setCurrentIndex(1);
        first.check->setChecked(true);
        first.spin->setValue(42);
        first.radio->SetItemIndex(2);
        first.unnamed->setCurrentIndex(1);
        first.hide();  // switching away or closing keeps them

        ChoicesForm next;
        next.show();
        EXPECT_EQ(next.combo->currentText(), "CUMULATIVE");
        EXPECT_TRUE(next.check->isChecked());
        EXPECT_EQ(next.spin->value(), 42);
        EXPECT_EQ(next.radio->ItemIndex(), 2);
        EXPECT_EQ(next.clicks, 1);  // restored as the user would choose it
        EXPECT_EQ(next.unnamed->currentIndex(), 0);

        // A kept item the combo box no longer has leaves it alone.
        WriteSetting("frmChoicesTest/choices/comboZone", "STORAGE");
        ChoicesForm gone;
        gone.show();
        EXPECT_EQ(gone.combo->currentText(), "RATES");
    }
    // With settings off (batch runs, --no-settings) every run starts the same.
    ChoicesForm off;
    off.show();
    EXPECT_EQ(off.radio->ItemIndex(), 0);
    EXPECT_FALSE(off.check->isChecked());
}

TEST(Settings, AWindowsOwnOpenCommandOpensADroppedOrRecentFile)
{
    SettingsOn on;
    ScriptedPrompts prompts;
    const PromptsInUse inUse(prompts);
    TMyForm form("Plain window", 350);
    form.setObjectName("frmPlainOpenTest");
    WriteSetting("frmPlainOpenTest/recentFiles", QStringList());
    QStringList opened;
    form.Batch().open = [&] {
        const QString file = AppPrompts().openFile(&form, "Open", "All|*.*", 1, "").fileName;
        opened << file;
        // A second dialog of the same command is the user's again.
        opened << AppPrompts().openFile(&form, "Open", "All|*.*", 1, "").fileName;
        if (file.endsWith("bad.lst")) AppPrompts().message(&form, MessageKind::Error, "Unreadable.");
    };
    QTemporaryDir dir;
    const QString good = dir.filePath("good.lst"), bad = dir.filePath("bad.lst");
    EXPECT_TRUE(form.OpenDroppedFile(good));
    EXPECT_FALSE(form.OpenDroppedFile(bad));
    EXPECT_EQ(opened, (QStringList{good, "", bad, ""}));
    EXPECT_EQ(&AppPrompts(), &prompts);                             // put back afterwards
    EXPECT_EQ(RecentFiles("frmPlainOpenTest"), QStringList{good});  // only what could be read
    EXPECT_EQ(prompts.shown().size(), 1u);                          // the error went through
}

TEST(Settings, AWindowKeepsItsPlaceAndSizeAcrossSwitchingAndRuns)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect chosen(room.left() + 30, room.top() + 40, room.width() / 2, room.height() / 2);
    {
        SettingsOn on;
        TMyForm first("Placed window", 350);
        first.setObjectName("frmPlacedTest");
        first.show();
        first.setGeometry(chosen);
        first.hide();  // switched to another window
        first.show();
        EXPECT_EQ(first.geometry(), chosen);
        first.hide();  // the program ends

        TMyForm next("Placed window", 350);
        next.setObjectName("frmPlacedTest");
        next.show();
        EXPECT_EQ(next.geometry(), chosen);
        next.hide();
        next.setGeometry(room.right() - 50, room.top() + 10, room.width() / 2, room.height() / 2);
        next.show();  // kept off the screen's right edge
        EXPECT_EQ(next.frameGeometry().right(), room.right());
    }
    // Settings off (batch runs, --no-settings): no place comes back.
    TMyForm off("Placed window", 350);
    off.setObjectName("frmPlacedTest");
    off.show();
    EXPECT_NE(off.geometry(), chosen);
}
