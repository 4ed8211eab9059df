// The discretization reader (stress periods) on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Discretization.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::InputFile(data, size, "input.dis");
    fuzz::Guarded([&] {
        TStressPeriodReader reader;
        int count = 0;
        // Periods are fetched only when the read succeeds. They are numbered from 1 and capped at
        // 16, so a huge count in damaged input cannot stretch one run.
        if (reader.ReadStressPeriods(path, count)) {
            float length = 0, multiplier = 0;
            int steps = 0;
            for (int period = 1; period <= count && period <= 16; ++period)
                reader.GetStressPeriod(period, length, steps, multiplier);
        }
    });
    return 0;
}
