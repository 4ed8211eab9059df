#pragma once
// The numbers behind a chart, as tab-delimited text (CR LF line ends): for
// each active series a line with its title, a header line, and one line per
// point with X and Y and, where the series has them, the point label, the
// bubble size, and a range series' interval and range ends. Series are
// separated by an empty line. Numbers are in the general format.

#include <string>

namespace quillon {

class ChartModel;

std::string ChartDataText(const ChartModel& chart);
// Writes the text whole or not at all.
void SaveChartData(const ChartModel& chart, const std::string& path);

}  // namespace quillon
