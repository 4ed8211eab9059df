#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "budgets/reading/LineScan.h"

using namespace quillon;

TEST(LineScan, SkippingLinesLandsWhereCountingLineEndsOneByOneLands)
{
    // Lines of random lengths (some empty, some longer than the 64-byte
    // blocks scanned at once) ending in LF, CR LF or a lone CR, the last one
    // without an end, or a CR as the very last byte.
    std::mt19937 random(3);
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const char* ends[] = {"\n", "\r\n", "\r"};
        for (int line = 0; line < 60; ++line) text += std::string(random() % 150, 'a') + ends[random() % 3];
        if (round % 3 == 1) text += "tail";
        if (round % 3 == 2) text += "\r";
        // The offsets just after each line end.
        std::vector<std::size_t> after;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                after.push_back(i + 1);
        std::vector<std::size_t> starts = {0};
        starts.insert(starts.end(), after.begin(), after.end() - 1);
        for (std::size_t s = 0; s < starts.size(); s += 1 + random() % 5)
            for (std::int64_t k : {1, 2, 3, 4, 5, 8, 40, 70}) {
                const std::size_t expected = s + std::size_t(k) - 1 < after.size() ? after[s + std::size_t(k) - 1]
                                                                                    : text.size();
                ASSERT_EQ(SkipLines(text.data(), text.size(), starts[s], k), expected)
                    << "round " << round << ", line " << s << ", k " << k;
            }
    }
}
