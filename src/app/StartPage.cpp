/*
 * Builds the start page widget: a title, the Open button, a recent-files list gathered from every
 * window's settings, and a list of the eight windows. Each list item stores its ChartWindow, and a
 * recent-file item also stores its path, in item data roles. Clicks read these back. A file is
 * opened through OpenModelOutput with its window preferred, and a window entry switches to that
 * window through its Chart Type action. Every click runs inside guarded with the page's top-level
 * window. The recent list is rebuilt on construction and on each show.
 */
#include "app/StartPage.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/OpenAny.h"
#include "app/Windows.h"
#include "calibration/CalibrationWindow.h"
#include "ui/Guarded.h"
#include "ui/MyForm.h"
#include "ui/Settings.h"

namespace quillon {

namespace {

// objectName must equal the name a window's recent files are stored under, because FillRecentFiles
// matches the two as strings.
struct WindowLine {
    ChartWindow window;
    const char* objectName;  // the window's, by which it keeps its recent files
    const char* caption;
    const char* reads;
};
// In the order of the "Chart Type/Convert" menu.
constexpr WindowLine kWindowLines[] = {
    {ChartWindow::Calibration, "frmModChart", "Calibration Plots",
     "model fit, sensitivities, parameters, predictions and sampling from the calibration program's files (._os, "
     "._sc, ._pc …)"},
    {ChartWindow::WaterBudgets, "frmSectabReader", "Water Budgets",
     "volumetric, mass and energy budgets in listings of the flow, zone-budget and transport models"},
    {ChartWindow::Hydrographs, "frmExtract", "Hydrographs",
     "heads, drawdowns and concentrations at cells, and observation outputs, over time"},
    {ChartWindow::Lakes, "frmLakePlot", "Lake, Gage, and UZF Plots",
     "lake stages, volumes and budgets, stream gages and unsaturated-zone tables"},
    {ChartWindow::Piper, "frmPiperGraph", "Piper Diagram",
     "water analyses typed in or read from Piper data files (.pgr)"},
    {ChartWindow::CellFlows, "frmCellFlows", "Cell Water Budgets or Zeta",
     "flow rates or zeta surfaces of chosen cells from cell-by-cell budget and zeta files"},
    {ChartWindow::Farm, "frmFarm", "Farm Budgets", "farm budgets, demand and supply, farm-well and stream tables"},
    {ChartWindow::Convert, "frmConvertFlows", "Convert Cell Budgets or Zeta",
     "cell-by-cell budget and zeta files written out as text tables"},
};

// kWindowRole holds the ChartWindow as an int. kFileRole is set only on recent-file items, so the
// "(none yet)" placeholder carries no path.
constexpr int kWindowRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    // Headings are 1.15 times the label's size, so 9 points becomes 10.35.
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

}  // namespace

TStartPage::TStartPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StartPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 18, 24, 18);
    auto* title = new QLabel(QStringLiteral("Quillon"), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    font.setBold(true);
    title->setFont(font);
    outer->addWidget(title);
    auto* intro = new QLabel(QStringLiteral("Graphs of the output of groundwater-flow, transport and calibration "
                                            "models. Open any model output, or drop it on the window: Quillon "
                                            "looks at the file and opens it in the window that reads it."),
                             this);
    intro->setWordWrap(true);
    outer->addWidget(intro);

    btnOpenModelOutput = new QPushButton(QStringLiteral("Open a model output…"), this);
    btnOpenModelOutput->setObjectName(QStringLiteral("btnOpenModelOutput"));
    // Integer arithmetic: a natural height of 23 gives a minimum of 34, and the width is doubled.
    btnOpenModelOutput->setMinimumHeight(btnOpenModelOutput->sizeHint().height() * 3 / 2);
    btnOpenModelOutput->setMinimumWidth(btnOpenModelOutput->sizeHint().width() * 2);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnOpenModelOutput);
    buttonRow->addStretch();
    outer->addSpacing(6);
    outer->addLayout(buttonRow);
    outer->addSpacing(10);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->addWidget(Heading(QStringLiteral("Recent files"), this));
    lstRecentFiles = new QListWidget(this);
    lstRecentFiles->setObjectName(QStringLiteral("lstRecentFiles"));
    lstRecentFiles->setWordWrap(true);
    lstRecentFiles->setSpacing(2);
    left->addWidget(lstRecentFiles, 1);
    // Stretch factors 2 and 3 split the width between recent files and windows in the ratio 2:3.
    columns->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(Heading(QStringLiteral("Windows"), this));
    lstWindows = new QListWidget(this);
    lstWindows->setObjectName(QStringLiteral("lstWindows"));
    lstWindows->setWordWrap(true);
    lstWindows->setSpacing(2);
    for (const WindowLine& line : kWindowLines) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 — %2").arg(QString::fromUtf8(line.caption), QString::fromUtf8(line.reads)), lstWindows);
        item->setData(kWindowRole, static_cast<int>(line.window));
        item->setToolTip(QStringLiteral("Show the %1 window").arg(QString::fromUtf8(line.caption)));
    }
    right->addWidget(lstWindows, 1);
    columns->addLayout(right, 3);
    outer->addLayout(columns, 1);

    connect(btnOpenModelOutput, &QPushButton::clicked, this,
            [this] { guarded(window(), [this] { OpenModelOutputClick(window()); }); });
    connect(lstRecentFiles, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { guarded(window(), [&] { RecentFileClick(item); }); });
    connect(lstWindows, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { guarded(window(), [&] { WindowClick(item); }); });
    FillRecentFiles();
}

