#pragma once
// A time-series window's "Values to ignore": the flags the models print for
// dry, inactive or missing values, drawn as gaps. On by default with the
// usual flags, remembered per window, set from a dialog or the batch line
// (`--set ValuesToIgnore=-999;1e30`, `none` turns the list off).

#include <QDialog>
#include <QString>

#include "chart/ChartSeries.h"
#include "ui/Prompts.h"

class QCheckBox;
class QPlainTextEdit;

namespace quillon {

// The usual flags: 1E30, -1E30, -999, -999.99, -888.
ValuesToIgnore DefaultValuesToIgnore();
// "1E30; -1E30; -999" (empty when the list is off).
QString ValuesToIgnoreText(const ValuesToIgnore& values);
// Reads "-999;1e30" (";", "," with the point as separator, blanks or new
// lines between values); "none" or nothing turns the list off. Returns an
// error text, empty when read.
QString ParseValuesToIgnore(const QString& text, ValuesToIgnore& values);

class TfrmValuesToIgnore : public QDialog, public ScriptableDialog {
public:
    TfrmValuesToIgnore(QWidget* parent, const ValuesToIgnore& values);
    // What the user left in the dialog; an error text when a value does not read.
    QString result(ValuesToIgnore& values) const;
    bool applyScriptedAnswer(const QString& answer) override;

private:
    QCheckBox* cbIgnore;
    QPlainTextEdit* memoValues;
};

}  // namespace quillon
