#pragma once
// Writes binary model files for tests, one call per record, so a test states
// the records its file holds.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "arrays/ArrayStream.h"

namespace quillon::testing {

// Frames `body` as one Fortran sequential record: its byte length before and after.
inline std::string Framed(const std::string& body)
{
    const std::int32_t n = static_cast<std::int32_t>(body.size());
    const std::string marker(reinterpret_cast<const char*>(&n), 4);
    return marker + body + marker;
}

// A label right-justified in 16 characters ("HEAD" -> "            HEAD").
inline std::string R16(std::string_view text)
{
    return std::string(16 - text.size(), ' ') + std::string(text);
}

struct HeadHeader {
    int step = 1, period = 1;
    double periodTime = 0, totalTime = 0;
    std::string label = R16("HEAD");
    int cols = 1, rows = 1, layer = 1;
};

struct ConcHeader {
    int transportStep = 1, step = 1, period = 1;
    float time = 0;
    std::string label = R16("CONCENTRATION");
    int cols = 1, rows = 1, layer = 1;
};

// `layers` is the number of layers; compact records write it negated.
struct BudgetHeader {
    int step = 1, period = 1;
    std::string label = R16("STORAGE");
    int cols = 1, rows = 1, layers = 1;
    double stepLength = 1, periodTime = 0, totalTime = 0;
};

struct ListEntry {
    std::int32_t cell;
    double value;
};
struct MultiEntry {
    std::int32_t cell;
    std::vector<double> values;
};
struct IdEntry {
    std::int32_t firstId, secondId;
    double value;
    std::vector<double> aux;
};

class ArrayFileWriter {
public:
    explicit ArrayFileWriter(int realSize = 4) : w(realSize) {}

    // Raw pieces.
    ArrayFileWriter& Int(std::int32_t v) { return Raw(&v, 4); }
    ArrayFileWriter& Real(double v)
    {
        if (w == 8) return Raw(&v, 8);
        float f = static_cast<float>(v);
        return Raw(&f, 4);
    }
    ArrayFileWriter& Text16(std::string_view label)
    {
        std::string l(label);
        l.resize(16, ' ');
        bytes += l;
        return *this;
    }
    ArrayFileWriter& Raw(const void* p, std::size_t n)
    {
        bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
    // Drops the last n bytes (a file cut short).
    ArrayFileWriter& CutLast(std::size_t n)
    {
        bytes.resize(bytes.size() - n);
        return *this;
    }

    // Head-type record: header, then rows x cols values.
    ArrayFileWriter& Head(const HeadHeader& h, const std::vector<double>& values)
    {
        Int(h.step).Int(h.period).Real(h.periodTime).Real(h.totalTime).Text16(h.label);
        Int(h.cols).Int(h.rows).Int(h.layer);
        for (double v : values) Real(v);
        return *this;
    }
    // Concentration record (4-byte reals whatever the writer's size).
    ArrayFileWriter& Concentration(const ConcHeader& h, const std::vector<float>& values)
    {
        Int(h.transportStep).Int(h.step).Int(h.period).Raw(&h.time, 4).Text16(h.label);
        Int(h.cols).Int(h.rows).Int(h.layer);
        for (float v : values) Raw(&v, 4);
        return *this;
    }

    // Budget records.
    ArrayFileWriter& FullBudget(const BudgetHeader& h, const std::vector<double>& values)
    {
        Int(h.step).Int(h.period).Text16(h.label).Int(h.cols).Int(h.rows).Int(h.layers);
        for (double v : values) Real(v);
        return *this;
    }
    ArrayFileWriter& Method01(const BudgetHeader& h, int method, const std::vector<double>& values)
    {
        Compact(h, method);
        for (double v : values) Real(v);
        return *this;
    }
    ArrayFileWriter& Method2(const BudgetHeader& h, const std::vector<ListEntry>& entries)
    {
        Compact(h, 2).Int(static_cast<int>(entries.size()));
        for (const auto& e : entries) Int(e.cell).Real(e.value);
        return *this;
    }
    ArrayFileWriter& Method3(const BudgetHeader& h, const std::vector<int>& layers, const std::vector<double>& values)
    {
        Compact(h, 3);
        for (int l : layers) Int(l);
        for (double v : values) Real(v);
        return *this;
    }
    ArrayFileWriter& Method4(const BudgetHeader& h, const std::vector<double>& values)
    {
        Compact(h, 4);
        for (double v : values) Real(v);
        return *this;
    }
    ArrayFileWriter& Method5(const BudgetHeader& h, const std::vector<std::string>& extraNames,
                             const std::vector<MultiEntry>& entries)
    {
        Compact(h, 5).Int(static_cast<int>(extraNames.size()) + 1);
        for (const auto& n : extraNames) Text16(n);
        Int(static_cast<int>(entries.size()));
        for (const auto& e : entries) {
            Int(e.cell);
            for (double v : e.values) Real(v);
        }
        return *this;
    }
    // Method 6 (8-byte files): the value count is 1 + the auxiliary names.
    ArrayFileWriter& Method6(const BudgetHeader& h, const std::vector<std::string>& auxNames,
                             const std::vector<IdEntry>& entries)
    {
        Compact(h, 6).Text16("MODEL").Text16("GWF").Text16("MODEL").Text16("WEL");
        Int(static_cast<int>(auxNames.size()) + 1);
        for (const auto& n : auxNames) Text16(n);
        Int(static_cast<int>(entries.size()));
        for (const auto& e : entries) {
            Int(e.firstId).Int(e.secondId);
            double v = e.value;
            Raw(&v, 8);
            for (double a : e.aux) Raw(&a, 8);
        }
        return *this;
    }
    // The two headers of a compact record, for hand-made data.
    ArrayFileWriter& Compact(const BudgetHeader& h, int method)
    {
        Int(h.step).Int(h.period).Text16(h.label).Int(h.cols).Int(h.rows).Int(-h.layers);
        return Int(method).Real(h.stepLength).Real(h.periodTime).Real(h.totalTime);
    }

    TArrayStream Stream(std::string name = "test.bin") const { return TArrayStream(std::move(name), bytes); }
    // Writes the bytes to a file of the running test's own folder; returns its path.
    std::string Save(const std::string& fileName) const { return TempText(fileName, bytes); }

    int w;
    std::string bytes;
};

}  // namespace quillon::testing
