#pragma once
// "Calculate [CO3]": carbonate from bicarbonate, pH and the temperature's
// equilibrium constant.

#include <QDialog>

#include "ui/Prompts.h"

class QStatusBar;
class QPushButton;

namespace quillon {

class TRadioGroup;
class TVezezDataEntry;

class TfrmEditCO3 : public QDialog, public ScriptableDialog {
    Q_OBJECT
public:
    explicit TfrmEditCO3(QWidget* parent = nullptr);

    TVezezDataEntry* adeKHCO3;
    TVezezDataEntry* adeHCO3;
    TVezezDataEntry* adePH;
    TRadioGroup* rgTemperature;
    QStatusBar* StatusBar1;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnOK;

    // Fills the dialog from the row's HCO3 cell before it is shown.
    void Prepare(const QString& hco3Cell, bool milligrams);
    void rgTemperatureClick();
    void UpdateStatus();
    // The result as the table's cell takes it; empty when a box does not read.
    QString ResultText() const { return m_result; }
    QString StatusText() const;
    bool Milligrams() const { return m_milligrams; }

    // "OK", or settings before OK: "pH=8.3", "T=25", "K=1e-10", "HCO3=2"
    // separated by ";".
    bool applyScriptedAnswer(const QString& answer) override;

private:
    bool m_milligrams = false;
    QString m_result;
};

}  // namespace quillon
