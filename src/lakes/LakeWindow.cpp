#include "lakes/LakeWindow.h"

namespace quillon {

TfrmLakePlot::TfrmLakePlot(QWidget* parent) : TMyForm(QStringLiteral("Quillon Lake and Gage Plot: Lake and stream output from numerical models"), 500, parent)
{
    setObjectName(QStringLiteral("frmLakePlot"));
}

}  // namespace quillon
