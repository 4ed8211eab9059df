#pragma once
// "Calibration Plots", the main form: opens a data-exchange file of an
// inverse-modelling run, lists the run's sibling files by group (a tree on
// the toolbar and the "Select Graph Type" menu), tells the file's kind from
// its extension and draws it with the control page of its kind. Every
// drawing re-reads its file from disk.

#include <QAction>
#include <QString>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "calibration/CalibrationCharting.h"
#include "calibration/SamplingCharting.h"
#include "chart/ChartModel.h"
#include "ui/MyForm.h"

class QCheckBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;

namespace quillon {

class ChartCommands;
class ChartView;
class TCalibrationPages;
class TFileTreeCombo;

// A "Select Graph Type" item: the file it opens and the group it stands in.
class TFileMenuItem : public QAction {
    Q_OBJECT
public:
    TFileMenuItem(const QString& caption, const QString& fileName, const QString& group, QObject* parent)
        : QAction(caption, parent), FileName(fileName), Group(group)
    {
    }
    QString FileName;
    QString Group;
};

class TfrmModChart : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmModChart(QWidget* parent = nullptr);
    ~TfrmModChart() override;
    QString BatchName() const override { return QStringLiteral("calibration"); }

    // Controls, by the names the program gives them.
    // The view owns the chart, so that nothing the view holds outlives it.
    ChartView* chartView;
    ChartModel& chartAquilex;
    QCheckBox* cbLabelPoints = nullptr;
    TFileTreeCombo* treecomboFiles = nullptr;
    QAction* sbOpenFile = nullptr;
    QAction* sbRefresh = nullptr;
    QAction* miOpenFile = nullptr;
    QMenu* miSelectGraphType = nullptr;
    TCalibrationPages* jvplChartControls = nullptr;
    QTimer* tmrRedraw = nullptr;      // 1000 ms after typing or spinning
    QTimer* tmrAxisRedraw = nullptr;  // 2000 ms after an axis choice of "._xyztwr"

    // Commands.
    void sbOpenFileClick();
    // Opens a file as the open dialog does: lists its siblings, then draws it.
    void OpenFile(const QString& fileName);
    void OpenFileFromCommandLine(const QString& fileName);
    // A page shown in the chart's place until this window opens a file (the
    // window takes it); null removes the one shown.
    void ShowStartPage(QWidget* page);
    QWidget* StartPage() const { return m_startPage; }
    QString CommandLineFile() const { return m_commandLineFile; }
    // A file node picked in the tree (its path and group).
    void treecomboFilesChange(const QString& path, const QString& group);
    void FileMenuItemClick(TFileMenuItem* item);
    void sbRefreshClick();
    // A control of a page changed: draws the selected file again.
    void RedrawFromControls();
    // A click on point `index` of a series (labels on click).
    void PointClicked(ChartSeries& series, int index);
    void BackgroundClicked();
    void cbLabelPointsClick();

    // The drawing sequence every opening and redraw goes through.
    void DrawFile(const QString& fileName);

    // State, for tests and the batch line.
    QString DrawnFile() const { return m_fileName; }
    int Kind() const { return m_kind; }
    int Variant() const { return m_variant; }
    QString StatusText(int panel) const;
    QList<TFileMenuItem*> FileMenuItems() const;
    const std::set<int>* LabelledPoints(const ChartSeries& series) const;
    bool ExplanationWanted() const;
    QString ChartHint() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ConnectPages();
    void RegisterBatchControls();
    void BuildFileTree(const QString& fileName);
    void EnableCommands();
    void RunDrawing(int kind, const QString& fileName);
    void ApplyResult(const TDrawResult& result);
    void ShowReadError(const std::exception& error);
    TSeriesHook LabelHook(bool statusText = true);
    QString RunRoot() const;

    // Drawing routines of the kinds (ModelFitDrawing.cpp).
    void DrawScatter(const QString& fileName);
    void DrawNormalProbability(const QString& fileName);
    void DrawDeviates(const QString& fileName);
    void DrawNmOverlay();
    void DrawSs(const QString& fileName);
    void DrawRdadv(const QString& fileName);
    void DrawXyztwr(const QString& fileName);
    // Bar charts of sensitivities and influence (SensitivityDrawing.cpp).
    void DrawSc(const QString& fileName);
    void DrawSo(const QString& fileName);
    void DrawRc(const QString& fileName);
    void DrawPcc(const QString& fileName);
    void ConnectSensitivityPages();
    // Sensitivity line charts (SensitivityLineDrawing.cpp).
    void DrawSd(const QString& fileName);
    void ConnectDataOrderPage();
    void RegisterDataOrderBatchControls();
    // Parameter values (ParameterDrawing.cpp).
    void DrawIterations(const QString& fileName);
    void DrawPc(const QString& fileName);
    void ConnectParameterPages();
    void RegisterParameterBatchControls();
    // Stacked composite scaled sensitivities (StackedSensitivityDrawing.cpp).
    void DrawScgrp(const QString& fileName);
    void DrawScSvd(const QString& fileName);
    // Sampling results and singular values (SamplingDrawing.cpp).
    void DrawMcmcGrr(const QString& fileName);
    void DrawMcmcPar(const QString& fileName);
    void DrawMcmcPred(const QString& fileName);
    void DrawSvd(const QString& fileName);
    void ConnectSamplingPages();
    void RegisterSamplingControls();
    void McmcParameterSelected();
    void McmcPredictionSelected();
    // Importance and interval charts of predictions (PredictionDrawing.cpp).
    void DrawImportance(const QString& fileName);
    void DrawLinp(const QString& fileName);
    void DrawNonLinear(const QString& fileName);
    void ConnectPredictionPages();
    void ReleasePredictionPages();
    void ShowAbschgParameters();
    void ShowLinpParts();
    void btnBrowseIntconfClick();
    void btnReadStandardErrorClick();
    void XyztwrAxisChange(bool xChanged);
    void UpdateXyztwrControls();
    void PlotSymbolClick(int index);
    void RdSeriesClick(int index);
    void RedrawNow();

    ChartCommands* m_commands = nullptr;
    QLabel* m_status[2] = {nullptr, nullptr};
    QString m_commandLineFile;
    QStackedWidget* m_chartArea = nullptr;
    QWidget* m_startPage = nullptr;
    QString m_fileName;  // the file last drawn
    bool m_newFile = false;
    bool m_readFailed = false;  // the last drawing showed a read error
    int m_kind = 0;
    int m_variant = 0;
    QString m_treeFile;  // the node last picked in the tree: file and group
    QString m_treeGroup;
    bool m_drawing = false;
    bool m_treeGuard = false;
    bool m_redrawGuard = false;
    bool m_loading = true;
    bool m_createdSeries = false;
    std::map<SeriesHandle, std::set<int>> m_labelled;
    std::map<int, SeriesHandle> m_symbolSeries;  // "._os"/"._ww"/"._ws": series per plot symbol
    QString m_readErrors;
    TSamplingSeries m_samplingSeries;  // "._mcmc_par"/"._mcmc_pred": series per name
    bool m_leftLogarithmic = false;    // the left axis was logarithmic before this drawing
};

}  // namespace quillon
