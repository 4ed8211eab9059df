#include "budgets/BudgetWindow.h"

namespace quillon {

TfrmSectabReader::TfrmSectabReader(QWidget* parent) : TMyForm(QStringLiteral("Quillon Water Budgets: Water and solute budgets for numerical models"), 350, parent)
{
    setObjectName(QStringLiteral("frmSectabReader"));
}

}  // namespace quillon
