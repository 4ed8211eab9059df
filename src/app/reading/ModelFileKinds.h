#pragma once
// Which window reads a file: a look at the start and the end of any model
// output (never more than a few megabytes, whatever its size) that names the
// chart window and the data source that read it, by the same marks each
// window's own readers and sniffers go by.

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// The chart windows that open files, in the order of the shared menu.
enum class ModelWindow { Calibration, WaterBudgets, Hydrographs, Lakes, Piper, CellFlows, Farm };

// The window's name as questions and messages give it ("Water Budgets", "Lakes").
std::string ModelWindowName(ModelWindow window);

// One way of reading a file.
struct TModelFileReading {
    ModelWindow Window = ModelWindow::Calibration;
    // What the window is set to before it opens the file, -1 for nothing:
    // Water Budgets: the "Read Data From" index; Hydrographs: the kind
    // ("rgProgramChoice"); Lakes: the data source; Cell flows: the model
    // choice (0 the older budget files, 1 the newer); Farm: the open
    // filter (1 farm budgets, 2 demand-supply, 3 other tables).
    int Source = -1;
    // The source as the window names it ("AQUILEX", "Gage file"), empty
    // where the window has no choice.
    std::string SourceName;
    // What the file holds read this way ("volumetric budgets", "lake budgets").
    std::string What;
};

struct TModelFileKind {
    // Best first; two or more when the file holds what several windows read
    // (a flow listing with budgets and lake tables).
    std::vector<TModelFileReading> Readings;
    // "listing", "file": how a question names the file.
    std::string Noun = "file";
    // When no reading fits: what the file looks like ("text (first line: …)",
    // "binary data", "an empty file", "a PNG image").
    std::string LooksLike;
};

// How much of the start and of the end of the file is looked at.
inline constexpr std::size_t kKindHeadBytes = 4 << 20;
inline constexpr std::size_t kKindTailBytes = 1 << 20;

// Raises EInOutError when the file cannot be read (missing, a folder).
TModelFileKind DetectModelFileKind(const std::string& fileName);

}  // namespace quillon
