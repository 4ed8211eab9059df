#pragma once

#include "ui/MyForm.h"

namespace quillon {

// The main form: created first; closing it ends the program.
class TfrmModChart : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmModChart(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("calibration"); }
    // Opens a calibration file named on the command line.
    void OpenFileFromCommandLine(const QString& fileName);
    QString CommandLineFile() const { return m_commandLineFile; }

private:
    QString m_commandLineFile;
};

}  // namespace quillon
