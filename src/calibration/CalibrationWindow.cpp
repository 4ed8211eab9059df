#include "calibration/CalibrationWindow.h"

#include "ui/AppWindows.h"

namespace quillon {

TfrmModChart::TfrmModChart(QWidget* parent)
    : TMyForm(QStringLiteral("Quillon Calibration Plots: A Graphing Tool for Model Analysis"), 100, parent)
{
    setObjectName(QStringLiteral("frmModChart"));
}

void TfrmModChart::OpenFileFromCommandLine(const QString& fileName)
{
    // Drawing calibration files comes with the calibration plots; until then
    // the window remembers the file it was asked to open.
    m_commandLineFile = fileName;
}

}  // namespace quillon
