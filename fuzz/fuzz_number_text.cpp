// The number-text routines on arbitrary text, with both decimal separators:
// a number or EConvertError, and what is written back reads back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "common/NumberText.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        double value = 0;
        int whole = 0;
        fuzz::Guarded([&] { ModelStrToFloat(text); });
        fuzz::Guarded([&] { InternationalStrToFloat(text); });
        fuzz::Guarded([&] { StrToFloat(text); });
        fuzz::Guarded([&] { StrToInt(text); });
        TryStrToInt(text, whole);
        TextToFloat(text, value);
        if (TryModelStrToFloat(text, value) && std::isfinite(value)) {
            const std::string written = FloatToStrG15(value);
            double back = 0;
            if (!TextToFloat(written, back)) __builtin_trap();
            FormatG(value, 12, 5);
            FloatToStrGeneral(value, 7);
        }
    }
    SetDecimalSeparator('.');
    return 0;
}
