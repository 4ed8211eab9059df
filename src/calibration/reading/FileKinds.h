#pragma once
// Calibration data-exchange file kinds, told by extension.

#include <string_view>

namespace quillon {

// 0 when the file is not a calibration file; otherwise the kind number
// (1 "._os" ... 40 "._svd").
int CalibrationFileKind(std::string_view fileName);

}  // namespace quillon
