#include "budgets/reading/SourceSniff.h"

#include <string_view>
#include <vector>

#include "budgets/reading/BudgetCsvReader.h"
#include "budgets/reading/ReadFile.h"
#include "budgets/reading/SectabCsvReader.h"

namespace quillon {

namespace {

struct SourceMarker {
    int source;
    std::string_view marker;
};

// Most telling first: a file is taken for the first kind whose marker it holds
// (a MT3D listing also holds ">>FOR COMPONENT NO.", a VELDA listing the
// spaced headings of the older VELDA output).
constexpr SourceMarker kMarkers[] = {
    {9, "SUMMARY VOLUMETRIC BUDGET FOR BRISKA"},
    {7, "Output at End of Time Step No."},
    {6, ">>>FOR COMPONENT NO."},
    {8, ">>FOR COMPONENT NO."},
    {8, "MASS BUDGET FOR ENTIRE MODEL"},
    {5, "BALANCE ERROR [ S - "},
    {4, "S O L U T E   B U D G E T"},
    {4, "F L U I D   M A S S   B U D G E T"},
    {4, "E N E R G Y   B U D G E T"},
    {3, "CUMULATIVE SOLUTE MASS"},
    {1, "VOLUMETRIC BUDGET FOR ENTIRE MODEL"},
    {2, "VOLUME BUDGET FOR ENTIRE MODEL"},
    {0, "SECTAB Version 6"},
    {0, "Flow Budget for "},
};

}  // namespace

std::vector<int> BudgetSourcesInText(std::string_view text, std::string_view firstLine)
{
    std::vector<int> found;
    if (IsSectabCsv(firstLine)) found.push_back(0);
    if (IsAquilexBudgetCsv(firstLine)) found.push_back(2);
    for (const SourceMarker& m : kMarkers)
        if (text.find(m.marker) != std::string_view::npos) found.push_back(m.source);
    return found;
}

int SniffOtherBudgetSource(const std::string& fileName, int current)
{
    std::string head;
    try {
        head = ReadFileHead(fileName, kSniffBytes);
    } catch (...) {
        return -1;
    }
    const std::string_view firstLine = std::string_view(head).substr(0, head.find_first_of("\r\n"));
    const std::vector<int> found = BudgetSourcesInText(head, firstLine);
    for (int source : found)
        if (source == current) return -1;
    return found.empty() ? -1 : found.front();
}

}  // namespace quillon
