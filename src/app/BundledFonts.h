#pragma once
// Fonts shipped beside the program (a "fonts" folder next to it, as the
// Windows build deploys them), for runs without a display: charts drawn by the
// batch line then use the same typefaces on every system, and a headless
// platform that finds no system fonts still draws text.

#include <QString>

namespace quillon {

// Registers every TrueType font of `folder`; when one was registered, makes
// the application's font `defaultFamily` at `pointSize` and maps the
// families the charts ask for and the system lacks ("Times New Roman",
// "Arial") onto their bundled metric twins. Returns the number of fonts
// registered; 0 leaves everything as it was (no folder, or nothing usable).
int UseBundledFonts(const QString& folder, const QString& defaultFamily = QStringLiteral("DejaVu Sans"),
                    double pointSize = 9);

}  // namespace quillon
