#pragma once
// Small icons of the chart toolbar, drawn from SVG kept in the program; a
// build without Qt SVG draws the same pictures with painter paths.

#include <QIcon>

class QPainter;

namespace quillon {

enum class ToolIcon { ZoomIn, ZoomOut, Pan, Print, Format, FormatOld, SaveImage, Close };

QIcon MakeToolIcon(ToolIcon icon);

// The SVG drawing of the icon (the body of a 24 x 24 <svg> element).
const char* ToolIconSvg(ToolIcon icon);

// The same picture drawn on `painter` in a 24 x 24 coordinate system.
void DrawToolIcon(QPainter& painter, ToolIcon icon);

}  // namespace quillon
