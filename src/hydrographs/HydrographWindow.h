#pragma once
// "Hydrographs": pick a kind of model output, name the places (cells, nodes
// or observation names), read one file and get one line series per place
// (and variable) over time, plus the same numbers as a table that can be
// saved. Reading keeps the window responsive: a progress bar runs and the
// Cancel button stops the read, keeping what was read.

#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arrays/CellObservations.h"
#include "chart/ChartModel.h"
#include "chart/CompareRuns.h"
#include "common/Feedback.h"
#include "hydrographs/reading/HydrographAppend.h"
#include "hydrographs/reading/HydrographData.h"
#include "hydrographs/reading/MeasuredValues.h"
#include "ui/MyForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QAction;

namespace quillon {

class ChartCommands;
class FollowFileCommand;
class ChartView;
class TLumoDataGrid4;
class TRadioGroup;
class TVezezDataEntry;

class TfrmExtract : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmExtract(QWidget* parent = nullptr);
    ~TfrmExtract() override;
    QString BatchName() const override { return QStringLiteral("hydrographs"); }

    // Controls, by the names the program gives them.
    TRadioGroup* rgProgramChoice;
    TLumoDataGrid4* dgDataPoints;
    TLumoDataGrid4* dgDataNodes;
    TVezezDataEntry* adeCellCount;
    QLabel* lblCount;
    QCheckBox* cbPlot;
    QComboBox* comboUnits;
    TVezezDataEntry* adeDensity;
    TVezezDataEntry* adeG;
    QLineEdit* edExplanation;
    TRadioGroup* rgPELIX;
    TRadioGroup* rgVelda;
    QPushButton* btnRead;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnClose;
    QPushButton* btnPlotAll;
    QPushButton* btnPlotNone;
    QPlainTextEdit* RichEdit1;
    QProgressBar* progressBar;

    // The view owns the chart, so that nothing the view holds outlives it.
    ChartView* chartView;
    ChartModel& ChartHydExtractor;

    // Handlers.
    void rgProgramChoiceClick();
    void btnReadClick();
    // The read of the chosen kind without the dialog (also the re-read).
    void ReadFile(const QString& fileName);
    void btnSaveClick();
    void btnCancelClick() { m_cancel = true; }
    void btnPlotAllClick() { PlotAll(true); }
    void btnPlotNoneClick() { PlotAll(false); }
    void ReadCellLocationsClick();
    void SaveCellLocationsClick();
    void adeCellCountChange();
    void dgDataPointsSetEditText(int col, int row);
    void dgDataNodesSetEditText(int col, int row);
    // Leaving the node grid, the density or the gravity: kinds 4 to 6 read again.
    void NodesExit();
    void rgPELIXClick();
    void rgVeldaClick();
    void comboUnitsChange();
    void edExplanationChange();

    int Kind() const;
    const THydroData& Data() const { return m_data; }
    const QStringList& SavedTable() const { return m_savedTable; }
    bool Reading() const { return m_reading; }
    bool FileRead() const { return m_fileRead; }
    int FilterIndex() const { return m_filterIndex; }
    // The filter the open dialog starts with (1-based), as if chosen there.
    void SetFilterIndex(int index) { m_filterIndex = index; }
    QString OpenFilter() const;
    // Whether series i is shown by the rules of the kind (while reading,
    // also only when "Plot immediately" is checked).
    std::vector<bool> SeriesVisibility(bool whileReading) const;
    // "Follow File" (HydrographFollow.cpp).
    FollowFileCommand& FollowFile() const { return *m_follow; }

protected:
    bool CanClose() override;

private:
    void BuildControls();
    void RegisterBatchControls();
    void SetReading(bool reading);
    void RunKind(int kind, const QString& fileName);
    void RunKindOnFile(int kind, const QString& fileName, Feedback& feedback,
                       const std::function<void(const std::vector<TObservationCell>&)>& cellRows,
                       const std::function<void(const std::vector<std::string>&, bool)>& nameRows);
    // Tells the time axis the file shown, its unit and its run's start date.
    void ShowTimeFile();
    void WarnIgnoredSeries();
    void FinishRead(int kind, bool frame);
    // A warning naming the cells of the grid that no record of the file holds.
    void WarnOfCellsWithoutValues(const QString& fileName);
    void RefreshChart(bool whileReading);
    void ApplyVisibility();
    QString LeftTitle() const;
    QString BottomTitle() const;
    QString PlotText(TLumoDataGrid4* grid, int row) const;
    // The rows of both grids for `count` places of a file (no limit).
    void SetRowCount(int count);
    void ResizeGrids(int count);
    void PlotAll(bool on);
    std::vector<THydroCell> CellsOfGrid() const;
    // The series titles of the grid's cells, "(column,row,layer)" as typed.
    std::vector<std::string> CellTitlesOfGrid() const;
    QString UnitText() const;
    // The grids' rows of a file's cells or names (Plot "No", or as `plot` says).
    void ShowCellRows(const std::vector<TObservationCell>& cells);
    void ShowNameRows(const std::vector<std::string>& names, bool plot);
    void BuildFollow();
    long long FollowRestart();
    long long FollowStep();
    // The kinds read whole: read whole again as the file grows.
    long long FollowWholeStep();

    THydroData m_data;
    // Files compared with the one shown, read with the same cells and choices.
    std::unique_ptr<CompareFiles> m_compare;
    std::vector<ComparedSeries> ComparedRunOf(const QString& fileName);
    // Measured values shown beside the simulated series ("Add Measured Values…").
    QString m_measuredFile;
    TMeasuredValues m_measured;
    void AddMeasuredClick();
    void ReadMeasured(const QString& fileName);
    void DrawMeasured();  // after the chart's own and compared series
    std::vector<std::pair<QString, TFitStatistics>> MeasuredFits();
    QStringList MeasuredFitText();
    std::string MeasuredFitTable();
    QStringList m_savedTable;
    QString m_fileName;
    QString m_cellLocationsFile;
    int m_filterIndex = 1;
    int m_readKind = -1;  // the kind of the last read
    bool m_cancel = false;
    bool m_fileRead = false;
    bool m_reading = false;
    bool m_loading = true;
    bool m_reReadKeepsElevations = false;  // a re-read keeps the elevations as typed
    ChartCommands* m_commands = nullptr;
    QWidget* m_controls = nullptr;
    QSplitter* m_split = nullptr;
    std::vector<QAction*> m_fileCommands;
    QAction* m_saveAction = nullptr;
    FollowFileCommand* m_follow = nullptr;
    std::unique_ptr<THydroAppendReader> m_appendReader;
    std::int64_t m_followedSize = -1;  // the size of the file at its last whole read while following
    bool m_followRead = false;         // a whole read while following
};

}  // namespace quillon
