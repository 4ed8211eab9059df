#include "app/CommandLine.h"

#include <QFileInfo>
#include <QTextStream>

#include "app/Windows.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/reading/FileKinds.h"
#include "cellbudgets/ConvertWindow.h"
#include "ui/Prompts.h"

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

int RunStartupCommand(const StartupCommand& command)
{
    if (command.convert) {
        FormChoiceClick(ChartTypeAction(ChartWindow::Convert));
        // Nothing waits for the user: what a message box would show goes to
        // standard error, and a question takes its default answer.
        Prompts* previous = &AppPrompts();
        ScriptedPrompts unattended;
        unattended.onShown = [](const ScriptedPrompts::Shown& shown) {
            static const char* kinds[] = {"Information", "Warning", "Error", "Confirmation"};
            QTextStream(stderr) << kinds[static_cast<int>(shown.kind)] << ": " << shown.text << "\n";
        };
        if (dynamic_cast<DesktopPrompts*>(previous)) SetAppPrompts(&unattended);
        const bool ok = frmConvertFlows->RunUnattended(command.convertFiles);
        SetAppPrompts(dynamic_cast<DesktopPrompts*>(previous) ? nullptr : previous);
        EndProgram();
        return ok ? 0 : 1;
    }
    if (!command.calibrationFile.isEmpty()) frmModChart->OpenFileFromCommandLine(command.calibrationFile);
    return 0;
}

}  // namespace quillon
