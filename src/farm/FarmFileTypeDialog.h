#pragma once
// "Farm File Type": asked when a farm file is opened with the "Any file"
// filter. The choice is kept between uses; nothing is chosen at first.

#include <QDialog>

#include "ui/Prompts.h"

namespace quillon {

class TRadioGroup;

class TfrmFarmFileType : public QDialog, public ScriptableDialog {
    Q_OBJECT
public:
    enum Choice { ftNone = -1, ftBudget = 0, ftDemandSupply = 1, ftTable = 2 };
    explicit TfrmFarmFileType(QWidget* parent = nullptr);
    // The chosen item, or ftNone.
    int FileType() const;
    // An item by caption or 0-based index.
    bool applyScriptedAnswer(const QString& answer) override;

    TRadioGroup* rgFarmFileType;
};

}  // namespace quillon
