#pragma once
// Paints a Piper scene with QPainter on any paint device (screen, printer
// page, bitmap, metafile), and measures text for the scene builder.

#include <QColor>
#include <QFont>

#include "piper/model/PiperScene.h"

class QPainter;
class QPaintDevice;

namespace quillon {

QFont QFontOf(const TPiperFont& font);
// Keeps the name, pixel height, style and colour of a font chosen in a dialog.
TPiperFont PiperFontOf(const QFont& font, int color);
// Integer colour values are 0x00BBGGRR.
QColor QColorOfValue(int value);
int ValueOfQColor(const QColor& color);

// Text sizes measured for a paint device (the screen when null).
class TQtPiperMetrics : public TPiperTextMetrics {
public:
    explicit TQtPiperMetrics(QPaintDevice* device = nullptr) : m_device(device) {}
    int TextWidth(const TPiperFont& font, const std::string& text) const override;
    int TextHeight(const TPiperFont& font, const std::string& text) const override;

private:
    QPaintDevice* m_device;
};

// Paints every primitive; the painter's state is restored after each one,
// also when painting fails. Open symbols are filled with `background`.
void PaintPiperScene(QPainter& painter, const TPiperScene& scene, const QColor& background);

}  // namespace quillon
