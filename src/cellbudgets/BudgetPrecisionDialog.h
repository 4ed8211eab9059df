#pragma once
// "Budget Precision": asked when a cell-by-cell budget file does not show
// whether it holds 4- or 8-byte reals.

#include <QDialog>

#include "arrays/BudgetPrecision.h"
#include "ui/Prompts.h"

namespace quillon {

class TRadioGroup;

class TfrmBudgetPrecisionQuery : public QDialog, public ScriptableDialog {
    Q_OBJECT
public:
    explicit TfrmBudgetPrecisionQuery(QWidget* parent = nullptr);
    TRadioGroup* rgBudgetPrecision;
    TBudgetPrecisionChoice Choice() const;
    // "Single", "Double", "I don't know", "Huh? What does this mean?" or an index.
    bool applyScriptedAnswer(const QString& answer) override;
};

// The question as the budget readers ask it: the long-lived dialog shown
// modally ("I don't know" selected at first each time), notices as
// information messages.
TBudgetPrecisionPrompt BudgetPrecisionPrompt(QWidget* parent);

}  // namespace quillon
