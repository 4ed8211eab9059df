/*
 * Sets the decimal separator from the system locale, makes the windows and runs the command-line
 * request. It then shows the calibration window and enters the event loop, unless that request
 * ended the program; the windows are destroyed either way.
 */
#include <QApplication>
#include <QLocale>

#include "calibration/CalibrationWindow.h"
#include "common/NumberText.h"
#include "shell/CommandLine.h"
#include "shell/Windows.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    const QString point = QLocale::system().decimalPoint();
    quillon::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');

    QStringList arguments = QApplication::arguments();
    // Drops the program path.
    arguments.removeFirst();

    quillon::CreateWindows();
    quillon::RunStartupCommand(quillon::ParseCommandLine(arguments));
    int result = 0;
    if (!quillon::ProgramEnding()) {
        quillon::frmModChart->show();
        result = QApplication::exec();
    }
    quillon::DestroyWindows();
    return result;
}
