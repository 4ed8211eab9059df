/*
 * Builds the "Time Axis" dialog from the current settings and reads the choices back. The show
 * combo lists its entries in the order of the TimeDisplay enumerators, so an index and a
 * TimeDisplay convert into each other. In the unit combo, entry 0 stands for the file's own unit,
 * and entries 1 to 5 follow kUnits. result writes the settings only when the start date reads.
 * applyScriptedAnswer sets only the widgets, so result has to be called afterwards for a scripted
 * answer to take effect.
 */
#include "chart/TimeAxisDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace quillon {

namespace {

// The order is load-bearing: unit combo entry i + 1 is kUnits[i], and the loop in the constructor
// walks exactly these five names.
const char* const kUnits[] = {"SECONDS", "MINUTES", "HOURS", "DAYS", "YEARS"};

}  // namespace

TfrmTimeAxis::TfrmTimeAxis(QWidget* parent, const TimeAxisSettings& time, double fileUnitSeconds,
                           const QString& printedStart)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Time Axis"));
    auto* form = new QFormLayout(this);
    comboShow = new QComboBox(this);
    comboShow->addItems({"Model time", "Seconds", "Minutes", "Hours", "Days", "Years", "Dates"});
    comboShow->setCurrentIndex(int(time.display));
    form->addRow(QStringLiteral("Time axis:"), comboShow);
    // The ISO text of a UTC date ends in 'Z'; it is dropped so the field shows the form the
    // placeholder asks for.
    edStartDate = new QLineEdit(time.start.isValid() ? time.start.toString(Qt::ISODate).remove('Z') : QString(), this);
    edStartDate->setPlaceholderText(QStringLiteral("YYYY-MM-DD or YYYY-MM-DDThh:mm:ss"));
    form->addRow(QStringLiteral("Start date and time (model time 0):"), edStartDate);
    auto* note = new QLabel(
        (printedStart.isEmpty() ? QStringLiteral("The run's files print no start date.")
                                : QStringLiteral("The run's files print the start date %1.").arg(printedStart)) +
            QStringLiteral(" A date entered here is kept for this file. Dates are written YYYY-MM-DD, "
                           "YYYY-MM-DDThh:mm:ss or M/D/YYYY; a year of model time is 365.25 days."),
        this);
    note->setWordWrap(true);
    form->addRow(note);
    comboUnit = new QComboBox(this);
    // Entry 0 means no override; it reads "Unknown" when the file gives no unit.
    comboUnit->addItem(fileUnitSeconds > 0 ? QStringLiteral("As the file says") : QStringLiteral("Unknown"));
    for (const char* u : kUnits) comboUnit->addItem(QString::fromLatin1(u));
    // A named unit is selected only when the settings carry a unit that differs from the file's.
    // For example, a file in DAYS (86400) with settings of 3600 selects HOURS at index 3, while
    // settings equal to the file's unit keep entry 0.
    for (int i = 0; i < 5; ++i)
        if (time.unitSeconds > 0 && time.unitSeconds != fileUnitSeconds &&
            SecondsOfTimeUnit(QString::fromLatin1(kUnits[i])) == time.unitSeconds)
            comboUnit->setCurrentIndex(i + 1);
    form->addRow(QStringLiteral("Model time unit:"), comboUnit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QString TfrmTimeAxis::result(TimeAxisSettings& time, double& chosenUnitSeconds) const
{
    // The choices go into a copy, so an unreadable start date leaves the caller's settings as they
    // were.
    TimeAxisSettings chosen = time;
    chosen.display = TimeDisplay(comboShow->currentIndex());
    // Entry 0 gives 0, meaning the file's own unit. The unit goes out through its own parameter,
    // and the settings keep the unitSeconds they came in with.
    chosenUnitSeconds = comboUnit->currentIndex() > 0 ? SecondsOfTimeUnit(comboUnit->currentText()) : 0;
    // An empty field clears the start date.
    chosen.start = {};
    if (!edStartDate->text().trimmed().isEmpty()) {
        chosen.start = ParseStartDate(edStartDate->text());
        if (!chosen.start.isValid())
            return QStringLiteral("\"%1\" is not a start date (YYYY-MM-DD, YYYY-MM-DDThh:mm:ss or M/D/YYYY).")
                .arg(edStartDate->text());
    }
    time = chosen;
    return {};
}

bool TfrmTimeAxis::applyScriptedAnswer(const QString& answer)
{
    const QStringList parts = answer.split(';');
    // The batch names are in the same order as the combo entries, so the index carries over
    // unchanged.
    const int show = TimeDisplayNames().indexOf(parts.value(0).trimmed().toLower());
    if (show < 0) return false;
    comboShow->setCurrentIndex(show);
    // The date text is not checked here; an unreadable date only shows up as the error text of
    // result.
    if (parts.size() > 1) edStartDate->setText(parts[1].trimmed());
    if (parts.size() > 2) {
        // Matching is exact and case-sensitive against the upper-case unit names, so a script
        // cannot select entry 0. A failure here still leaves the display and date already changed.
        const int unit = comboUnit->findText(parts[2].trimmed().toUpper());
        if (unit < 0) return false;
        comboUnit->setCurrentIndex(unit);
    }
    return true;
}

}  // namespace quillon
