#include "app/CommandLine.h"

#include <QFileInfo>

#include "calibration/CalibrationWindow.h"
#include "calibration/reading/FileKinds.h"
#include "cellbudgets/ConvertWindow.h"
#include "app/Windows.h"

namespace quillon {

StartupCommand ParseCommandLine(const QStringList& arguments)
{
    StartupCommand command;
    if (arguments.isEmpty()) return command;
    if (arguments.first().compare(QStringLiteral("-convert"), Qt::CaseInsensitive) == 0) {
        command.convert = true;
        for (int i = 1; i < arguments.size(); ++i) {
            const QString name = arguments[i].trimmed();
            if (!name.isEmpty() && QFileInfo(name).isFile()) command.convertFiles << name;
        }
        return command;
    }
    const QString first = arguments.first();
    if (QFileInfo(first).isFile() && CalibrationFileKind(first.toStdString()) != 0) command.calibrationFile = first;
    return command;
}

void RunStartupCommand(const StartupCommand& command)
{
    if (command.convert) {
        FormChoiceClick(ChartTypeAction(ChartWindow::Convert));
        frmConvertFlows->RunUnattended(command.convertFiles);
        // Nothing waits for the user after an unattended conversion.
        EndProgram();
        return;
    }
    if (!command.calibrationFile.isEmpty()) frmModChart->OpenFileFromCommandLine(command.calibrationFile);
}

}  // namespace quillon
