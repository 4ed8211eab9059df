/*
 * Saves a ChartView to an image file whose format comes from the file name's suffix.
 * ChartImageFormatOf maps the suffix to a format. SaveChartImage renders raster formats through
 * renderImage, and draws SVG and PDF by painting view.render onto a generator or PDF writer; all
 * of these write into an in-memory buffer that WriteBytes then stores as the file. EMF and WMF go
 * through WriteMetafile, which writes the file itself. ChartImageFilters builds a '|'-separated
 * list of description and pattern pairs, fixed entries first and then the extra raster formats Qt
 * can write, and ChartImageFilterExtension reads a 1-based index back from that list.
 */
#include "chart/ChartExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#ifdef QUILLON_HAVE_SVG
#include <QSvgGenerator>
#endif

#include "chart/ChartView.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "platform/Metafile.h"

namespace quillon {

// Entries alternate description and pattern, separated by '|', and ChartImageFilterExtension
// relies on the patterns sitting at the odd positions.
const char* const ChartImageFilter =
    "bmp files (*.bmp)|*.bmp|enhanced windows metafile (*.emf)|*.emf|Windows metafile (*.wmf)|*.wmf|"
#ifdef QUILLON_HAVE_SVG
    "png files (*.png)|*.png|svg files (*.svg)|*.svg|pdf files (*.pdf)|*.pdf";
#else
    "png files (*.png)|*.png|pdf files (*.pdf)|*.pdf";
#endif

const char* const ChartImageKinds =
#ifdef QUILLON_HAVE_SVG
    "bmp, emf, wmf, png, svg, pdf, jpg ...";
#else
    "bmp, emf, wmf, png, pdf, jpg ...";
#endif

namespace {

// Raster formats Qt writes here beyond those listed by name, one entry per
// format (jpg and jpeg are one).
QStringList OtherRasterExtensions()
{
    // Skips formats already listed by name, plus jpeg, tiff, cur, ico and icns, and drops
    // duplicates, so each format gets one entry; jpg and tif remain and pick up the long spellings
    // below.
    QStringList out;
    for (const QByteArray& f : QImageWriter::supportedImageFormats()) {
        const QString ext = QString::fromLatin1(f).toLower();
        if (ext == "bmp" || ext == "png" || ext == "svg" || ext == "pdf" || ext == "jpeg" || ext == "tiff" ||
            ext == "cur" || ext == "ico" || ext == "icns")
            continue;
        if (!out.contains(ext)) out << ext;
    }
    return out;
}

}  // namespace

QString ChartImageFilters()
{
    QString filter = QString::fromLatin1(ChartImageFilter);
    for (const QString& ext : OtherRasterExtensions()) {
        QString patterns = "*." + ext;
        // The jpg and tif entries also match the four-letter spellings.
        if (ext == "jpg") patterns += ";*.jpeg";
        if (ext == "tif") patterns += ";*.tiff";
        // For example, gif adds "|gif files (*.gif)|*.gif".
        filter += QStringLiteral("|%1 files (*.%2)|%3").arg(ext, ext, patterns);
    }
    return filter;
}

QString ChartImageFilterExtension(int filterIndex)
{
    const QStringList parts = ChartImageFilters().split('|');
    // Filter n sits at parts[2n-1]. Index 2 gives at = 3 and "*.emf", which returns "emf"; for
    // "*.jpg;*.jpeg" only the first pattern, "jpg", is used. An index below 1 or past the end
    // returns an empty string.
    const int at = 2 * (filterIndex - 1) + 1;
    if (filterIndex < 1 || at >= parts.size()) return {};
    QString pattern = parts[at].section(';', 0, 0);
    return pattern.startsWith("*.") ? pattern.mid(2) : QString();
}

ChartImageFormat ChartImageFormatOf(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("bmp")) return ChartImageFormat::Bmp;
    if (ext == QLatin1String("emf")) return ChartImageFormat::Emf;
    if (ext == QLatin1String("wmf")) return ChartImageFormat::Wmf;
    if (ext == QLatin1String("png")) return ChartImageFormat::Png;
#ifdef QUILLON_HAVE_SVG
    if (ext == QLatin1String("svg")) return ChartImageFormat::Svg;
#else
    if (ext == QLatin1String("svg")) return ChartImageFormat::None;  // no SVG writer in this build
#endif
    if (ext == QLatin1String("pdf")) return ChartImageFormat::Pdf;
    // Any other suffix is accepted when Qt's image writer lists it; a name without a suffix gives
    // None.
    if (!ext.isEmpty() && QImageWriter::supportedImageFormats().contains(ext.toLatin1()))
        return ChartImageFormat::OtherRaster;
    return ChartImageFormat::None;
}

