#pragma once
// Text sizes that make hand computation easy: every character is half the
// font's pixel height wide, and a line is the pixel height plus 3.

#include "piper/model/PiperScene.h"

namespace quillon::testing {

class HalfHeightMetrics : public TPiperTextMetrics {
public:
    int TextWidth(const TPiperFont& font, const std::string& text) const override
    {
        return static_cast<int>(text.size()) * (font.PixelHeight() / 2);
    }
    int TextHeight(const TPiperFont& font, const std::string&) const override { return font.PixelHeight() + 3; }
};

}  // namespace quillon::testing
