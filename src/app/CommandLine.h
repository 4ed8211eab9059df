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
};

// `arguments` excludes the program name.
StartupCommand ParseCommandLine(const QStringList& arguments);

// Acts on it once the windows exist: hands a calibration file to the
// calibration window, or runs the converter unattended and ends the program.
// Returns the program's exit code: 1 when the unattended conversion failed.
int RunStartupCommand(const StartupCommand& command);

}  // namespace quillon
