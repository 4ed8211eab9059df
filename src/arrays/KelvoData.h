#pragma once
// The KELVO hydrograph package's binary output: a count (negative for 8-byte
// reals), the time unit code, the labels, then time records to the end.

#include <string>
#include <vector>

#include "arrays/ArrayTypes.h"

namespace quillon {

class TKelvoData {
public:
    // Reads the whole file; bytes after the last whole record are ignored.
    // Raises EInOutError (file missing, header cut short) and ERangeError
    // (a label count that the file cannot hold), naming the file.
    void ReadKelvoFile(const std::string& fileName);

    int LabelCount() const { return static_cast<int>(m_labels.size()); }
    const std::string& Labels(int i) const;
    int TimeCount() const { return static_cast<int>(m_times.size()); }
    double Times(int k) const;
    double Values(int i, int k) const { return m_values.At(i, k); }
    int TimeUnit() const { return m_timeUnit; }
    bool DoublePrecision() const { return m_double; }

private:
    std::vector<std::string> m_labels;
    TDoubleArray m_times;
    TAquilexDoubleArray m_values;  // [label][record]
    int m_timeUnit = 0;
    bool m_double = false;
};

}  // namespace quillon
