#pragma once
// The observation utility's output (text or binary) read while the model
// writes it: each step takes the whole lines or time records written since
// the step before; one still being written waits. The file is opened for
// each step and closed again. Names and values are those a read of the
// whole file (TQx6ObsOutputFile) gives.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arrays/ArrayTypes.h"

namespace quillon {

class TQx6ObsFollower {
public:
    explicit TQx6ObsFollower(std::string fileName) : m_fileName(std::move(fileName)) {}

    // `names` is called once, when the header is whole; then `step` for each
    // whole time step. Returns the number of time steps. Errors as
    // TQx6ObsOutputFile raises them.
    std::size_t ReadAppended(const std::function<void(const std::vector<std::string>&)>& names,
                             const std::function<void(double time, const TDoubleArray& values)>& step);
    // The bytes taken so far.
    std::int64_t Offset() const { return m_offset; }

private:
    bool Start(const std::function<void(const std::vector<std::string>&)>& names);
    std::size_t TextSteps(const std::function<void(double, const TDoubleArray&)>& step);
    std::size_t BinarySteps(const std::function<void(double, const TDoubleArray&)>& step);

    std::string m_fileName;
    std::int64_t m_offset = 0;
    bool m_started = false;
    bool m_binary = false;
    bool m_ended = false;
    std::size_t m_count = 0;
    int m_line = 0;
};

// The bytes of a file from `offset` to the end of its last whole line.
std::string WholeLinesFrom(const std::string& fileName, std::int64_t offset);

}  // namespace quillon
