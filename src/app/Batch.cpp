/*
 * Turns the command-line words after --batch into an ordered list of steps and runs them against
 * the chart windows, with scripted prompts standing in for every dialog. ParseBatchArguments
 * checks the options and rewrites --add and --measured into --set steps, stopping at the first bad
 * word with plan.error set. RunBatch walks the steps while keeping a current window, the image
 * size, the plain-EMF switch and the windows whose last open failed. Every message a window shows
 * is printed to the error stream and counted, and any error or warning makes the exit code 1.
 */
#include "app/Batch.h"

#include <QRegularExpression>
#include <QTextStream>
#include <map>
#include <set>

#include "app/OpenAny.h"
#include "app/Windows.h"
#include "ui/Guarded.h"
#include "ui/HelpBrowser.h"
#include "ui/MyForm.h"
#include "ui/Prompts.h"

namespace quillon {

// The line listing the image formats depends on QUILLON_HAVE_SVG, so the help names .svg only in
// builds that can write it.
QString UsageText()
{
    return QStringLiteral(
        "Usage:\n"
        "  quillon [FILE...]              open each model output in the window that reads it: listings,\n"
        "                                 head, budget and observation files, calibration files (run1._os),\n"
        "                                 gage and farm tables, Piper files (a question where two fit)\n"
        "  quillon -convert FILE...       convert cell-budget or zeta files to text, then end\n"
        "                                 (exit code 1 when a file could not be converted)\n"
        "  quillon --batch OPTION...      run window commands without showing a window\n"
        "  quillon --help                 show this text\n"
        "  --no-settings                  leave the remembered settings (recent files, window\n"
        "                                 places) alone; batch runs always do\n"
        "\n"
        "Batch options, run in the order given:\n"
        "  --window NAME        calibration, budgets, hydrographs, lakes, piper, cellflows, convert, farm\n"
        "  --set CONTROL=VALUE  set a control of the window by its name, e.g. rgDataSource=AQUILEX,\n"
        "                       comboZone=RATES, rgPlotType=1, cbInOut=false, clbIn=STORAGE:false;\n"
        "                       a grid row as GRID=ROW:V1,V2,... e.g. dgDataPoints=1:10,12,1,Yes\n"
        "                       (column, row, layer, plot of the hydrograph window's first cell);\n"
        "                       a button as NAME=true, e.g. btnUpdatePlot=true, btnConvert=true\n"
        "  --answer TEXT        answer the next question or dialog (a time unit, Yes/No, a precision)\n"
        "  --open FILE          the window's Open command with FILE; before any --window, the window\n"
        "                       and data source that read FILE are chosen (as File > Open Any Model\n"
        "                       Output does) and printed on standard output; where two fit, --answer\n"
        "                       names the window (e.g. --answer Lakes)\n"
        "  --save FILE          the window's Save command (tab-delimited text) to FILE\n"
        "  --image FILE         save the chart as an image; the format follows the extension\n"
#ifdef QUILLON_HAVE_SVG
        "                       (.bmp .emf .wmf .png .svg .pdf, and .jpg .tif .webp ... where Qt writes them)\n"
#else
        "                       (.bmp .emf .wmf .png .pdf, and .jpg .tif .webp ... where Qt writes them)\n"
#endif
        "  --emf-plain          write the following .emf images as plain EMF, without EMF+ records\n"
        "  --size WxH           image size in pixels for the following --image (default 1000x700)\n"
        "  --chart-data FILE    save the numbers of the shown chart series as tab-delimited text\n"
        "  --chart-layout FILE  write what the chart draws at the current --size as JSON: axes\n"
        "                       (range, tick labels), plot frame, legend entries, series points\n"
        "  --add FILE           (after --open) draw FILE beside the file shown, read with the same\n"
        "                       choices (budgets' time series, hydrographs, cell flows, lakes);\n"
        "                       --set CompareDifference=true adds each compared series'\n"
        "                       difference from the first file's\n"
        "  --measured FILE      (hydrographs) draw a table of measured values beside the simulated\n"
        "                       series, with their fit in the status bar and the saved table\n"
        "\n"
        "Files beyond each window's first kinds (see the window's help):\n"
        "  lakes  comboDataSource=\"Observation CSV (newest version)\": the newest version's\n"
        "         observation CSVs (time,NAME1,NAME2,...) of lakes, streams, wells, any package\n"
        "  farm   dlgOpenFarm=3: farm-well, delivery, water-use, land-use, stream budget and\n"
        "         stream-flow tables; farm budgets without a header (names inferred: a warning)\n"
        "\n"
        "Example: quillon --batch --window calibration --open run1._os --set seValueToIgnore=1\n"
        "         --set rdgValuesToIgnore=1:-999 --image run1.png --chart-data run1.txt\n"
        "\n"
        "What a message box would show is printed to standard error. The exit code is 0 only\n"
        "when no error and no warning was shown (a warning tells of data missing or left out).\n"
        "After an --open that failed, --save, --image and --chart-data of that window write\n"
        "no file; an --answer that fits none of the choices of its question is an error,\n"
        "and so is a --set of a control that is disabled (greyed out): the message says why.\n"
        "After an unknown --window no command runs until a known window is named.\n");
}

BatchPlan ParseBatchArguments(const QStringList& arguments)
{
    BatchPlan plan;
    // Maps each option to its step kind. --add and --measured become Set steps whose control name
    // comes from controlOf.
    static const std::vector<std::pair<QString, BatchStep::Kind>> options = {
        {"--window", BatchStep::Window},
        {"--set", BatchStep::Set},
        {"--answer", BatchStep::Answer},
        {"--open", BatchStep::Open},
        {"--save", BatchStep::Save},
        {"--image", BatchStep::Image},
        {"--size", BatchStep::Size},
        {"--chart-data", BatchStep::ChartData},
        {"--chart-layout", BatchStep::ChartLayout},
        {"--add", BatchStep::Set},
        {"--measured", BatchStep::Set},
    };
    // Options that set a window's control by another name.
    static const std::map<QString, QString> controlOf = {{"--add", "AddFile"}, {"--measured", "MeasuredValues"}};
    for (int i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        QString value;
        bool inlineValue = false;
        // The "--option=value" form splits at the first '=', so "--set=rgPlotType=1" gives option
        // "--set" and value "rgPlotType=1". Words not starting with "--" or without an '=' after
        // the first character keep the value in the next word.
        if (int eq = option.indexOf('='); option.startsWith("--") && eq > 0) {
            value = option.mid(eq + 1);
            option = option.left(eq);
            inlineValue = true;
        }
        // The switch is matched on the whole word, so "--emf-plain=x" reaches the table lookup as
        // "--emf-plain" and fails as an unknown option.
        if (arguments[i] == QLatin1String("--emf-plain")) {  // a switch, without value
            plan.steps.push_back({BatchStep::EmfPlain, QString()});
            continue;
        }
        auto it = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.first == option; });
        // Parsing stops at the first unknown word; the steps already parsed stay in the plan
        // beside the error.
        if (it == options.end()) {
            plan.error = QStringLiteral("Unknown option \"%1\".").arg(arguments[i]);
            return plan;
        }
        if (!inlineValue) {
            // An option that is the last word and has no inline value has nothing to take.
            if (i + 1 >= arguments.size()) {
                plan.error = QStringLiteral("Option %1 needs a value.").arg(option);
                return plan;
            }
            value = arguments[++i];
        }
        // Accepts digits, an x in either case, then digits: "800X600" passes, while "800x" and
        // "800x600px" do not. RunBatch relies on this when it splits the value.
        if (it->second == BatchStep::Size &&
            !QRegularExpression(QStringLiteral("^\\d+[xX]\\d+$")).match(value).hasMatch()) {
            plan.error = QStringLiteral("Option --size needs WIDTHxHEIGHT, not \"%1\".").arg(value);
            return plan;
        }
        // For example, "--add b.hds" becomes the Set value "AddFile=b.hds", which then passes the
        // CONTROL=VALUE check below.
        if (const auto control = controlOf.find(option); control != controlOf.end())
            value = control->second + QLatin1Char('=') + value;
        if (it->second == BatchStep::Set && !value.contains('=')) {
            plan.error = QStringLiteral("Option --set needs CONTROL=VALUE, not \"%1\".").arg(value);
            return plan;
        }
        plan.steps.push_back({it->second, value});
    }
    return plan;
}

