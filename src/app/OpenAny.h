#pragma once
// One Open for every file: a model output is looked at, the window and data
// source that read it are chosen (the user is asked where two fit), the
// program switches to that window as the shared "Chart Type/Convert" menu
// does, and the window's own open path reads the file.

#include <QString>

#include "app/reading/ModelFileKinds.h"

class QWidget;

namespace quillon {

class TMyForm;

struct OpenedModelOutput {
    TMyForm* window = nullptr;  // null when nothing was opened
    TModelFileReading reading;
    bool chosen = false;  // a window was picked (and shown), whether or not its read succeeded
    bool opened = false;  // the window read the file
};

// The window of a reading.
TMyForm* WindowOfReading(ModelWindow window);
// A window's name as the start page and the batch line give it.
QString ModelWindowCaption(ModelWindow window);

// Opens `fileName` in the window that reads it. Where several readings fit
// and one is in `preferred` (the window a file was dropped on, or the one a
// recent file was opened in), that one is taken without asking; otherwise
// the user chooses. A file no window reads, or one that cannot be read, is
// an error message.
OpenedModelOutput OpenModelOutput(const QString& fileName, QWidget* asking, TMyForm* preferred = nullptr);

// "Open Any Model Output…": the open dialog with every kind the windows read.
void OpenModelOutputClick(QWidget* asking);
// Its filter ("All model outputs|…|All Files|*.*").
QString ModelOutputFilter();

// Installs the two above as every window's drop and File menu command.
void InstallOpenAny();

}  // namespace quillon
