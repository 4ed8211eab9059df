#pragma once
// A paint device that records what is painted on it as a placeable Windows
// metafile (WMF, 16-bit records): one logical unit per pixel, text kept as
// text records, the placeable header giving the size in inches.

#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <memory>
#include <string>

namespace quillon {

class TWmfPaintEngine;

class TWmfPaintDevice : public QPaintDevice {
public:
    explicit TWmfPaintDevice(QSize size);
    ~TWmfPaintDevice() override;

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
    std::unique_ptr<TWmfPaintEngine> m_engine;
};

}  // namespace quillon