int RunBatch(const BatchPlan& plan, QTextStream& err)
{
    // Each shown message is written to err as its kind name and text. The name is taken by
    // indexing kinds with the MessageKind value.
    ScriptedPrompts prompts;
    // Every warning of the windows tells of data missing or left out (a file
    // holding none of the data asked for, a missing column or file): it fails
    // the run as an error does.
    int errors = 0, warnings = 0;
    prompts.onShown = [&err, &errors, &warnings](const ScriptedPrompts::Shown& shown) {
        if (shown.kind == MessageKind::Error) ++errors;
        if (shown.kind == MessageKind::Warning) ++warnings;
        static const char* kinds[] = {"Information", "Warning", "Error", "Confirmation"};
        err << kinds[static_cast<int>(shown.kind)] << ": " << shown.text << "\n";
        err.flush();
    };
    // The scripted prompts and the do-nothing help handler stay installed until the end of the
    // run, where both are reset.
    SetAppPrompts(&prompts);
    SetHelpHandler([](int) {});
    int exitCode = 0;
    // Shows the text as an error through the scripted prompts and marks the run as failed.
    auto fail = [&](const QString& text) {
        prompts.message(nullptr, MessageKind::Error, text);
        exitCode = 1;
    };

    // The calibration window unless --window names another; made when a step
    // first needs it.
    TMyForm* window = nullptr;
    // Applied to each window when it becomes the current one, and passed to every later image and
    // chart layout.
    QSize size(1000, 700);
    bool plainEmf = false;
    // Windows whose last Open failed: their Save, image and chart data would
    // show the file before or nothing, so they write no file.
    std::set<TMyForm*> failedOpen;
    // Controls that read a file into the chart shown (--add, --measured).
    static const std::set<QString> controlOfFile = {QStringLiteral("AddFile"), QStringLiteral("MeasuredValues")};
    // After an unknown --window no window's command runs until a known one is
    // named: the window before it would write what was not asked of it.
    bool unknownWindow = false;
    // Until a --window is named, --open picks the window that reads the file.
    bool windowNamed = false;
    QTextStream out(stdout);
    for (const BatchStep& step : plan.steps) {
        // These steps act on a window. Answer, Size, EmfPlain and Window steps do not, so they
        // still run after an unknown --window.
        const bool forWindow = step.kind == BatchStep::Set || step.kind == BatchStep::Open ||
                               step.kind == BatchStep::Save || step.kind == BatchStep::Image ||
                               step.kind == BatchStep::ChartData || step.kind == BatchStep::ChartLayout;
        if (unknownWindow && forWindow) {
            fail(QStringLiteral("\"%1\" was not done: the window named before it is unknown.").arg(step.value));
            continue;
        }
        // An --open before any --window makes the window that reads the file only.
        const bool pickWindow = step.kind == BatchStep::Open && !windowNamed;
        // The calibration window is made on the first window step, unless that step is an --open
        // that picks its own window.
        if (forWindow && !window && !pickWindow) window = ChartWindowFor(ChartWindow::Calibration);
        BatchCommands noCommands;
        // Without a window, commands is an empty local whose control lookups find nothing.
        BatchCommands& commands = forWindow && window ? window->Batch() : noCommands;
        switch (step.kind) {
            case BatchStep::Window: {
                windowNamed = true;
                // Set even for an unknown name, so a later --open uses the window's own Open
                // instead of picking one.
                const std::optional<ChartWindow> kind = ChartWindowNamed(step.value);
                unknownWindow = !kind;
                if (!kind) {
                    fail(QStringLiteral("Unknown window \"%1\".").arg(step.value));
                    break;
                }
                // A later --size does not resize this window; it reaches only images and layouts.
                FormChoiceClick(ChartTypeAction(*kind));
                window = ChartWindowFor(*kind);
                window->resize(size);
                break;
            }
            case BatchStep::Set: {
                // The parser made sure of an '='. The control name is trimmed, but the value is
                // passed as written.
                const int eq = step.value.indexOf('=');
                const QString name = step.value.left(eq).trimmed(), value = step.value.mid(eq + 1);
                auto it = commands.controls.find(name);
                if (it == commands.controls.end()) {
                    fail(QStringLiteral("The window has no control named \"%1\".").arg(name));
                    break;
                }
                QString problem;
                const int before = errors;
                // A setter reports a problem by returning non-empty text; an exception from it is
                // handled by guarded.
                guarded(window, [&] { problem = it->second(value); });
                if (!problem.isEmpty()) fail(QStringLiteral("Cannot set \"%1\": %2").arg(name, problem));
                // A file added to the chart that could not be read leaves the
                // chart without it: what follows writes nothing, as after a failed --open.
                if (errors > before && controlOfFile.count(name)) failedOpen.insert(window);
                break;
            }
            case BatchStep::Answer:
                // Queued answers are used by the next questions in order.
                prompts.queueAnswer(step.value);
                break;
            case BatchStep::EmfPlain:
                plainEmf = true;
                break;
            case BatchStep::Size: {
                const QStringList wh = step.value.toLower().split('x');
                // toLower lets "800X600" split on 'x'.
                size = QSize(wh[0].toInt(), wh[1].toInt());
                break;
            }
            case BatchStep::Open:
                if (pickWindow) {
                    const int before = errors;
                    const OpenedModelOutput opened = OpenModelOutput(step.value, nullptr);
                    if (!opened.chosen) {
                        // When the opener already showed its own error, no second message is
                        // added. Otherwise the message quotes the last question asked.
                        if (errors == before)
                            fail(QStringLiteral("\"%1\" was not opened: no --answer chose the window (%2).")
                                     .arg(step.value, prompts.questions().value(prompts.questions().size() - 1)));
                        // What follows would write the window shown before.
                        if (!window) window = ChartWindowFor(ChartWindow::Calibration);
                        failedOpen.insert(window);
                        break;
                    }
                    window = opened.window;
                    window->resize(size);
                    const QString source = QString::fromStdString(opened.reading.SourceName);
                    // Prints the file, the window caption, the name to give --window, and the data
                    // source when it has one.
                    out << QStringLiteral("Opened \"%1\" in %2 (--window %3)%4.\n")
                               .arg(step.value, ModelWindowCaption(opened.reading.Window), window->BatchName(),
                                    source.isEmpty() ? QString() : QStringLiteral(", as \"%1\"").arg(source));
                    out.flush();
                    // A window was chosen but nothing was read and no error was shown, so the run
                    // still fails here.
                    if (!opened.opened && errors == before)
                        fail(QStringLiteral("Nothing was read from \"%1\".").arg(step.value));
                    // failedOpen reflects only the latest open of each window: a successful open
                    // clears an earlier failure.
                    if (errors > before)
                        failedOpen.insert(window);
                    else
                        failedOpen.erase(window);
                    break;
                }
                // Once a window is named, --open uses that window's own Open command like the
                // other file commands below.
                [[fallthrough]];
            case BatchStep::Save:
            case BatchStep::Image:
            case BatchStep::ChartData:
            case BatchStep::ChartLayout: {
                // window is not null here: every window step that is not a picking --open made the
                // calibration window above.
                const std::function<void()> open = commands.open, save = commands.save, chartData = commands.chartData;
                const std::function<void(QSize)> chartLayout = commands.chartLayout;
                const bool missing = (step.kind == BatchStep::Open && !open) ||
                                     (step.kind == BatchStep::Save && !save) ||
                                     (step.kind == BatchStep::Image && !commands.image) ||
                                     (step.kind == BatchStep::ChartData && !chartData) ||
                                     (step.kind == BatchStep::ChartLayout && !chartLayout);
                if (missing) {
                    fail(QStringLiteral("The window \"%1\" has no such command.").arg(window->BatchName()));
                    break;
                }
                // An --open is still allowed on a failed window, because a later successful open
                // clears the mark.
                if (step.kind != BatchStep::Open && failedOpen.count(window)) {
                    fail(QStringLiteral("\"%1\" was not written: the file opened before could not be read.")
                             .arg(step.value));
                    break;
                }
                // The file name is queued as the answer to the file dialog the command shows.
                prompts.queueFile(step.value);
                if (step.kind == BatchStep::Open) {
                    const int before = errors;
                    open();
                    if (errors > before)
                        failedOpen.insert(window);
                    else
                        failedOpen.erase(window);
                } else if (step.kind == BatchStep::Save)
                    save();
                else if (step.kind == BatchStep::ChartData)
                    chartData();
                else if (step.kind == BatchStep::ChartLayout)
                    chartLayout(size);
                else {
                    // The chart commands keep the switch per window.
                    auto plain = commands.controls.find(QStringLiteral("EmfPlain"));
                    // The switch is only ever turned on, so once --emf-plain is given every later
                    // image of a window with that control is plain EMF.
                    if (plainEmf && plain != commands.controls.end()) plain->second(QStringLiteral("true"));
                    commands.image(size);
                }
                break;
            }
        }
    }
    // Errors and warnings shown by the windows count too, not only those raised through fail.
    if (errors > 0 || warnings > 0) exitCode = 1;
    // prompts is local to this function, so the application must not keep pointing at it after the
    // return.
    SetHelpHandler(nullptr);
    SetAppPrompts(nullptr);
    return exitCode;
}

}  // namespace quillon
