#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "ui/Settings.h"

// Widget tests need an application object; the offscreen platform is set by
// CTest (QT_QPA_PLATFORM=offscreen) and defaulted here for direct runs.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quillon::SetDecimalSeparator('.');
    // Settings, where a test turns them on, go to a temporary place.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    quillon::SetSettingsEnabled(false);
    // And the files the program makes for itself (filtered listings).
    QTemporaryDir cache;
    quillon::SetCacheFolder(cache.path().toStdString());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
