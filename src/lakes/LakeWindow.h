#pragma once
// "Lake, Gage, and UZF Plots": lake stage, volume and budget terms from a
// flow-model listing, lake solute budgets from a transport listing, and gage
// tables (stream, lake and unsaturated-zone gages, profiles included), with
// the data of the graph shown saved as tab-delimited text.

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arrays/Qx6ObsFollow.h"
#include "chart/ChartModel.h"
#include "chart/CompareRuns.h"
#include "lakes/LakeCharting.h"
#include "lakes/reading/LakeData.h"
#include "ui/MyForm.h"

class QAction;
class QComboBox;
class QLabel;

namespace quillon {

class ChartView;
class ChartCommands;
class FollowFileCommand;

// The window's reader for each data source, without its display.
void ReadLakeSource(int source, const std::string& path, TLakeListing& listing, std::vector<TPelixLakeTime>& pelix,
                    TGageFile& gage);

class TfrmLakePlot : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmLakePlot(QWidget* parent = nullptr);
    ~TfrmLakePlot() override;
    QString BatchName() const override { return QStringLiteral("lakes"); }

    QComboBox* comboDataSource;
    QComboBox* comboGraphType;
    QComboBox* comboProfile;  // depth or time of profile gage graphs
    QLabel* lblProfile;
    QAction* sbOpen;
    QAction* sbSaveData;
    QAction* miFormatSimple;
    QAction* miFormatAdvanced;
    // The view owns the chart, so that nothing the view holds outlives it.
    ChartView* chartView;
    ChartModel& chrtLake;

    // Handlers.
    void Open1Click();
    void comboDataSourceChange();
    void comboGraphTypeChange();
    void comboProfileChange();
    void sbSaveDataClick();
    // Reads `fileName` as the current data source says (what Open does after its dialog).
    void ReadFile(const QString& fileName);

    const TLakeListing& Listing() const { return m_listing; }
    const std::vector<TPelixLakeTime>& PelixTimes() const { return m_pelix; }
    const TGageFile& Gage() const { return m_gage; }
    QString OpenFilter() const { return m_filter; }
    ChartCommands* Commands() const { return m_commands; }
    // "Follow File" (LakeFollow.cpp).
    FollowFileCommand& FollowFile() const { return *m_follow; }

private:
    void BuildControls();
    void RegisterBatchControls();
    void FillGraphTypes();
    void FillProfileChoices();
    void WidenGraphList();
    void SetCommandsEnabled(bool enabled);
    void ReadSource(int source, const QString& fileName);
    // The warning of a file without data of `source` (and the kind it looks like, `other` >= 0).
    void NothingFound(int source, const QString& fileName, int other);
    void BuildFollow();
    long long FollowRestart();
    long long FollowStep();
    // Gage files and listings are read whole again as they grow.
    long long FollowWholeStep();
    void ShowFollowedData(bool graphsAnew);

    TLakeListing m_listing;
    std::vector<TPelixLakeTime> m_pelix;
    TGageFile m_gage;
    // Files compared with the one shown, read with the same data source and graph.
    std::unique_ptr<CompareFiles> m_compare;
    struct ComparedTables {
        int source = -1;
        TLakeListing listing;
        std::vector<TPelixLakeTime> pelix;
        TGageFile gage;
    };
    std::map<QString, ComparedTables> m_comparedTables;  // read once per file and data source
    std::vector<ComparedSeries> ComparedRunOf(const QString& fileName);
    LakeChartRequest CurrentRequest() const;
    QString m_fileName;
    QString m_filter;
    int m_loadedSource = -1;  // the data source of the records held; -1: none
    bool m_fileRead = false;
    ChartCommands* m_commands = nullptr;
    std::vector<QAction*> m_saveActions;
    std::vector<QAction*> m_profileActions;  // label and box of the depth or time
    FollowFileCommand* m_follow = nullptr;
    std::unique_ptr<TQx6ObsFollower> m_obsFollower;
    std::int64_t m_followedSize = -1;  // the size of the file at its last whole read while following
};

}  // namespace quillon
