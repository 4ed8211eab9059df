#pragma once
// Reads the budget files of the older flow-model generations. Stands in for
// the maker's Tabulon96 library with its four calls, holding the open file in
// the object instead of the library.
//
// Layout read: Fortran sequential unformatted records, each framed by a
// 4-byte little-endian length before and after it. Per budget term two
// records: KSTP, KPER (int32), the 16-character label, NCOL, NROW, NLAY
// (int32); then the NCOL x NROW x |NLAY| values (4-byte reals; 8-byte reals
// are accepted too), layer by layer, row by row. Times are not stored.

#include <cstdint>
#include <memory>
#include <string>

namespace quillon {

class TArrayStream;

class TBudgetFile96 {
public:
    // IERR values.
    static constexpr int kOk = 0;
    static constexpr int kEndOfFile = 1;
    static constexpr int kEmpty = 2;
    static constexpr int kCannotOpen = 3;
    static constexpr int kDamaged = 4;

    TBudgetFile96();
    ~TBudgetFile96();
    TBudgetFile96(const TBudgetFile96&) = delete;
    TBudgetFile96& operator=(const TBudgetFile96&) = delete;

    // IERR 0: open, and the counts are the first record's (the layer count
    // may be negative); 2: the file is empty; 3: it cannot be opened; 4: its
    // first record is not framed by length markers. The file stays open only
    // with IERR 0.
    void OpenBudgetFile96(int& IERR, int& ColCount, int& RowCount, int& LayerCount, const std::string& fileName);
    // The next term: IERR 0 and its label, time step and stress period (time
    // is negative: not stored); 1 at the end of the file; 2 for an empty file;
    // 4 when a record is cut short or its markers do not frame it.
    void ReadArray96(float& Time, int& TimeStep, int& StressPeriod, int& IERR, std::string& Label);
    // The current term's value at a cell (1-based). Raises ERangeError for a
    // cell outside its array.
    void GetValue96(int Layer, int Row, int Col, float& Value);
    void CloseBudgetFile96();

    // Why the last call gave a nonzero IERR other than 1 ("" otherwise).
    const std::string& ErrorText() const { return m_error; }
    // Position and size of the open file (for progress); 0 when closed.
    std::int64_t Position() const;
    std::int64_t Size() const;

private:
    int Refuse(int ierr, const std::string& why);
    std::unique_ptr<TArrayStream> m_stream;
    std::string m_error;
    int m_record = 0;  // records (header and values) read so far
    bool m_current = false;
    std::int64_t m_valuesStart = 0;
    int m_valueSize = 4;
    int m_cols = 0, m_rows = 0, m_layers = 0;
};

}  // namespace quillon
