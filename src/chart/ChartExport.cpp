#include "chart/ChartExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "chart/ChartView.h"
#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "platform/Metafile.h"

namespace quillon {

const char* const ChartImageFilter =
    "bmp files (*.bmp)|*.bmp|enhanced windows metafile (*.emf)|*.emf|Windows metafile (*.wmf)|*.wmf|"
    "png files (*.png)|*.png|svg files (*.svg)|*.svg|pdf files (*.pdf)|*.pdf";

ChartImageFormat ChartImageFormatOf(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("bmp")) return ChartImageFormat::Bmp;
    if (ext == QLatin1String("emf")) return ChartImageFormat::Emf;
    if (ext == QLatin1String("wmf")) return ChartImageFormat::Wmf;
    if (ext == QLatin1String("png")) return ChartImageFormat::Png;
    if (ext == QLatin1String("svg")) return ChartImageFormat::Svg;
    if (ext == QLatin1String("pdf")) return ChartImageFormat::Pdf;
    return ChartImageFormat::None;
}

static void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    if (bytes.isEmpty()) throw EInOutError("Could not create the image for \"" + fileName.toStdString() + "\".");
    WriteWholeFile(fileName.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
}

bool SaveChartImage(ChartView& view, const QString& fileName, QSize size, const ChartImageOptions& options)
{
    const ChartImageFormat format = ChartImageFormatOf(fileName);
    if (format == ChartImageFormat::None) return false;
    if (!size.isValid() || size.isEmpty()) size = view.exportSize();
    const QRect target(QPoint(0, 0), size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
        case ChartImageFormat::Bmp:
        case ChartImageFormat::Png: {
            const QImage image = view.renderImage(size);
            if (!image.save(&buffer, format == ChartImageFormat::Bmp ? "BMP" : "PNG"))
                throw EInOutError("Could not create the image for \"" + fileName.toStdString() + "\".");
            break;
        }
        case ChartImageFormat::Svg: {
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
            WriteMetafile(
                fileName, format == ChartImageFormat::Emf ? MetafileKind::Emf : MetafileKind::Wmf, size,
                [&](QPainter& painter) { view.render(painter, target); },
                {QStringLiteral("Quillon"), QStringLiteral("Chart")},
                options.plainEmf ? EmfRecords::Plain : EmfRecords::Dual);
            return true;
        case ChartImageFormat::None:
            return false;
    }
    buffer.close();
    WriteBytes(fileName, bytes);
    return true;
}

}  // namespace quillon
