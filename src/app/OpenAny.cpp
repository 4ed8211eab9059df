/*
 * Opens any model output in the window that reads it. The file's kind is detected, and one of its
 * readings is picked: the preferred window's, the only one, or the user's choice. The program then
 * switches to that window through its Chart Type action and gives the window's data-source
 * controls their values through its batch setters. Finally the window's own drop handler reads the
 * file. InstallOpenAny routes drops on any window and each window's File menu command here. Each
 * failure is shown through AppPrompts and returns a partly filled result.
 */
#include "app/OpenAny.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "app/Windows.h"
#include "calibration/reading/FileKinds.h"
#include "common/Errors.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/MyForm.h"
#include "ui/Prompts.h"
#include "ui/Settings.h"

namespace quillon {

namespace {

// Every enumerator has a case; the final return is reached only by a value outside the enum.
ChartWindow ChartWindowOf(ModelWindow window)
{
    switch (window) {
        case ModelWindow::Calibration:
            return ChartWindow::Calibration;
        case ModelWindow::WaterBudgets:
            return ChartWindow::WaterBudgets;
        case ModelWindow::Hydrographs:
            return ChartWindow::Hydrographs;
        case ModelWindow::Lakes:
            return ChartWindow::Lakes;
        case ModelWindow::Piper:
            return ChartWindow::Piper;
        case ModelWindow::CellFlows:
            return ChartWindow::CellFlows;
        case ModelWindow::Farm:
            return ChartWindow::Farm;
    }
    return ChartWindow::Calibration;
}

// The window's controls that take the reading's data source, by their
// batch names, with the values they are given.
std::vector<std::pair<QString, QString>> SourceSettings(const TModelFileReading& reading)
{
    // The reading's numeric data-source index, given as text because the batch setters take the
    // same strings as the command line.
    const QString source = QString::number(reading.Source);
    switch (reading.Window) {
        case ModelWindow::WaterBudgets:
            return {{QStringLiteral("rgDataSource"), source}};
        case ModelWindow::Hydrographs:
            // The first filter of the kind: heads are then told binary or
            // formatted by their content.
            return {{QStringLiteral("rgProgramChoice"), source}, {QStringLiteral("FilterIndex"), QStringLiteral("1")}};
        case ModelWindow::Lakes:
            return {{QStringLiteral("comboDataSource"), source}};
        case ModelWindow::CellFlows:
            return {{QStringLiteral("comboModelChoice"), source}};
        case ModelWindow::Farm:
            return {{QStringLiteral("dlgOpenFarm"), source}};
        // These windows get no source setting, so an empty list leaves their controls as they are.
        case ModelWindow::Calibration:
        case ModelWindow::Piper:
            break;
    }
    return {};
}

// "A and B", "A, B and C".
QString Listed(const QStringList& items, const QString& last)
{
    // Zero items give an empty string and one item gives itself. For example {A, B, C} with " and
    // " gives "A, B and C".
    if (items.size() <= 1) return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + last + items.back();
}

// Builds the question asked when several readings fit. Two readings give "This <noun> holds X and
// Y: open it in W1 or in W2?".
QString WhereTwoFit(const TModelFileKind& kind)
{
    QStringList what, where;
    for (const TModelFileReading& r : kind.Readings) {
        what << QString::fromStdString(r.What);
        where << QStringLiteral("in ") + QString::fromStdString(ModelWindowName(r.Window));
    }
    return QStringLiteral("This %1 holds %2: open it %3?")
        .arg(QString::fromStdString(kind.Noun), Listed(what, QStringLiteral(" and ")),
             Listed(where, QStringLiteral(" or ")));
}

}  // namespace

TMyForm* WindowOfReading(ModelWindow window)
{
    return ChartWindowFor(ChartWindowOf(window));
}

QString ModelWindowCaption(ModelWindow window)
{
    return QString::fromStdString(ModelWindowName(window));
}

OpenedModelOutput OpenModelOutput(const QString& fileName, QWidget* asking, TMyForm* preferred)
{
    OpenedModelOutput result;
    TModelFileKind kind;
    try {
        kind = DetectModelFileKind(fileName.toStdString());
    } catch (const std::exception& e) {
        AppPrompts().message(asking, MessageKind::Error, QString::fromUtf8(e.what()));
        return result;
    }
    if (kind.Readings.empty()) {
        AppPrompts().message(asking, MessageKind::Error,
                             QStringLiteral("\"%1\" is not a kind of file Quillon reads (it looks like %2).")
                                 .arg(QDir::toNativeSeparators(fileName), QString::fromStdString(kind.LooksLike)));
        return result;
    }
    // Matching is by batch name. When several readings match `preferred`, the last one wins. A
    // preferred window that reads none of them is ignored.
    int pick = -1;
    for (std::size_t i = 0; i < kind.Readings.size() && preferred; ++i)
        if (ChartWindowBatchName(ChartWindowOf(kind.Readings[i].Window)) == preferred->BatchName())
            pick = static_cast<int>(i);
    // A single reading is taken without asking. A cancelled choice (negative index) returns with
    // nothing chosen.
    if (pick < 0 && kind.Readings.size() == 1) pick = 0;
    if (pick < 0) {
        QStringList choices;
        for (const TModelFileReading& r : kind.Readings) choices << ModelWindowCaption(r.Window);
        // The choices are built in the order of Readings, so the returned index indexes Readings
        // directly.
        pick = AppPrompts().choose(asking, WhereTwoFit(kind), choices);
        if (pick < 0) return result;
    }
    result.reading = kind.Readings[static_cast<std::size_t>(pick)];
    TMyForm* window = WindowOfReading(result.reading.Window);
    QUILLON_CHECK(window != nullptr);
    // The switch happens before the source controls are set, so `chosen` stays true even when a
    // setting fails below.
    FormChoiceClick(ChartTypeAction(ChartWindowOf(result.reading.Window)));
    result.window = window;
    result.chosen = true;
    for (const auto& [control, value] : SourceSettings(result.reading)) {
        const auto setter = window->Batch().controls.find(control);
        // Every control named by SourceSettings must be among the window's batch setters; a
        // missing one fails the check rather than showing a message.
        QUILLON_CHECK(setter != window->Batch().controls.end());
        // A setter returns an empty string on success and otherwise the problem text. The first
        // failure stops before the file is read.
        const QString problem = setter->second(value);
        if (!problem.isEmpty()) {
            AppPrompts().message(window, MessageKind::Error,
                                 QStringLiteral("\"%1\" cannot be opened as %2: %3")
                                     .arg(QDir::toNativeSeparators(fileName),
                                          QString::fromStdString(result.reading.SourceName), problem));
            return result;
        }
    }
    // `opened` reports only the window's own read.
    result.opened = window->OpenDroppedFile(fileName);
    return result;
}

QString ModelOutputFilter()
{
    // The calibration kinds as their open dialog lists them first.
    const QString calibration = QString::fromStdString(CalibrationOpenFilter()).section(QLatin1Char('|'), 1, 1);
    const QString others = QStringLiteral(
        "*.lst;*.list;*.out;*.sxl;*.sxlst;*.csv;*.mls;*.m3d;*.mt3;O.bal.*;*.dat;*.txt;*.hds;*.bhd;*.bdn;*.fhd;*.fdn;"
        "*.hhd;*.ucn;*.mto;*.obs;*.oba;*.d6;*.kel_out;*.bin;*.mas;*.bud;*.cbc;*.zta;*.ggo;*.lakg*;*.sfrg*;*.got;*.gs*;"
        "*.sg*;*.gg*;*.dvsg*;*.uzf*;*.pgr");
    // Label and pattern pairs joined by '|'. The first pattern list is the other kinds followed by
    // the calibration patterns after a ';'.
    return QStringLiteral("All model outputs|") + others + QLatin1Char(';') + calibration +
           QStringLiteral("|All Files (*.*)|*.*");
}

void OpenModelOutputClick(QWidget* asking)
{
    const QString lastFolder = ReadSetting(QStringLiteral("openAny/lastFolder")).toString();
    const FileChoice choice =
        AppPrompts().openFile(asking, QStringLiteral("Open Any Model Output"), ModelOutputFilter(), 1, lastFolder);
    // A cancelled dialog returns an empty name and leaves the remembered folder unchanged.
    if (choice.fileName.isEmpty()) return;
    WriteSetting(QStringLiteral("openAny/lastFolder"), QFileInfo(choice.fileName).absolutePath());
    // The window that reads the file takes it into its Recent Files.
    DropOfferedRecentFile();
    OpenModelOutput(choice.fileName, asking);
}

void InstallOpenAny()
{
    OpenAnyHooks hooks;
    hooks.openDropped = [](QWidget* from, const QString& fileName) {
        // qobject_cast yields null when the drop target is not a TMyForm; then no window is
        // preferred and the user may be asked.
        OpenModelOutput(fileName, from, qobject_cast<TMyForm*>(from));
    };
    hooks.openAskingForFile = [](QWidget* from) { OpenModelOutputClick(from); };
    SetOpenAnyHooks(std::move(hooks));
}

}  // namespace quillon
