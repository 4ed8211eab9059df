// The Piper window's drawing: screen, legend dragging, print-area preview,
// printing and image export.

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#ifdef QUILLON_HAVE_SVG
#include <QSvgGenerator>
#endif
#include <QTabWidget>

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "piper/PiperPaintBox.h"
#include "piper/PiperPainter.h"
#include "piper/PiperWindow.h"
#include "platform/Metafile.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"

namespace quillon {

namespace {

// Description and pattern pairs separated by "|". SVG is listed only in builds with
// QUILLON_HAVE_SVG.
const char* const kImageFilter =
#ifdef QUILLON_HAVE_SVG
    "(*.wmf)|*.wmf|(*.emf)|*.emf|(*.bmp)|*.bmp|(*.png)|*.png|(*.svg)|*.svg|(*.pdf)|*.pdf|All files (*.*)|*.*";
#else
    "(*.wmf)|*.wmf|(*.emf)|*.emf|(*.bmp)|*.bmp|(*.png)|*.png|(*.pdf)|*.pdf|All files (*.*)|*.*";
#endif

// A 32-bit bottom-up bitmap file of an RGB32 image.
QByteArray Bitmap32(const QImage& source)
{
    // Converting first gives four bytes per pixel in a known layout, whatever the source format.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // The header is a 14-byte file header plus a 40-byte info header, so pixels start at byte 54.
    // A 100 by 50 image gives 20000 pixel bytes and a file size of 20054.
    const quint32 pixelBytes = quint32(w) * quint32(h) * 4, offset = 14 + 40;
    QByteArray bytes;
    bytes.reserve(int(offset + pixelBytes));
    // Values are written low byte first, as the BMP header requires.
    auto u16 = [&](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    bytes.append("BM", 2);
    u32(offset + pixelBytes);
    u32(0);
    u32(offset);
    u32(40);
    u32(quint32(w));
    // A positive height marks the rows as stored bottom-up, which the loop below follows.
    u32(quint32(h));
    u16(1);
    u16(32);
    u32(0);  // BI_RGB
    u32(pixelBytes);
    u32(3780);  // 96 dpi
    u32(3780);
    u32(0);
    u32(0);
    // The bottom row goes first, and each pixel is written as blue, green, red, zero. Four-byte
    // pixels keep every row aligned, so no padding is needed.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            bytes.append(char(qBlue(line[x]))).append(char(qGreen(line[x]))).append(char(qRed(line[x]))).append('\0');
        }
    }
    return bytes;
}

void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    // An empty buffer means encoding failed, so an error is thrown rather than an empty file
    // written.
    if (bytes.isEmpty()) throw EInOutError("Could not create the image for \"" + fileName.toStdString() + "\".");
    WriteWholeFile(fileName.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace

void TfrmPiperGraph::Draw(int width, int height, bool printScaled, bool imageExport, QPainter& painter)
{
    TPiperDrawInput input;
    input.width = width;
    input.height = height;
    input.printScaled = printScaled;
    input.imageExport = imageExport;
    input.dragging = m_dragging;
    // For printing, scale is the smaller of the width and height ratios to the paint box, so
    // proportions are kept. A 4800 by 6400 page over a 400 by 600 box gives min(12, 10.67) =
    // 10.67.
    if (printScaled && PaintBox1->width() > 0 && PaintBox1->height() > 0)
        input.scale = std::min(double(width) / PaintBox1->width(), double(height) / PaintBox1->height());
    input.settings = &m_settings;
    input.samples = &m_samples;
    input.tds = m_tds;
    const TQtPiperMetrics metrics(painter.device());
    // The scene is kept so the mouse handlers can test clicks against the legend of the last
    // drawing. The label text height is kept so it can be saved.
    m_scene = BuildPiperScene(input, metrics);
    m_labelTextHeight = m_scene.layout.TH;
    PaintPiperScene(painter, m_scene, Qt::white);
}

void TfrmPiperGraph::PaintBox1Paint(QPainter& painter)
{
    // Screen painting is held off while printing or metafile export draws elsewhere.
    if (m_paintSuppressed) return;
    // Painting never raises: a drawing that fails leaves what was drawn.
    try {
        Draw(PaintBox1->width(), PaintBox1->height(), false, false, painter);
    } catch (const std::exception&) {
    }
}

void TfrmPiperGraph::Repaint()
{
    if (PaintBox1) PaintBox1->update();
}

void TfrmPiperGraph::PaintBox1MouseDown(QPoint p)
{
    // A drag starts only if the last scene drew a legend and the press is inside it. The offset
    // keeps the grabbed point fixed relative to the legend's corner.
    if (m_scene.legendDrawn && m_scene.legendRect.Contains({p.x(), p.y()})) {
        m_dragging = true;
        m_dragOffset = p - QPoint(m_settings.LegendLeft, m_settings.LegendTop);
    }
    Repaint();
}

void TfrmPiperGraph::PaintBox1MouseMove(QPoint p)
{
    if (!m_dragging) return;
    // With the legend at (100,50) and the press at (120,60), the offset is (20,10). Moving to
    // (200,90) then puts the legend at (180,80).
    const QPoint at = p - m_dragOffset;
    m_settings.LegendLeft = at.x();
    m_settings.LegendTop = at.y();
    // The legend's place is saved with the data.
    m_modified = true;
    Repaint();
}

void TfrmPiperGraph::PaintBox1MouseUp()
{
    m_dragging = false;
    Repaint();
}

int TfrmPiperGraph::PageHelpContext() const
{
    // Page index 1 is the plot page; any other index gives the data page's topic.
    return PageControl1->currentIndex() == 1 ? 620 : 610;
}

void TfrmPiperGraph::FitPreview()
{
    // Sizes the paint box to the printer page's proportions inside its parent, with shpLeft and
    // shpRight filling the space left over.
    QWidget* area = PaintBox1->parentWidget();
    const QPrinter& printer = AppPrompts().printer();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int cw = area->width(), ch = area->height();
    if (page.width() <= 0 || cw <= 0 || ch <= 0) return;
    // r is the page height divided by the page width.
    const double r = double(page.height()) / page.width();
    // When the page is relatively taller than the area, bars go left and right. With r = 1.414 and
    // an 800 by 600 area: w = round((800 - 424.3) / 2) = 188, and the box is 424 wide.
    if (r >= double(ch) / cw) {
        const int w = int(std::nearbyint((cw - ch / r) / 2));
        shpLeft->setGeometry(0, 0, w, ch);
        shpRight->setGeometry(cw - w, 0, w, ch);
        shpLeft->show();
        shpRight->show();
        PaintBox1->setGeometry(w, 0, cw - 2 * w, ch);
    } else {
        // Otherwise only a bottom bar is used. With landscape r = 0.707 and 800 by 600: hb =
        // round(600 - 565.6) = 34, so the box is 800 by 566.
        const int hb = int(std::nearbyint(ch - r * cw));
        shpLeft->setGeometry(0, 0, cw, 0);
        shpRight->setGeometry(0, ch - hb, cw, hb);
        shpLeft->hide();
        shpRight->show();
        PaintBox1->setGeometry(0, 0, cw, ch - hb);
    }
}

void TfrmPiperGraph::BitBtn2Click()
{
    QPrinter& printer = AppPrompts().printer();
    // A cancelled print setup does nothing.
    if (!AppPrompts().printSetup(this, printer)) return;
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // The orientation chosen in the printer dialog is written back to the radio group.
    if (rgOrientation->ItemIndex() != (landscape ? 1 : 0)) rgOrientation->SetItemIndex(landscape ? 1 : 0);
    FitPreview();
    // Draw on the printer replaces m_scene with printer coordinates. Screen paint is therefore
    // held off, and Allow lifts it and repaints on any exit, rebuilding the screen scene.
    m_paintSuppressed = true;
    struct Allow {
        TfrmPiperGraph* w;
        ~Allow()
        {
            w->m_paintSuppressed = false;
            w->Repaint();
        }
    } allow{this};
    QPainter painter;
    // Even when starting the printer fails and this throws, Allow still restores painting.
    if (!painter.begin(&printer)) throw EInOutError("The printer could not be started.");
    Draw(printer.width(), printer.height(), true, false, painter);
    painter.end();
}

void TfrmPiperGraph::sbSaveImageClick()
{
    const FileChoice choice = AppPrompts().saveFile(
        this, QStringLiteral("Save as image"), QString::fromLatin1(kImageFilter), 1, QString(), QStringLiteral("wmf"));
    if (choice.fileName.isEmpty()) return;
    SaveImage(choice.fileName);
}

void TfrmPiperGraph::SaveImage(const QString& fileName, QSize size)
{
    // An invalid or empty size falls back to the paint box's size.
    if (!size.isValid() || size.isEmpty()) size = PaintBox1->size();
    const QString ext = fileName.section('.', -1).toLower();
    // A name without a dot would give the whole name as ext, so hasExt sends such names to the EMF
    // branch.
    const bool hasExt = fileName.contains('.');
    const int w = size.width(), h = size.height();
    struct Allow {
        TfrmPiperGraph* w;
        ~Allow()
        {
            w->m_paintSuppressed = false;
            w->Repaint();
        }
    } allow{this};
    // Raster formats are drawn on a white-filled image at the requested pixel size.
    if (hasExt && (ext == "bmp" || ext == "png")) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Draw(w, h, false, true, painter);
        painter.end();
        if (ext == "bmp") {
            WriteBytes(fileName, Bitmap32(image));
        } else {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // PNG is encoded to memory first, so WriteBytes can refuse an empty result.
            image.save(&buffer, "PNG");
            WriteBytes(fileName, bytes);
        }
        return;
    }
    if (hasExt && (ext == "svg" || ext == "pdf")) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (ext == "svg") {
#ifdef QUILLON_HAVE_SVG
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            svg.setResolution(96);
            svg.setTitle(QStringLiteral("PiperGraph"));
            svg.setDescription(QStringLiteral("Piper plot of chemical data"));
            QPainter painter(&svg);
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            Draw(w, h, false, true, painter);
#else
            throw EInOutError("\"" + fileName.toStdString() +
                              "\" was not written: this build of Quillon has no SVG export.");
#endif
        } else {
            QPdfWriter pdf(&buffer);
            pdf.setCreator(QStringLiteral("PiperGraph"));
            pdf.setTitle(QStringLiteral("Piper plot of chemical data"));
            pdf.setResolution(96);
            // The PDF page size is converted from pixels at 96 dpi to points: 960 by 720 pixels
            // gives 720 by 540 points.
            pdf.setPageSize(QPageSize(QSizeF(w * 72.0 / 96.0, h * 72.0 / 96.0), QPageSize::Point, QString(),
                                      QPageSize::ExactMatch));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            Draw(w, h, false, true, painter);
        }
        // Each painter above ends with its scope, so the buffer holds the finished document when
        // it is closed.
        buffer.close();
        WriteBytes(fileName, bytes);
        return;
    }
    // Metafiles: plain for ".wmf", enhanced for anything else.
    m_paintSuppressed = true;
    // Only this branch raises m_paintSuppressed. Allow lowers it and repaints after every branch.
    WriteMetafile(fileName, hasExt && ext == "wmf" ? MetafileKind::Wmf : MetafileKind::Emf, size,
                  [&](QPainter& painter) { Draw(w, h, false, true, painter); },
                  {QStringLiteral("PiperGraph"), QStringLiteral("Piper plot of chemical data")});
}

}  // namespace quillon
