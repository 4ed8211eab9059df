#pragma once
// What the command line asks for at start.

#include <QString>
#include <QStringList>

namespace quillon {

struct StartupCommand {
    // "-convert" (any case, first argument only): convert these files unattended.
    bool convert = false;
    QStringList convertFiles;  // trimmed, existing files only
    // A first argument naming an existing calibration file.
    QString calibrationFile;
    // Every other argument naming an existing file: any model output, each
    // opened in the window that reads it.
    QStringList files;
    // Arguments that name no file (options aside).
    QStringList missing;
};

// `arguments` excludes the program name.
StartupCommand ParseCommandLine(const QStringList& arguments);

// Acts on it once the windows exist: hands a calibration file to the
// calibration window and opens every other file in the window that reads
// it, or runs the converter unattended and ends the program.
// Returns the program's exit code: 1 when the unattended conversion failed.
int RunStartupCommand(const StartupCommand& command);

}  // namespace quillon
