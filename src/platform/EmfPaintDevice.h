#pragma once
// A paint device that records what is painted on it as an enhanced Windows
// metafile (EMF): one logical unit per pixel, text kept as UTF-16 text
// records, the frame in 0.01 mm from the device's resolution. Unless asked
// for plain records only, EMF+ records come first, in comment records.

#include <QPaintDevice>
#include <QSize>
#include <memory>
#include <string>

#include "platform/Metafile.h"

namespace quillon {

class TEmfPaintEngine;

class TEmfPaintDevice : public QPaintDevice {
public:
    explicit TEmfPaintDevice(QSize size, const MetafileDescription& description = {},
                             EmfRecords records = EmfRecords::Dual);
    ~TEmfPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    // The whole file; complete once the painter has ended.
    std::string Bytes() const;
    // Writes the finished file whole, or raises EInOutError and leaves none.
    void Save(const QString& path) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    int m_dpi;
    std::unique_ptr<TEmfPaintEngine> m_engine;
};

}  // namespace quillon
