#pragma once
// "Time Axis": how a time-series window shows time — model time, another
// unit, or dates from a start date — and the model's time unit where the
// file does not tell it.

#include <QDialog>

#include "chart/TimeAxis.h"
#include "ui/Prompts.h"

class QComboBox;
class QLineEdit;

namespace quillon {

class TfrmTimeAxis : public QDialog, public ScriptableDialog {
public:
    // `fileUnitSeconds`: the unit the file tells (0: none), shown as such;
    // `printedStart`: the start date the run's files print (empty: none).
    TfrmTimeAxis(QWidget* parent, const TimeAxisSettings& time, double fileUnitSeconds, const QString& printedStart);
    // The settings chosen, and the unit chosen over the file's (0: the
    // file's own); an error text when the start date does not read.
    QString result(TimeAxisSettings& time, double& chosenUnitSeconds) const;
    // "dates;1990-01-01;DAYS": what to show, the start date, the unit.
    bool applyScriptedAnswer(const QString& answer) override;

private:
    QComboBox* comboShow;
    QLineEdit* edStartDate;
    QComboBox* comboUnit;
};

}  // namespace quillon
