#pragma once
// The VELDA label tables: printed labels and the short names they get.

#include <string_view>
#include <vector>

namespace quillon {

struct TVeldaLabel {
    std::string_view Label;
    std::string_view ShortName;  // empty: the label keeps its text
};

// VELDA 09.97: labels compared without regard to letter case.
const std::vector<TVeldaLabel>& VeldaOldNameTable();
// The short name of a 09.97 label, or the label itself.
std::string_view VeldaOldShortName(std::string_view label);

// Newer VELDA: the labels of each budget in the order they are searched.
const std::vector<TVeldaLabel>& VeldaMassLabels();
const std::vector<TVeldaLabel>& VeldaSoluteLabels();
const std::vector<TVeldaLabel>& VeldaEnergyLabels();

}  // namespace quillon
