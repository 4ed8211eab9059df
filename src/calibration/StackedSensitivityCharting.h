#pragma once
// Stacked bar charts of composite scaled sensitivities: the share of each
// observation group ("._scgrp") and of each singular-value vector
// ("._sc_svd"). Plain data in, chart series out.

#include <map>
#include <string>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/SensitivityCharting.h"
#include "calibration/reading/SensitivityReaders.h"
#include "calibration/reading/SiblingInfo.h"
#include "calibration/reading/StackedSensitivityReaders.h"

namespace quillon {

struct TScgrpRequest {
    bool largestFirst = true;  // "Sorting": "Largest values first"
    bool ratioToLargest = false;
    TItemSelection items;
    std::map<std::string, TGroupEntry> groups;  // "._gm" keyed by group name
};

// Each group's share of every parameter's composite scaled sensitivity:
// shares[g][i] for group g and parameter i (in "._sc" order); the shares of
// a parameter add up to its css. Raises EInOutError naming `fileName` when
// a group does not list the parameters of `css` in the same order.
std::vector<std::vector<double>> GroupShares(const std::vector<TBarValue>& css, const std::vector<TScGroup>& groups,
                                             const std::string& fileName);

TDrawResult BuildScgrpChart(ChartModel& chart, const std::vector<TBarValue>& css, const std::vector<TScGroup>& groups,
                            const TScgrpRequest& request, const std::string& fileName);

struct TScSvdRequest {
    bool largestFirst = true;
    bool ratioToLargest = false;
    TItemSelection items;
};
TDrawResult BuildScSvdChart(ChartModel& chart, const std::vector<TCssSvdBlock>& blocks, const TScSvdRequest& request);

}  // namespace quillon
