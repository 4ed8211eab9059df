#pragma once
// The Piper data file (".pgr"): one value per line, CR LF line ends. Version
// 3 is written; versions 0 to 3 are read.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "piper/model/PiperRows.h"
#include "piper/model/PiperTypes.h"

namespace quillon {

// Everything the file holds.
struct TPiperDocument {
    int WindowWidth = 1000;
    int WindowHeight = 700;
    int DataType = pdtProportions;
    int Orientation = 0;  // 0 portrait, 1 landscape
    int LabelTextHeight = 0;
    TPiperSettings Settings;
    // The print copies of the label and title fonts.
    TPiperFont LabelPrintFont;
    TPiperFont TitlePrintFont{1, 0, -19, "Times New Roman", 0, 14};
    std::vector<TPiperRowCells> Rows;
};

// The whole file text of `doc` (format version 3).
std::string WritePiperFile(const TPiperDocument& doc);
// Writes the file whole or not at all; raises EInOutError.
void SavePiperFile(const std::string& path, const TPiperDocument& doc);

// Reads a file's text. Items a version lacks keep their values in `current`
// (the window's state); the legend is replaced only by version 3. A damaged
// or foreign file raises EInOutError naming `fileName` and the line; nothing
// is returned half read.
TPiperDocument ParsePiperFile(std::string_view text, const std::string& fileName, const TPiperDocument& current);
TPiperDocument ReadPiperFile(const std::string& path, const TPiperDocument& current);

}  // namespace quillon
