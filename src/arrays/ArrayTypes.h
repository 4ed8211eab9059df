/*
 * Holds the flat value arrays that the budget readers fill. There is a 2-D template over rows and
 * columns, and a 3-D double array over layers, rows and columns; each keeps one vector with
 * columns varying fastest. SetSize fixes the shape and zeroes every element. operator() indexes
 * without any check. At calls Contains first and reports an outside cell, 1-based, in an
 * ERangeError. TAuxArray pairs a name with a 3-D array, one per auxiliary value of a list record.
 */
#pragma once
// The arrays the model-file readers fill: rows x columns and layers x rows x
// columns, stored flat (row by row, columns fastest, as the files hold them).
// Indices are 0-based; At() checks them and raises ERangeError.

#include <cstdint>
#include <string>
#include <vector>

#include "common/Errors.h"

namespace quillon {

using TDoubleArray = std::vector<double>;

template <class T>
class TAquilexArray2D {
public:
    // Sizes to rows x columns, every element 0.
    void SetSize(int rows, int cols)
    {
        m_rows = rows;
        m_cols = cols;
        // The vector is reassigned every time, so earlier values are lost even when the shape is
        // unchanged. The count is multiplied in size_t rather than int.
        m_values.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), T(0));
    }
    int RowCount() const { return m_rows; }
    int ColCount() const { return m_cols; }
    bool Contains(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    // Row-major with no bounds check. In a 3-column array, cell (1, 2) is element 1*3+2 = 5.
    // Callers test Contains, or use At, when an index may be outside.
    T& operator()(int row, int col) { return m_values[static_cast<std::size_t>(row) * m_cols + col]; }
    T operator()(int row, int col) const { return m_values[static_cast<std::size_t>(row) * m_cols + col]; }
    T At(int row, int col) const
    {
        // The message counts from 1 while indices count from 0. Cell (0, 4) of a 3x4 array is
        // reported as row 1, column 5.
        if (!Contains(row, col))
            throw ERangeError("Range check error: cell (row " + std::to_string(row + 1) + ", column " +
                              std::to_string(col + 1) + ") lies outside an array of " + std::to_string(m_rows) +
                              " rows and " + std::to_string(m_cols) + " columns");
        return (*this)(row, col);
    }
    T* data() { return m_values.data(); }
    const std::vector<T>& values() const { return m_values; }

private:
    int m_rows = 0;
    int m_cols = 0;
    std::vector<T> m_values;
};

using TAquilexSingleArray = TAquilexArray2D<float>;
using TAquilexDoubleArray = TAquilexArray2D<double>;

class T3DTAquilexArray {
public:
    void SetSize(int layers, int rows, int cols)
    {
        m_layers = layers;
        m_rows = rows;
        m_cols = cols;
        m_values.assign(
            static_cast<std::size_t>(layers) * static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
    }
    int LayerCount() const { return m_layers; }
    int RowCount() const { return m_rows; }
    int ColCount() const { return m_cols; }
    // The number of stored elements, which is layers*rows*cols after SetSize. The readers compare
    // it with the cells a record declares before writing into data().
    std::int64_t CellCount() const { return static_cast<std::int64_t>(m_values.size()); }
    bool Contains(int layer, int row, int col) const
    {
        return layer >= 0 && layer < m_layers && row >= 0 && row < m_rows && col >= 0 && col < m_cols;
    }
    double& operator()(int layer, int row, int col) { return m_values[index(layer, row, col)]; }
    double operator()(int layer, int row, int col) const { return m_values[index(layer, row, col)]; }
    double At(int layer, int row, int col) const
    {
        if (!Contains(layer, row, col))
            throw ERangeError("Range check error: cell (layer " + std::to_string(layer + 1) + ", row " +
                              std::to_string(row + 1) + ", column " + std::to_string(col + 1) +
                              ") lies outside an array of " + std::to_string(m_layers) + " layers, " +
                              std::to_string(m_rows) + " rows and " + std::to_string(m_cols) + " columns");
        return (*this)(layer, row, col);
    }
    double* data() { return m_values.data(); }
    const std::vector<double>& values() const { return m_values; }

private:
    std::size_t index(int layer, int row, int col) const
    {
        // Layer-major, then row-major. In a 2x3x4 array, (1, 2, 3) maps to (1*3+2)*4+3 = 23, the
        // last of the 24 elements.
        return (static_cast<std::size_t>(layer) * m_rows + row) * m_cols + col;
    }
    int m_layers = 0;
    int m_rows = 0;
    int m_cols = 0;
    std::vector<double> m_values;
};

// The auxiliary values of a list record, one array per auxiliary name.
struct TAuxArray {
    std::string Name;
    // Sized to the same shape as the record's main values, so one flat index addresses the same
    // cell in both.
    T3DTAquilexArray Values;
};
using TAuxArrays = std::vector<TAuxArray>;

}  // namespace quillon
