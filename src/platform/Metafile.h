#pragma once
// Enhanced (EMF) and classic (WMF, placeable) Windows metafiles, written by
// our own paint devices. Charts and the Piper diagram export through this.

#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class QPaintDevice;

namespace quillon {

enum class MetafileKind { Emf, Wmf };

// An enhanced metafile carries EMF+ records (translucency, anti-aliasing)
// before its plain records, which older readers draw instead; or only the
// plain records.
enum class EmfRecords { Dual, Plain };

// The description pair stored in an enhanced metafile's header.
struct MetafileDescription {
    QString creator;
    QString description;
};

// Paints with `paint` onto a metafile of `size` pixels (logical units of one
// pixel) and writes it whole to `path`. Raises EInOutError when the file
// cannot be written; no partial file is left behind.
void WriteMetafile(const QString& path, MetafileKind kind, QSize size, const std::function<void(QPainter&)>& paint,
                   const MetafileDescription& description = {}, EmfRecords records = EmfRecords::Dual);

// As WriteMetafile, for callers that open their own painter on the device
// (a chart's QCPPainter): `render` paints onto the metafile device and ends
// its painter before returning.
void RenderMetafile(const QString& path, MetafileKind kind, QSize size,
                    const std::function<void(QPaintDevice&)>& render, const MetafileDescription& description = {},
                    EmfRecords records = EmfRecords::Dual);

}  // namespace quillon
