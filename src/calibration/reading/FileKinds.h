#pragma once
// Calibration data-exchange file kinds: the table of extensions with their
// tree captions, groups and filter descriptions, the kind numbers told by
// extension, the open-dialog filter and the control page of each kind.

#include <array>
#include <string>
#include <string_view>

namespace quillon {

struct TFileClassification {
    std::string_view Extension;  // "._mcmc_par*1": "*" stands for the chain number
    std::string_view TreeCaption;
    std::string_view Group;
    std::string_view FilterDescription;
};

constexpr int FileClassificationCount = 41;
constexpr int FileGroupCount = 9;
const std::array<TFileClassification, FileClassificationCount>& FileClassifications();
const std::array<std::string_view, FileGroupCount>& FileGroups();
// Index of a group name in FileGroups(); -1 when unknown.
int FileGroupIndex(std::string_view group);

// Kind numbers, told by the lower-cased extension.
enum TCalibrationKind : int {
    fkNone = 0,
    fkOs = 1,
    fkWw,
    fkWs,
    fkSc,
    fkSd,
    fkS1,
    fkNm,
    fkRd,
    fkRg,
    fkRb,
    fkRc,
    fkB,
    fkPa,
    fkPc,
    fkSs,
    fkRdadv,
    fkSo,
    fkPpr,
    fkOpr,
    fkPprAbschg,
    fkPpa,
    fkPpaAbschg,
    fkOprAbschg,
    fkOpa,
    fkOpaAbschg,
    fkSppp,
    fkSpsp,
    fkSppr,
    fkSpsr,
    fkPcc,
    fkLinp,
    fkIntconf,
    fkIntpred,
    fkXyztwr,
    fkScSvd,
    fkScgrp,
    fkMcmcGrr,
    fkMcmcPred,
    fkMcmcPar,
    fkSvd,
};
constexpr int CalibrationKindCount = 40;

// 0 when the file is not a calibration file; otherwise the kind number.
// Copies saved before a singular value decomposition ("._sc_svd_presvd",
// "._svd_presvd") are of their base kind.
int CalibrationFileKind(std::string_view fileName);

// The extension of a kind as the table writes it ("._os"; "._mcmc_par" for
// the chain files).
std::string_view KindExtension(int kind);

// Name of the control page shown for a kind ("jvsp_os"); empty for none.
std::string_view ControlPageOfKind(int kind);

// Whether a row's extension is a pattern, and the text before its "*".
bool IsPatternRow(const TFileClassification& row);
std::string_view PatternPrefix(const TFileClassification& row);
// Whether a lower-case extension fits a pattern row: its prefix, then a
// whole number ending in the digits after the "*".
bool MatchesPatternRow(const TFileClassification& row, std::string_view lowerExtension);

// The row that gives a file its caption: the first row whose extension
// equals the file's (case ignored), or whose pattern it fits; -1 when none.
int ClassificationRowOf(std::string_view fileName);

// "All supported file types|*._xyztwr;*._os;...|Spatial-temporal residual
// distribution (*._xyztwr)|*._xyztwr|..."
std::string CalibrationOpenFilter();

}  // namespace quillon
