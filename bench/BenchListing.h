#pragma once
// What the benchmarks that follow a growing listing share: where its last
// time step starts, so that the step can be cut off and appended again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileAccess.h"

namespace quillon::bench {

// Where the time step before the last one ends: the end of the line of the
// last time summary but one.
inline std::int64_t StartOfLastStep(const std::string& path)
{
    TInputFile file(path);
    std::vector<std::int64_t> ends;
    constexpr std::size_t kBlock = 8 << 20, kOverlap = 64;
    std::string block(kBlock + kOverlap, '\0');
    for (std::int64_t at = 0; at < file.Size(); at += kBlock) {
        const std::size_t got = file.ReadAt(at, block.data(), block.size());
        std::string_view text(block.data(), got);
        for (std::size_t hit = text.find("TOTAL TIME"); hit != std::string_view::npos && hit < kBlock;
             hit = text.find("TOTAL TIME", hit + 1)) {
            const std::size_t nl = text.find('\n', hit);
            if (nl != std::string_view::npos) ends.push_back(at + static_cast<std::int64_t>(nl) + 1);
        }
    }
    return ends.size() >= 2 ? ends[ends.size() - 2] : 0;
}

}  // namespace quillon::bench