static void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    // An empty buffer counts as a failed render, and an exception is raised instead of writing an
    // empty file.
    if (bytes.isEmpty()) throw EInOutError("Could not create the image for \"" + fileName.toStdString() + "\".");
    WriteWholeFile(fileName.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
}

bool SaveChartImage(ChartView& view, const QString& fileName, QSize size, const ChartImageOptions& options)
{
    const ChartImageFormat format = ChartImageFormatOf(fileName);
    if (format == ChartImageFormat::None) return false;
    // An invalid or empty size falls back to the view's own export size.
    if (!size.isValid() || size.isEmpty()) size = view.exportSize();
    const QRect target(QPoint(0, 0), size);
    QByteArray bytes;
    // Output goes to memory first, and the file is written only once the whole image exists.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
        case ChartImageFormat::Bmp:
        case ChartImageFormat::Png:
        case ChartImageFormat::OtherRaster: {
            const QImage image = view.renderImage(size);
            // BMP and PNG are named explicitly; any other raster format uses the lower-cased
            // suffix as its Qt format name, for example "jpg".
            const QByteArray kind = format == ChartImageFormat::Bmp ? QByteArray("BMP")
                                    : format == ChartImageFormat::Png
                                        ? QByteArray("PNG")
                                        : QFileInfo(fileName).suffix().toLower().toLatin1();
            if (!image.save(&buffer, kind.constData()))
                throw EInOutError("Could not create the image for \"" + fileName.toStdString() + "\".");
            break;
        }
        case ChartImageFormat::Svg: {
#ifdef QUILLON_HAVE_SVG
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(size);
            svg.setViewBox(target);
            svg.setResolution(96);
            svg.setTitle(QStringLiteral("Quillon chart"));
            QPainter painter(&svg);
            painter.fillRect(target, Qt::white);
            view.render(painter, target);
            painter.end();
#endif
            break;
        }
        case ChartImageFormat::Pdf: {
            QPdfWriter pdf(&buffer);
            pdf.setCreator(QStringLiteral("Quillon"));
            pdf.setResolution(96);
            // One page exactly the chart's size (96 pixels to the inch).
            pdf.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / 96.0, size.height() * 72.0 / 96.0), QPageSize::Point,
                                      QString(), QPageSize::ExactMatch));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            view.render(painter, target);
            painter.end();
            break;
        }
        case ChartImageFormat::Emf:
        case ChartImageFormat::Wmf:
            // WriteMetafile writes the file itself, so this case returns before the buffer and
            // WriteBytes. options.plainEmf selects plain records; otherwise the records are dual.
            WriteMetafile(
                fileName, format == ChartImageFormat::Emf ? MetafileKind::Emf : MetafileKind::Wmf, size,
                [&](QPainter& painter) { view.render(painter, target); },
                {QStringLiteral("Quillon"), QStringLiteral("Chart")},
                options.plainEmf ? EmfRecords::Plain : EmfRecords::Dual);
            return true;
        case ChartImageFormat::None:
            return false;
    }
    // The buffer is closed before its bytes are handed to WriteBytes.
    buffer.close();
    WriteBytes(fileName, bytes);
    return true;
}

}  // namespace quillon
