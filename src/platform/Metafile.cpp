/*
 * Writes a picture to a file as an enhanced or classic Windows metafile. RenderMetafile checks the
 * size, builds the paint device for the requested kind, lets the caller paint on it, and saves
 * once painting has ended. WriteMetafile wraps RenderMetafile: it opens a QPainter on the device
 * and runs the caller's paint function with it. The painter is destroyed when the lambda returns,
 * which ends painting before the save.
 */
#include "platform/Metafile.h"

#include <QPainter>

#include "common/Errors.h"
#include "platform/EmfPaintDevice.h"
#include "platform/WmfPaintDevice.h"

namespace quillon {

namespace {

template <class Device>
void RenderAndSave(Device& device, const QString& path, const std::function<void(QPaintDevice&)>& render)
{
    // The render callback must end its painter before returning. Saving while the device is still
    // painting is treated as an assertion failure rather than writing an incomplete file.
    render(device);
    if (device.paintingActive()) {
        throw EAssertionFailed("Metafile painter still active while saving \"" + path.toStdString() + "\"");
    }
    device.Save(path);
}

}  // namespace

void RenderMetafile(const QString& path, MetafileKind kind, QSize size,
                    const std::function<void(QPaintDevice&)>& render, const MetafileDescription& description,
                    EmfRecords records)
{
    // Empty and negative sizes are refused for both kinds of file.
    QUILLON_CHECK(size.width() > 0 && size.height() > 0);
    if (kind == MetafileKind::Emf) {
        TEmfPaintDevice device(size, description, records);
        RenderAndSave(device, path, render);
    } else {
        // A classic metafile's coordinates are 16-bit.
        QUILLON_CHECK(size.width() <= 32767 && size.height() <= 32767);
        // Only the enhanced device receives the description and the choice of dual or plain
        // records. The classic device is built from the size alone.
        TWmfPaintDevice device(size);
        RenderAndSave(device, path, render);
    }
}

void WriteMetafile(const QString& path, MetafileKind kind, QSize size, const std::function<void(QPainter&)>& paint,
                   const MetafileDescription& description, EmfRecords records)
{
    RenderMetafile(
        path, kind, size,
        [&](QPaintDevice& device) {
            // Declared inside the lambda so that its destructor ends painting when paint returns,
            // before RenderAndSave checks paintingActive.
            QPainter painter;
            if (!painter.begin(&device)) {
                throw EInOutError("Cannot paint the metafile \"" + path.toStdString() + "\"", 5);
            }
            paint(painter);
        },
        description, records);
}

}  // namespace quillon
