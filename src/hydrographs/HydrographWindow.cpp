#include "hydrographs/HydrographWindow.h"

namespace quillon {

TfrmExtract::TfrmExtract(QWidget* parent) : TMyForm(QStringLiteral("Quillon Hydrograph Extractor: Plots of model output through time"), 400, parent)
{
    setObjectName(QStringLiteral("frmExtract"));
}

}  // namespace quillon
