#pragma once
// Writes old-format budget files for tests: Fortran unformatted records,
// each framed by its length before and after.

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace quillon::testing {

struct Writer96 {
    std::string bytes;
    void Marker(std::int32_t n) { bytes.append(reinterpret_cast<const char*>(&n), 4); }
    void Int(std::int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); }
    void Record(const std::string& body)
    {
        Marker(static_cast<std::int32_t>(body.size()));
        bytes += body;
        Marker(static_cast<std::int32_t>(body.size()));
    }
    Writer96& Term(int step, int period, const std::string& label, int cols, int rows, int layers,
                   const std::vector<float>& values)
    {
        std::string header;
        auto put = [&header](std::int32_t v) { header.append(reinterpret_cast<const char*>(&v), 4); };
        put(step);
        put(period);
        std::string l = label;
        l.resize(16, ' ');
        header += l;
        put(cols);
        put(rows);
        put(layers);
        Record(header);
        Record(std::string(reinterpret_cast<const char*>(values.data()), values.size() * 4));
        return *this;
    }
    // Writes the bytes to a file of the running test's own folder; returns its path.
    std::string Save(const std::string& name) const { return TempText(name, bytes); }
};

}  // namespace quillon::testing
