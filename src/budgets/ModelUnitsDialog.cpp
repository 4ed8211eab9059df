/*
 * Asks for the time unit a flow model uses, through a modal dialog with one column of radio items
 * from UNDEFINED to YEARS and only an OK button. AskModelTimeUnit shows the dialog held in
 * frmAquilexModelUnits rather than a new one, so the item left selected carries over to the next
 * call.
 */
#include "budgets/ModelUnitsDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/AppWindows.h"
#include "widgets/RadioGroup.h"

namespace quillon {

TfrmAquilexModelUnits::TfrmAquilexModelUnits(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAquilexModelUnits"));
    setWindowTitle(QStringLiteral("What are the time units of the model?"));
    auto* layout = new QVBoxLayout(this);
    rgTimeUnits = new TRadioGroup(QStringLiteral("What are the time units of the model?"),
                                  {"UNDEFINED", "SECONDS", "MINUTES", "HOURS", "DAYS", "YEARS"}, 1, this);
    rgTimeUnits->SetItemIndex(0);
    layout->addWidget(rgTimeUnits);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString TfrmAquilexModelUnits::TimeUnit() const
{
    // Index 0 is UNDEFINED and gives an empty string; any other index gives the selected item's
    // text, e.g. index 4 gives "DAYS".
    return rgTimeUnits->ItemIndex() > 0 ? rgTimeUnits->ItemText() : QString();
}

bool TfrmAquilexModelUnits::applyScriptedAnswer(const QString& answer)
{
    const int index = rgTimeUnits->IndexFromText(answer);
    if (index < 0) return false;
    rgTimeUnits->SetItemIndex(index);
    return true;
}

QString AskModelTimeUnit(QWidget*)
{
    auto* dialog = qobject_cast<TfrmAquilexModelUnits*>(frmAquilexModelUnits);
    // When the held dialog is not of this type, the result is empty, the same as UNDEFINED.
    if (!dialog) return {};
    AppPrompts().execDialog(*dialog);
    // The dialog has only OK: whatever is selected when it closes counts.
    return dialog->TimeUnit();
}

}  // namespace quillon
