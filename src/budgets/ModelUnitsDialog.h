#pragma once
// "What are the time units of the model?": asked when a flow-model listing
// does not say which column of its time summary to use.

#include <QDialog>

#include "ui/Prompts.h"

namespace quillon {

class TRadioGroup;

class TfrmAquilexModelUnits : public QDialog, public ScriptableDialog {
    Q_OBJECT
public:
    explicit TfrmAquilexModelUnits(QWidget* parent = nullptr);
    TRadioGroup* rgTimeUnits;
    // "SECONDS" ... "YEARS", or empty for "UNDEFINED".
    QString TimeUnit() const;
    // A unit name ("Days", "DAYS") or an item index.
    bool applyScriptedAnswer(const QString& answer) override;
};

// Shows the dialog (the one created at start) and returns the unit chosen;
// the choice is kept for the next time.
QString AskModelTimeUnit(QWidget* parent);

}  // namespace quillon
