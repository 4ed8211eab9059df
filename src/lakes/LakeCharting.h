#pragma once
// Turns the records of the lake window into chart series: one series per
// lake (or lake and solute, or one for a gage column), colours from black on,
// axis titles in capitals, the legend hidden under two series. Values the
// file did not print (and areas of two-column stage/volume rows) are gaps.

#include <QColor>
#include <QString>
#include <vector>

#include "chart/ChartModel.h"
#include "lakes/reading/LakeData.h"

namespace quillon {

enum LakeDataSource { lsAquilex = 0, lsPelix = 1, lsGage = 2, lsObsCsv = 3 };

// The colour after `color`: black, blue, gray, fuchsia, green, lime, maroon,
// navy, olive, purple, red, teal, yellow, aqua, black; any other: aqua.
QColor NextLakeColor(const QColor& color);

struct LakeChartData {
    const TLakeListing* listing = nullptr;
    const std::vector<TPelixLakeTime>* pelix = nullptr;
    const TGageFile* gage = nullptr;
};

struct LakeChartRequest {
    int dataSource = lsAquilex;
    int graph = 0;       // index in the graph list
    QString graphEntry;  // its text
    QString fileTitle;   // the chart title: the file's name without folder
    int pick = 0;        // profile gages: index of the depth or time chosen
};

void BuildLakeChart(ChartModel& chart, const LakeChartData& data, const LakeChartRequest& request);

}  // namespace quillon
