// The drawing routines of the calibration window for sampling results
// ("._mcmc_grr", the "._mcmc_par" and "._mcmc_pred" chains) and singular
// values ("._svd"), and the handlers of their control pages.

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <optional>

#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/SamplingCharting.h"
#include "calibration/reading/SamplingReaders.h"
#include "calibration/reading/SiblingFiles.h"
#include "chart/ChartCommands.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "ui/Guarded.h"
#include "ui/ProgressFeedback.h"
#include "widgets/BatchControls.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

// The text is trimmed and tried with TextToFloat first, then InternationalStrToFloat; any
// exception from the second gives nullopt, so callers choose a default or skip the redraw.
std::optional<double> NumberOf(const QString& text)
{
    double value;
    const std::string t = text.trimmed().toStdString();
    if (TextToFloat(t, value)) return value;
    try {
        return InternationalStrToFloat(t);
    } catch (...) {
        return std::nullopt;
    }
}

// Returns the current item's text only when that item is also selected, otherwise an empty string.
QString Current(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Fills a one-choice list and selects `wanted` if it is there, else the first item.
void FillList(QListWidget* list, const std::vector<std::string>& names, const QString& wanted)
{
    // Signals are blocked so that clearing and refilling do not run the selection handlers; the
    // Draw methods call those once the list is filled.
    const QSignalBlocker block(list);
    list->clear();
    // Row −1 leaves an empty list without a current row.
    int row = names.empty() ? -1 : 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const QString name = QString::fromStdString(names[i]);
        list->addItem(name);
        if (name == wanted) row = int(i);
    }
    if (row >= 0) list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// A size that cannot be read counts as 0, which affects only the progress bar.
std::int64_t SizeOf(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(PathFromUtf8(path), ec);
    return ec ? 0 : std::int64_t(size);
}

// Reads every chain through one progress bar: `read(path, feedback)` per
// chain file. A Cancel stops after what was read; any other error stops the
// chains and is returned after `read` has kept what it could.
template <class Read>
std::exception_ptr ReadChains(QWidget* window, const std::vector<std::string>& paths, bool& cancelled, Read read)
{
    // offset holds the bytes of files already read, so each file's progress lands on one bar
    // spanning all files; the reported range is at least 1.
    std::int64_t total = 0, offset = 0;
    for (const std::string& p : paths) total += SizeOf(p);
    ProgressFeedback progress(window, QStringLiteral("Reading the chain files"));
    const Feedback* outer = progress.feedback();
    Feedback feedback;
    feedback.progress = [&](std::int64_t done, std::int64_t) {
        if (outer->progress) outer->progress(offset + done, std::max<std::int64_t>(total, 1));
    };
    // The outer Cancel check is passed through unchanged.
    feedback.cancelled = outer->cancelled;
    cancelled = false;
    for (const std::string& p : paths) {
        try {
            read(p, &feedback);
        } catch (const ECancelled&) {
            // A Cancel is reported through cancelled, not as an error, and what read added so far
            // is kept.
            cancelled = true;
            return nullptr;
        } catch (const std::exception&) {
            // The first failing file ends the loop; later files are not read.
            return std::current_exception();
        }
        offset += SizeOf(p);
    }
    return nullptr;
}

}  // namespace

