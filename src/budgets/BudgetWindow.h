#pragma once
// "Water Budgets": pick the kind of model output, open a listing, choose a
// budget title and a time step (bar chart) or the whole run (time series),
// tick the terms to show, and save every budget as tab-delimited text.

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "budgets/BudgetCharting.h"
#include "budgets/reading/BudgetFile.h"
#include "chart/ChartModel.h"
#include "chart/CompareRuns.h"
#include "common/FileAccess.h"
#include "common/NumberLists.h"
#include "common/RunTime.h"
#include "ui/MyForm.h"

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSplitter;
class QToolBar;
class QWidget;

namespace quillon {

class ChartView;
class ChartCommands;
class FollowFileCommand;
class BudgetFollowState;
class TCheckListBox;
class TRadioGroup;
class TfrmSelectDiscretization;

class TfrmSectabReader : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmSectabReader(QWidget* parent = nullptr);
    ~TfrmSectabReader() override;
    QString BatchName() const override { return QStringLiteral("budgets"); }
    // This window shows the about box without waiting for it.
    void AboutClick() override;
    // A dropped file or a Recent Files entry, read with the chosen data source.
    bool OpenDroppedFile(const QString& fileName) override;

    // Controls, by the names the program gives them.
    TRadioGroup* rgDataSource;
    TRadioGroup* rgPlotType;
    QComboBox* comboZone;
    QComboBox* comboTimeStep;
    QCheckBox* cbDecay;
    QCheckBox* cbStoredMass;
    QCheckBox* cbInOut;
    QCheckBox* cbDiscrepancy;
    QCheckBox* cbIn;
    QCheckBox* cbOut;
    QCheckBox* cbNet;
    TCheckListBox* clbIn;
    TCheckListBox* clbOut;
    TCheckListBox* clbNet;
    QPushButton* btnOpen;
    QPushButton* btnSave;
    QPushButton* btnClose;
    TfrmSelectDiscretization* frmSelectDiscretization;

    // The view owns the chart, so that the chart outlives everything that
    // draws it or is installed on it.
    ChartView* chartView;
    ChartModel& chartSECTAB;

    // Handlers.
    void rgDataSourceClick();
    void btnReadClick();
    void btnSaveClick();
    void rgPlotTypeClick();
    void comboZoneChange();
    void RebuildChart();

    const TBudgetList& Budgets() const { return m_file->Budgets; }
    const TBudgetFile& File() const { return *m_file; }
    const TIntegerList& MarkedPoints() const { return m_markedPoints; }
    const std::vector<TLineStoredProperties>& StoredProperties() const { return m_storedProperties; }
    // After the chart editor: remember the colours and symbols now shown.
    void StoreSeriesProperties();
    // A click on point `index` of a line series: shows or hides its mark.
    void ToggleMarkedPoint(int index);
    bool OutSideShown() const;
    bool NetSideShown() const;
    // "Follow File" (BudgetFollow.cpp).
    FollowFileCommand& FollowFile() const { return *m_follow; }

private:
    void BuildControls();
    void RegisterBatchControls();
    // Returns whether budgets were found; raises what the reader raised.
    bool ReadChosenFile(const QString& fileName);
    // "No budgets of the kind ... were found in ...".
    QString NothingFoundText(const QString& fileName) const;
    void RunReader(TBudgetFile& file, const QString& fileName);
    // Shows a file read (also one read in part before an error).
    void ShowFile(std::unique_ptr<TBudgetFile> file, const QString& fileName);
    void LayoutItemPanels();
    void AllBoxClick(QCheckBox* all, TCheckListBox* list);
    BudgetChartRequest CurrentRequest() const;
    void SetChartCommandsEnabled(bool enabled);
    void BuildFollow();
    QString FollowRefusal() const;
    long long FollowResume();
    long long FollowRestart();
    long long FollowStep();
    // The newest flow model's budget file, read whole again as it grows by whole rows.
    long long FollowCsvStep(bool restart);
    // Budgets appended to the file shown: the lists and the chart grow.
    void ShowAppendedBudgets(const std::vector<const TBudget*>& added);
    void FindPeriodStarts();

    std::unique_ptr<TBudgetFile> m_file = std::make_unique<TBudgetFile>();
    // Files compared with the one shown, read once each.
    std::unique_ptr<CompareFiles> m_compare;
    std::map<QString, std::unique_ptr<TBudgetFile>> m_comparedFiles;
    std::vector<ComparedSeries> ComparedRunOf(const QString& fileName);
    TIntegerList m_markedPoints;
    std::vector<TLineStoredProperties> m_storedProperties;
    bool m_fileRead = false;
    QString m_fileName;
    std::vector<TPeriodStart> m_periodStarts;  // of the file shown
    QString m_leftTitle;                       // the data source's own left-axis title (may be none)
    QSplitter* m_itemSplitter = nullptr;
    QWidget* m_netPanel = nullptr;
    QWidget* m_inPanel = nullptr;
    QWidget* m_outPanel = nullptr;
    ChartCommands* m_commands = nullptr;
    QAction* m_saveAction = nullptr;
    bool m_rebuilding = false;
    FollowFileCommand* m_follow = nullptr;
    BudgetFollowState* m_followState = nullptr;  // a child: goes after m_file
    // The file as the last open found it, and whether that read took it whole.
    TFileGlance m_readGlance;
    bool m_readWhole = false;
};

}  // namespace quillon
