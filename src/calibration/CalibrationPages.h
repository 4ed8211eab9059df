#pragma once
// The control pages of the calibration window, one per family of kinds,
// shown at the right of the chart ("jvsp_os", "jvsp_nm", ...). Pages of kinds
// whose drawing comes later hold the choices the window already needs.

#include <QStackedWidget>
#include <QString>
#include <map>
#include <optional>
#include <set>

#include "calibration/SamplingPages.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;

namespace quillon {

class TCheckListBox;
class TLumoDataGrid4;
class TRadioGroup;
class TVezezDataEntry;

class TCalibrationPages : public QStackedWidget {
    Q_OBJECT
public:
    explicit TCalibrationPages(QWidget* parent = nullptr);

    // Shows the named page ("jvsp_os"); false when there is none of that name.
    bool ShowPage(const QString& name);
    QString CurrentPageName() const;
    QStringList PageNames() const;

    // jvsp_os ("._os", "._ww", "._ws").
    QCheckBox* cbOldOs;
    TCheckListBox* clbPlotSymbols;
    QLabel* lblStandardError;
    TVezezDataEntry* adeStandardError;
    QPushButton* btnReadStandardError;
    QSpinBox* seValueToIgnore;
    TLumoDataGrid4* rdgValuesToIgnore;
    // jvsp_nm.
    QSpinBox* seNmValueToIgnore;
    TLumoDataGrid4* rdgNmValuesToIgnore;
    TCheckListBox* clbNmPlotSymbols;
    // jvsp_rdrg.
    QCheckBox* cbPlotNm;
    TCheckListBox* clbRdSeries;
    // jvsp_xyztwr.
    QTabWidget* tabXyztwr;
    TRadioGroup* rgXAxis;
    TRadioGroup* rgYAxis;
    TRadioGroup* rgDataToPlot;
    QLabel* lblResidualColours;
    TCheckListBox* clbXyzPlotSymbols;
    QDoubleSpinBox* seRadiusFactor;
    QCheckBox* cbShowLabels;
    QCheckBox* cbEarliestTime;
    TVezezDataEntry* adeEarliestTime;
    QCheckBox* cbLatestTime;
    TVezezDataEntry* adeLatestTime;
    QCheckBox* cbShowLegend;
    TLumoDataGrid4* rdgLegendValues;
    QSpinBox* seLegendCount;
    // jvspScSo ("._sc", "._scgrp", "._sc_svd", "._so").
    TRadioGroup* rgScSoSorting;
    TRadioGroup* rgScSoItemsToPlot;
    QSpinBox* seScSoN;
    QCheckBox* cbRatioToLargest;
    // jvspRc ("._rc").
    TRadioGroup* rgRcItemsToPlot;
    QSpinBox* seRcN;
    TRadioGroup* rgRcPlotOrder;
    // jvspChartType (importance kinds with a choice of average or series).
    TRadioGroup* rgChartType;
    TRadioGroup* rgImportanceOrder;
    TRadioGroup* rgImportanceItems;
    QSpinBox* seImportanceN;
    QTreeWidget* tvImportanceGroups;
    // jvspPpaAbschg ("._ppa_abschg", "._opa_abschg").
    QTabWidget* tabPpaAbschg;
    QTreeWidget* tvAbschgGroups;
    TRadioGroup* rgAbschgOrder;
    TRadioGroup* rgAbschgItems;
    QSpinBox* seAbschgN;
    TCheckListBox* clbAbschgParameters;
    // jvsp_linp.
    QCheckBox* cbLinpScale;
    TRadioGroup* rgLinpIntervalType;
    TRadioGroup* rgLinpIntervals;
    QCheckBox* cbLinpIntervals;
    QCheckBox* cbLinpStdDev;
    TCheckListBox* clbLinpPlotSymbols;
    // jvsp_intconf ("._intconf", "._intpred").
    QTabWidget* tabIntconf;
    QCheckBox* cbIntconfScale;
    // jvspDataOrder (sensitivity line charts): tab "Controls", then "Series".
    QTabWidget* tabDataOrder = nullptr;
    TRadioGroup* rgWhatToPlotOnX = nullptr;  // "Observations" ("Predictions") or "Parameters"
    TRadioGroup* rgLegendOrder = nullptr;    // "Original order", "Order from *._sc file"
    TRadioGroup* rgDataOrder = nullptr;      // "Original order", "Largest first"
    TRadioGroup* rgDataItemsToPlot = nullptr;
    QSpinBox* seDataN = nullptr;
    TRadioGroup* rgSeriesToPlot = nullptr;  // "All", "Largest", "Selected"
    QSpinBox* seNumberOfSeries = nullptr;
    TCheckListBox* clbSeries = nullptr;
    // Enables the choices of jvspDataOrder as its selections say.
    void UpdateDataOrderControls();
    // jvsp_b_pa ("._b", "._pa").
    QCheckBox* cbDivideByInitial = nullptr;
    QCheckBox* cbShowAllParameters = nullptr;
    // jvsp_pc ("._pc"): tab "Plot choice", then "Information".
    QTabWidget* tabPc = nullptr;
    TRadioGroup* rgPcWhatToPlot = nullptr;
    QCheckBox* cbPcScale = nullptr;
    QLabel* lblPcRanges = nullptr;
    QLabel* lblPcIntervals = nullptr;
    // Enables the "What to plot" choices of jvsp_pc (by index).
    void SetPcChoicesEnabled(const std::vector<bool>& enabled);
    bool PcChoiceEnabled(int index) const;
    // jvsp_intconf: the choice the window sets itself.
    TRadioGroup* rgIntconfWhatToPlot;
    // jvsp_mcmc_grr, jvsp_mcmc_par, jvsp_mcmc_pred, jvsp_svd.
    TSamplingPages Sampling;
    QPlainTextEdit* memoAdditionalFiles;
    QPushButton* btnBrowseIntconf;
    QLabel* lblOrangeWarning;
    QLabel* lblRedWarning;

    // The value of a one-row "Values to ignore" grid, when it holds a number.
    static std::optional<double> IgnoredValue(const QSpinBox* count, const TLumoDataGrid4* grid);
    // Plot symbols (kept with the items) whose item is not ticked.
    static std::set<int> UncheckedSymbols(const TCheckListBox* list);
    // Brings a plot-symbol list in line with a file's symbols: new symbols
    // are inserted at their sorted place, ticked; gone ones are removed;
    // items that stay keep their tick and get the current text.
    static void SyncSymbolList(TCheckListBox* list, const std::vector<int>& symbols,
                               const std::map<int, QString>& texts);

    // The plot symbols of a list, in list order; and a new symbol inserted
    // at its sorted place, ticked (nothing when the list has it already).
    static std::vector<int> SymbolsOf(const TCheckListBox* list);
    static void InsertSymbol(TCheckListBox* list, int symbol, const QString& text);

    // Sets the rows of a "Values to ignore" grid from its spin box (0 or 1).
    static void SetIgnoreRows(QSpinBox* count, TLumoDataGrid4* grid);

private:
    QWidget* AddPage(const QString& name);
    void BuildPredictionPages();
    void BuildDataOrderPage(QWidget* page);
    void BuildBPaPage(QWidget* page);
    void BuildPcPage(QWidget* page);
    std::map<QString, int> m_pages;
};

}  // namespace quillon
