#pragma once
// Axis label texts with the program's decimal separator '.' and ',': one
// table for the tests of the masks and of small left-axis labels, under the
// C library's plain number locale and under a comma locale.

namespace quillon::testing {

struct MaskCase {
    double value;
    const char* mask;
    const char* dotText;    // with '.' as the decimal separator
    const char* commaText;  // with ','
};

inline constexpr MaskCase kMaskCases[] = {
    {1234567.891, "#,##0.###", "1,234,567.891", "1.234.567,891"},
    {1234.5, "#,##0.###", "1,234.5", "1.234,5"},
    {411656.25, "#,##0.###", "411,656.25", "411.656,25"},
    {0.5, "#,##0.###", "0.5", "0,5"},
    {0.25, "#,##0.###", "0.25", "0,25"},
    {2, "#,##0.###", "2", "2"},
    {-1234.5, "#,##0.###", "-1,234.5", "-1.234,5"},
    {-0.0001, "#,##0.###", "0", "0"},
    {0.000123456, "#,##0.###,###", "0.000123", "0,000123"},
    {0.0005, "#,##0.###,###,###", "0.0005", "0,0005"},
    {12.5, "0.00", "12.50", "12,50"},
    {12345, "0.0E+00", "1.2E+04", "1,2E+04"},
    {2, "#,##0.###%  ", "2%  ", "2%  "},  // text after the last digit place stays
    {-5.5, "#,##0.###%  ", "-5.5%  ", "-5,5%  "},
};

// Left-axis labels below 0.001 are shortened; thousands separators are
// dropped first.
struct SmallLabelCase {
    const char* dotLabel;
    const char* dotShown;
    const char* commaLabel;
    const char* commaShown;
};

inline constexpr SmallLabelCase kSmallLabelCases[] = {
    {"0.0005", "  0.0005", "0,0005", "  0,0005"},
    {"-0.00002", "  -2e-05", "-0,00002", "  -2e-05"},
    {"0.001", "0.001", "0,001", "0,001"},  // not below 0.001
    {"0", "0", "0", "0"},
    {"1,234", "1,234", "1.234", "1.234"},
    {"abc", "abc", "abc", "abc"},
    {"0.000,123", " 0.00012", "0,000.123", " 0,00012"},
};

}  // namespace quillon::testing