void TStartPage::FillRecentFiles()
{
    lstRecentFiles->clear();
    // A recent file whose window name matches no line is skipped. The object names are distinct,
    // so each recent file adds at most one item.
    for (const TRecentFile& recent : RecentFilesOfAllWindows()) {
        // By the window's name, without making windows not yet reached.
        for (const WindowLine& line : kWindowLines) {
            if (QLatin1String(line.objectName) != recent.window) continue;
            auto* item = new QListWidgetItem(
                QStringLiteral("%1 — %2").arg(QFileInfo(recent.fileName).fileName(), QString::fromUtf8(line.caption)),
                lstRecentFiles);
            item->setToolTip(QDir::toNativeSeparators(recent.fileName));
            item->setData(kWindowRole, static_cast<int>(line.window));
            item->setData(kFileRole, recent.fileName);
        }
    }
    if (lstRecentFiles->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("(none yet)"), lstRecentFiles);
        // NoItemFlags leaves the placeholder disabled and unselectable; it has no file data, so
        // RecentFileClick returns on it anyway.
        none->setFlags(Qt::NoItemFlags);
    }
}

void TStartPage::RecentFileClick(QListWidgetItem* item)
{
    // Items without a file path, such as the placeholder, do nothing.
    if (!item || !item->data(kFileRole).isValid()) return;
    TMyForm* window = ChartWindowFor(static_cast<ChartWindow>(item->data(kWindowRole).toInt()));
    // The stored window is only a preference: OpenModelOutput detects the file again and asks the
    // user when several readings fit and none is in that window.
    OpenModelOutput(item->data(kFileRole).toString(), this->window(), window);
}

void TStartPage::WindowClick(QListWidgetItem* item)
{
    if (!item) return;
    FormChoiceClick(ChartTypeAction(static_cast<ChartWindow>(item->data(kWindowRole).toInt())));
}

void TStartPage::showEvent(QShowEvent* event)
{
    // Refilled before the base handler so the list shows settings changed while the page was
    // hidden.
    FillRecentFiles();
    QWidget::showEvent(event);
}

void ShowStartPage()
{
    frmModChart->ShowStartPage(new TStartPage);
}

}  // namespace quillon
