#include <QApplication>
#include <gtest/gtest.h>

#include "common/NumberText.h"

// Widget tests need an application object; the offscreen platform is set by
// CTest (QT_QPA_PLATFORM=offscreen) and defaulted here for direct runs.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quillon::SetDecimalSeparator('.');
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
