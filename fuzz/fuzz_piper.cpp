// The Piper data file loader on arbitrary bytes, followed by the evaluation
// and drawing of whatever it returns: errors the loader defines are fine,
// crashes, hangs and huge allocations are not.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Errors.h"
#include "piper/model/PiperFile.h"
#include "piper/model/PiperScene.h"

using namespace quillon;

namespace {

class FixedMetrics : public TPiperTextMetrics {
public:
    int TextWidth(const TPiperFont& font, const std::string& text) const override
    {
        return int(text.size()) * (font.PixelHeight() / 2 + 1);
    }
    int TextHeight(const TPiperFont& font, const std::string&) const override { return font.PixelHeight() + 3; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TPiperDocument doc = ParsePiperFile(text, "fuzz.pgr", TPiperDocument{});
        std::vector<TPiperSample> samples;
        for (const TPiperRowCells& row : doc.Rows) samples.push_back(PiperSampleOfRow(row, doc.DataType));
        // As the file says, and with the other symbol sizing (TDS-proportional or fixed).
        TPiperSettings other = doc.Settings;
        other.ProportionalSymbols = !other.ProportionalSymbols;
        for (const TPiperSettings* settings : {&doc.Settings, static_cast<const TPiperSettings*>(&other)}) {
            TPiperDrawInput input;
            input.width = 800;
            input.height = 600;
            input.settings = settings;
            input.samples = &samples;
            input.tds = PiperTdsRange(samples);
            FixedMetrics metrics;
            (void)BuildPiperScene(input, metrics);
        }
    } catch (const EInOutError&) {
    }
    return 0;
}
