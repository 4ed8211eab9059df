#pragma once
// Small icons of the chart toolbar, drawn from SVG kept in the program.

#include <QIcon>

namespace quillon {

enum class ToolIcon { ZoomIn, ZoomOut, Pan, Print, Format, FormatOld, SaveImage, Close };

QIcon MakeToolIcon(ToolIcon icon);

}  // namespace quillon
