/*
 * Builds the one-question dialog that names the kind of a farm file. It shows a radio group of
 * three items whose 0-based order gives ftBudget, ftDemandSupply and ftTable, and FileType reads
 * the choice back once the dialog is accepted.
 */
#include "farm/FarmFileTypeDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/RadioGroup.h"

namespace quillon {

TfrmFarmFileType::TfrmFarmFileType(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFarmFileType"));
    setWindowTitle(QStringLiteral("Farm File Type"));
    auto* layout = new QVBoxLayout(this);
    rgFarmFileType = new TRadioGroup(QStringLiteral("Farm File Type"),
                                     {QStringLiteral("Farm Budget file (FB_DETAILS.OUT, FB_COMPACT.OUT)"),
                                      QStringLiteral("Farm Demand-Supply file (FDS.OUT)"),
                                      QStringLiteral("Other farm table (farm wells, water use, deliveries)")},
                                     1, this);
    layout->addWidget(rgFarmFileType);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    // The only button is OK, and it accepts whatever is selected, so callers still check FileType
    // for ftNone.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

int TfrmFarmFileType::FileType() const
{
    return rgFarmFileType->ItemIndex();
}

bool TfrmFarmFileType::applyScriptedAnswer(const QString& answer)
{
    const int index = rgFarmFileType->IndexFromText(answer);
    // An answer that names no item is refused and leaves the current choice as it was.
    if (index < 0) return false;
    rgFarmFileType->SetItemIndex(index);
    return true;
}

}  // namespace quillon
