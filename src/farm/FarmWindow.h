#pragma once
// "Farm Budgets": farm budget files (In, Out, In - Out and discrepancy
// columns per farm over time, with aggregates over chosen farms), farm
// demand-supply files (efficiency, deficiency flag, initial and final
// columns) and other per-ID farm tables, each column of each farm a line
// series that is switched on and off by farm and by column.

#include <QString>
#include <vector>

#include "chart/ChartModel.h"
#include "farm/FarmCharting.h"
#include "farm/reading/FarmData.h"
#include "ui/MyForm.h"

class QAction;
class QCheckBox;
class QStackedWidget;
class QWidget;

namespace quillon {

class ChartView;
class ChartCommands;
class TCheckListBox;

class TfrmFarm : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmFarm(QWidget* parent = nullptr);
    ~TfrmFarm() override;
    QString BatchName() const override { return QStringLiteral("farm"); }

    static const char* const OpenFilter;

    // The view owns the chart, so that nothing the view holds outlives it.
    ChartView* chartView;
    ChartModel& chtFarmPlot;
    QStackedWidget* jvplPages;
    QWidget* jvspFarmBudget;
    QWidget* jvspDemandSupply;
    QWidget* pnlFarms;
    QCheckBox *cbIn, *cbOut, *cbNet, *cbDiscrepancy;
    TCheckListBox *clbIn, *clbOut, *clbInMinusOut, *clbDiscrepancy;
    QCheckBox *cbOFE, *cbDefFlag, *cbFarmsSupplyDef, *cbDefInitial, *cbDefFinal;
    TCheckListBox *clbFarmsSupplyDef, *clbDefInitial, *clbDefFinal;
    QCheckBox *cbFarm, *cbFarmAggregates;
    TCheckListBox *clbFarm, *clbFarmAggregates;
    QAction* miOpen;
    QAction* miSaveData;

    // Handlers.
    void miOpenClick();
    void cbFarmAggregatesClick();
    void clbFarmClickCheck();  // also for clbFarmAggregates
    void OneQuantityAtATime(TCheckListBox* list, int index);
    void AllBoxClick(QCheckBox* all, TCheckListBox* list);
    void miSaveDataClick();
    // Reads `fileName` as `kind` (what Open does after its dialogs).
    void ReadFile(const QString& fileName, FarmFileKind kind);
    // The filter index the open dialog starts with (1 budget, 2 demand-supply, 3 tables, 4 any).
    int openFilterIndex = 1;

    const TFarmBudgetFile& BudgetFile() const { return m_budget; }
    const TFarmDemandSupplyFile& DemandSupplyFile() const { return m_supply; }
    const FarmChartBuilder& Series() const { return m_series; }
    bool DemandSupplyShown() const { return m_kind == FarmFileKind::DemandSupply; }

private:
    void BuildControls();
    void RegisterBatchControls();
    void ApplyVisibility();
    void ComputeAggregates();
    void FillAndChart();
    void SetDateLabels();
    void SetCommandsEnabled(bool enabled);

    TFarmBudgetFile m_budget;
    TFarmDemandSupplyFile m_supply;
    FarmChartBuilder m_series;
    FarmFileKind m_kind = FarmFileKind::Budget;
    QString m_fileName;
    int m_updating = 0;  // visibility passes are skipped while above 0
    ChartCommands* m_commands = nullptr;
};

}  // namespace quillon