void TfrmModChart::DrawMcmcGrr(const QString& fileName)
{
    // A threshold that does not read as a number falls back to 1.2, the entry's initial text.
    const double threshold = NumberOf(jvplChartControls->Sampling.adeRThreshold->Text()).value_or(1.2);
    TMcmcGrrData data;
    std::exception_ptr error;
    // The read error is held until the chart is built, so what was read is still drawn before the
    // error is raised.
    try {
        ReadMcmcGrrFile(fileName.toStdString(), data);
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    ApplyResult(BuildMcmcGrrChart(chartAquilex, data, threshold));
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::DrawMcmcPar(const QString& fileName)
{
    TSamplingPages& page = jvplChartControls->Sampling;
    // The current choice is saved before clearing so FillList can select the same parameter again
    // if the new chains still have it.
    const QString wanted = Current(page.lbMcmcParameters);
    {
        const QSignalBlocker block(page.lbMcmcParameters);
        page.lbMcmcParameters->clear();
    }
    TMcmcParRequest request;
    // Index 1 is the "Histogram" choice.
    request.histogram = page.rgMcmcParGraphType->ItemIndex() == 1;
    request.percent = page.seMcmcParPercent->value();
    request.bins = page.seMcmcParBins->value();
    // Building the builder empties m_samplingSeries before any chain is read.
    TMcmcParChartBuilder builder(chartAquilex, request, m_samplingSeries);
    const std::vector<std::string> paths = FindChainFiles(quillon::RunRoot(fileName.toStdString()), "._mcmc_par");
    bool cancelled = false;
    std::exception_ptr error = ReadChains(this, paths, cancelled, [&](const std::string& path, const Feedback* fb) {
        TMcmcParChain chain;
        // A chain that stops on a bad line or a Cancel is drawn up to there.
        std::exception_ptr readError;
        try {
            ReadMcmcParChain(path, chain, fb);
        } catch (const std::exception&) {
            readError = std::current_exception();
        }
        // A chain that yielded no names adds nothing; an exception from AddChain also leaves the
        // lambda and ends the reading.
        if (!chain.Names.empty()) builder.AddChain(chain);
        if (readError) std::rethrow_exception(readError);
    });
    // Finish runs even after a Cancel or an error, so histograms of the chains read so far are
    // drawn.
    builder.Finish();
    FillList(page.lbMcmcParameters, m_samplingSeries.Names, wanted);
    // Called directly because FillList blocked the list's signals.
    McmcParameterSelected();
    // The messages come after the chart is complete, and the stored error is raised last.
    if (cancelled) ApplyResult({false, false, QStringLiteral("Reading cancelled; the samples read so far are shown.")});
    if (paths.empty()) ApplyResult({false, false, QStringLiteral("No chain files of this run were found.")});
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::McmcParameterSelected()
{
    const TSamplingPages& page = jvplChartControls->Sampling;
    const bool histogram = page.rgMcmcParGraphType->ItemIndex() == 1;
    SelectMcmcParameter(chartAquilex, m_samplingSeries, Current(page.lbMcmcParameters).toStdString(), histogram);
}

void TfrmModChart::DrawMcmcPred(const QString& fileName)
{
    TSamplingPages& page = jvplChartControls->Sampling;
    const QString wanted = Current(page.lbMcmcPredictions);
    {
        const QSignalBlocker block(page.lbMcmcPredictions);
        page.lbMcmcPredictions->clear();
    }
    TMcmcPredRequest request;
    request.probability = page.rgMcmcPredGraphType->ItemIndex() == 1;
    request.bins = page.seMcmcPredBins->value();
    const int choice = page.rgCredibleInterval->ItemIndex();
    // Radio indices 0 to 2 map to these levels and take their item text; "Other" (index 3) or no
    // choice reads the typed entry.
    static const double levels[] = {0.9, 0.95, 0.99};
    if (choice >= 0 && choice < 3) {
        request.level = levels[choice];
        request.levelText = page.rgCredibleInterval->Items().at(choice);
    } else {
        const QString typed = page.adeCredibleInterval->Text().trimmed();
        const std::optional<double> percent = NumberOf(typed);
        // A bad typed level stops only the probability view; the histogram view ignores the level
        // and falls back to 95. Example: "99.9" gives level 0.999 and the text "99.9%".
        if (request.probability && (!percent || *percent < 0 || *percent > 100))
            throw EConvertError("\"" + typed.toStdString() + "\" is not a credible interval from 0 to 100 percent.");
        request.level = percent.value_or(95) / 100;
        request.levelText = typed + "%";
    }
    TMcmcPredData data;
    const std::vector<std::string> paths = FindChainFiles(quillon::RunRoot(fileName.toStdString()), "._mcmc_pred");
    bool cancelled = false;
    std::exception_ptr error = ReadChains(this, paths, cancelled, [&](const std::string& path, const Feedback* fb) {
        TMcmcPredChain chain;
        std::exception_ptr readError;
        try {
            ReadMcmcPredChain(path, chain, fb);
        } catch (const std::exception&) {
            readError = std::current_exception();
        }
        // The values of a chain that stopped early are still merged.
        data.Add(chain);
        if (readError) std::rethrow_exception(readError);
    });
    // Building clears m_samplingSeries and refills its Names from data, which FillList then lists.
    ApplyResult(BuildMcmcPredChart(chartAquilex, data, request, m_samplingSeries));
    FillList(page.lbMcmcPredictions, m_samplingSeries.Names, wanted);
    McmcPredictionSelected();
    if (cancelled) ApplyResult({false, false, QStringLiteral("Reading cancelled; the samples read so far are shown.")});
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::McmcPredictionSelected()
{
    SelectMcmcPrediction(chartAquilex, m_samplingSeries,
                         Current(jvplChartControls->Sampling.lbMcmcPredictions).toStdString());
}

void TfrmModChart::DrawSvd(const QString& fileName)
{
    TSamplingPages& page = jvplChartControls->Sampling;
    const bool vectors = page.rgSvdWhatToPlot->ItemIndex() == 1;
    TSvdData data;
    std::exception_ptr error;
    try {
        ReadSvdFile(fileName.toStdString(), data, vectors);
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    // The case choice is usable only when a second block was read; otherwise the first block is
    // drawn whatever the radio group shows.
    SetEnabledBecause(page.rgSvdCase, data.Blocks.size() > 1,
                      QStringLiteral("the file holds one case only, none without prior information"));
    const size_t block = data.Blocks.size() > 1 && page.rgSvdCase->ItemIndex() == 1 ? 1 : 0;
    // With no block read, an empty TSvdBlock still sets the chart's titles and axes.
    ApplyResult(BuildSvdChart(chartAquilex, block < data.Blocks.size() ? data.Blocks[block] : TSvdBlock(), vectors));
    // Room is reserved only when the left axis has a label callback, as the values view sets up
    // for a usable ratio.
    if (chartAquilex.leftAxis().onNextLabel) ReserveLeftLabelRoom(chartAquilex);
    if (error) std::rethrow_exception(error);
}

void TfrmModChart::ConnectSamplingPages()
{
    TSamplingPages& page = jvplChartControls->Sampling;
    // now redraws at once inside guarded; later restarts tmrRedraw, so a run of quick changes ends
    // in one redraw when it fires.
    auto now = [this] { guarded(this, [this] { RedrawFromControls(); }); };
    auto later = [this] { tmrRedraw->start(); };
    // Graph-type and interval choices first update which controls are enabled and which prediction
    // page shows, then redraw.
    auto choice = [this, now] {
        jvplChartControls->Sampling.UpdateEnabled();
        now();
    };
    // Typed numbers redraw once they read as numbers the box accepts.
    page.adeRThreshold->OnChange = [this, now] {
        const std::optional<double> r = NumberOf(jvplChartControls->Sampling.adeRThreshold->Text());
        // These limits match the entries' own: R at least 1, the credible interval from 0 to 100.
        if (r && *r >= 1) now();
    };
    page.adeCredibleInterval->OnChange = [this, now] {
        const std::optional<double> c = NumberOf(jvplChartControls->Sampling.adeCredibleInterval->Text());
        if (c && *c >= 0 && *c <= 100) now();
    };
    page.rgMcmcParGraphType->OnClick = choice;
    page.rgMcmcPredGraphType->OnClick = choice;
    page.rgCredibleInterval->OnClick = choice;
    page.rgSvdWhatToPlot->OnClick = now;
    page.rgSvdCase->OnClick = now;
    // Spinning through a long chain re-reads it once the user pauses.
    for (QSpinBox* spin : {page.seMcmcParPercent, page.seMcmcParBins, page.seMcmcPredBins})
        connect(spin, &QSpinBox::valueChanged, this, later);
    // Another parameter or prediction needs no reading.
    connect(page.lbMcmcParameters, &QListWidget::itemSelectionChanged, this,
            [this] { guarded(this, [this] { McmcParameterSelected(); }); });
    connect(page.lbMcmcPredictions, &QListWidget::itemSelectionChanged, this,
            [this] { guarded(this, [this] { McmcPredictionSelected(); }); });
}

void TfrmModChart::RegisterSamplingControls()
{
    TSamplingPages& page = jvplChartControls->Sampling;
    // Batch changes to the spin boxes redraw at once instead of through the timer.
    const BatchChanged redraw = [this] { RedrawNow(); };
    auto& c = Batch().controls;
    // The radio groups and the typed numbers redraw through their own handlers.
    c["adeRThreshold"] = BatchDataEntry(page.adeRThreshold);
    c["rgMcmcParGraphType"] = BatchRadio(page.rgMcmcParGraphType);
    c["seMcmcParPercent"] = BatchSpin(page.seMcmcParPercent, redraw);
    c["seMcmcParBins"] = BatchSpin(page.seMcmcParBins, redraw);
    // The lists register without a redraw; their selection signal runs the Select handlers.
    c["lbMcmcParameters"] = BatchListItem(page.lbMcmcParameters);
    c["rgMcmcPredGraphType"] = BatchRadio(page.rgMcmcPredGraphType);
    c["seMcmcPredBins"] = BatchSpin(page.seMcmcPredBins, redraw);
    c["lbMcmcPredictions"] = BatchListItem(page.lbMcmcPredictions);
    c["rgCredibleInterval"] = BatchRadio(page.rgCredibleInterval);
    c["adeCredibleInterval"] = BatchDataEntry(page.adeCredibleInterval);
    c["rgSvdWhatToPlot"] = BatchRadio(page.rgSvdWhatToPlot);
    c["rgSvdCase"] = BatchRadio(page.rgSvdCase);
}

}  // namespace quillon
