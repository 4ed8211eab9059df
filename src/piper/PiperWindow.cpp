#include "piper/PiperWindow.h"

namespace quillon {

TfrmPiperGraph::TfrmPiperGraph(QWidget* parent) : TMyForm(QStringLiteral("Quillon Piper Graph: Visual display of chemical composition"), 600, parent)
{
    setObjectName(QStringLiteral("frmPiperGraph"));
}

}  // namespace quillon
