#include "farm/FarmWindow.h"

namespace quillon {

TfrmFarm::TfrmFarm(QWidget* parent) : TMyForm(QStringLiteral("Farm Budgets"), 645, parent)
{
    setObjectName(QStringLiteral("frmFarm"));
}

}  // namespace quillon
