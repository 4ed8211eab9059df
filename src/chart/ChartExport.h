#pragma once
// Saving a chart as an image. The format follows the file name's extension
// (compared in lower case): BMP, EMF and WMF as the program has always
// written, and PNG, SVG and PDF besides. Any other extension writes nothing.

#include <QSize>
#include <QString>

namespace quillon {

class ChartView;

enum class ChartImageFormat { None, Bmp, Emf, Wmf, Png, Svg, Pdf, OtherRaster };

// The save dialog's filter: the three classic formats first, then the others.
extern const char* const ChartImageFilter;
// The image kinds this build writes, as said to the user.
extern const char* const ChartImageKinds;
// The same followed by every other image format Qt can write here (JPEG,
// TIFF, WebP ... as the installed plugins allow).
QString ChartImageFilters();
// The extension ("png") of the filter at a 1-based index of ChartImageFilters().
QString ChartImageFilterExtension(int filterIndex);

ChartImageFormat ChartImageFormatOf(const QString& fileName);

struct ChartImageOptions {
    // .emf files without EMF+ records, for readers that know only plain EMF.
    bool plainEmf = false;
};

// Writes the chart at `size` (the chart's own size when empty). Returns false,
// writing nothing, for an extension that names no format. Raises EInOutError
// when the file cannot be written; the file is then left as it was.
bool SaveChartImage(ChartView& view, const QString& fileName, QSize size = QSize(),
                    const ChartImageOptions& options = {});

}  // namespace quillon
