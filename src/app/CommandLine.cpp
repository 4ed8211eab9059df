/*
 * Turns the program's arguments into a StartupCommand, then acts on it once the windows exist.
 * Parsing sorts arguments into an unattended conversion, a calibration file, other existing files
 * and names that match no file. Running does one of two things. It either converts unattended,
 * with prompts sent to standard error, and ends the program. Or it hands the calibration file to
 * its window, reports each missing name and opens every other file through OpenModelOutput.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/OpenAny.h"
#include "app/Windows.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/reading/FileKinds.h"
#include "cellbudgets/ConvertWindow.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"

namespace quillon {

StartupCommand ParseCommandLine(const QStringList& arguments)
{
    StartupCommand command;
    if (arguments.isEmpty()) return command;
    // Only the first argument is checked for "-convert". Every later argument is then a candidate
    // file, so options after it are ignored and names that are not files are dropped without a
    // message.
    if (arguments.first().compare(QStringLiteral("-convert"), Qt::CaseInsensitive) == 0) {
        command.convert = true;
        for (int i = 1; i < arguments.size(); ++i) {
            const QString name = arguments[i].trimmed();
            if (!name.isEmpty() && QFileInfo(name).isFile()) command.convertFiles << name;
        }
        return command;
    }
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only the first argument can become the calibration file, and only when
        // CalibrationFileKind returns nonzero. A first argument that is some other existing file
        // goes to `files`. A non-file argument starting with '-' is dropped.
        if (i == 0 && QFileInfo(argument).isFile() && CalibrationFileKind(argument.toStdString()) != 0)
            command.calibrationFile = argument;
        else if (QFileInfo(argument).isFile())
            command.files << argument;
        else if (!argument.startsWith(QLatin1Char('-')))
            command.missing << argument;
    }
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
        // Only desktop prompts are swapped for the unattended ones; any other prompts object
        // already installed stays in place and receives the messages.
        if (dynamic_cast<DesktopPrompts*>(previous)) SetAppPrompts(&unattended);
        const bool ok = frmConvertFlows->RunUnattended(command.convertFiles);
        // Restores the earlier prompts before the program ends, since `unattended` is a local that
        // goes out of scope here.
        SetAppPrompts(dynamic_cast<DesktopPrompts*>(previous) ? nullptr : previous);
        EndProgram();
        return ok ? 0 : 1;
    }
    if (!command.calibrationFile.isEmpty()) frmModChart->OpenFileFromCommandLine(command.calibrationFile);
    for (const QString& name : command.missing)
        AppPrompts().message(nullptr, MessageKind::Error,
                             QStringLiteral("\"%1\" was not found.").arg(QDir::toNativeSeparators(name)));
    for (const QString& file : command.files) guarded(nullptr, [&] { OpenModelOutput(file, nullptr); });
    // Returns 0 even when names were missing or files failed to open; only the conversion path
    // returns 1.
    return 0;
}

}  // namespace quillon
