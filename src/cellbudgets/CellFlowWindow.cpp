#include "cellbudgets/CellFlowWindow.h"

namespace quillon {

TfrmCellFlows::TfrmCellFlows(QWidget* parent) : TMyForm(QStringLiteral("Flow Rates vs. Time"), 635, parent)
{
    setObjectName(QStringLiteral("frmCellFlows"));
}

}  // namespace quillon
