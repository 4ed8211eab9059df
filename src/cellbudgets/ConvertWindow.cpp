#include "cellbudgets/ConvertWindow.h"

namespace quillon {

TfrmConvertFlows::TfrmConvertFlows(QWidget* parent)
    : TMyForm(QStringLiteral("Convert Flows or Zeta Files"), 640, parent)
{
    setObjectName(QStringLiteral("frmConvertFlows"));
}

void TfrmConvertFlows::RunUnattended(const QStringList& fileNames)
{
    // The conversion itself comes with the converter; the file list is kept.
    m_unattendedFiles = fileNames;
}

}  // namespace quillon
