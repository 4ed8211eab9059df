/*
 * Computes a carbonate concentration from an equilibrium constant, a bicarbonate concentration and
 * a pH. Choosing a tabulated temperature writes 10^-pK into the constant box and locks it; a
 * choice past the pK table unlocks the box for typing. Every edit runs UpdateStatus, which reads
 * all three boxes and then either stores the formatted result and shows it with its unit in the
 * status bar, or clears both. Prepare sets the unit mode and the bicarbonate value before the
 * dialog is shown.
 */
#include "piper/EditCO3Dialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

#include "common/Errors.h"
#include "common/NumberText.h"
#include "piper/model/PiperRows.h"
#include "ui/HelpBrowser.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

// A box reads only when it parses and the result is finite; NaN, infinity and parse errors give
// false, and `value` may already have been overwritten.
bool ReadBox(const TVezezDataEntry* box, double& value)
{
    try {
        value = InternationalStrToFloat(box->Output().toStdString());
        return std::isfinite(value);
    } catch (const EConvertError&) {
        return false;
    }
}

}  // namespace

TfrmEditCO3::TfrmEditCO3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditCO3"));
    setWindowTitle(QStringLiteral("Calculate [CO3]"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    // Every box takes real numbers only, and ChangeDisabledColor marks the constant box visibly
    // when it is locked.
    auto box = [this](const QString& hint) {
        auto* b = new TVezezDataEntry(this);
        b->SetDataType(dtReal);
        b->setToolTip(hint);
        b->ChangeDisabledColor = true;
        return b;
    };
    adeKHCO3 = box(QStringLiteral("equilibrium constant of bicarbonate"));
    adeHCO3 = box(QStringLiteral("molar concentration of bicarbonate"));
    adePH = box(QStringLiteral("acidity of solution"));
    adeHCO3->SetOutput(QStringLiteral("0"));
    adePH->SetOutput(QStringLiteral("5"));
    form->addRow(QStringLiteral("K HCO3-"), adeKHCO3);
    form->addRow(QStringLiteral("[HCO3-]"), adeHCO3);
    form->addRow(QStringLiteral("pH"), adePH);
    top->addLayout(form);
    QStringList items;
    for (const std::string& t : CarbonateTemperatureItems()) items << QString::fromStdString(t);
    rgTemperature = new TRadioGroup(QStringLiteral("Temperature (Celsius)"), items, 2, this);
    top->addWidget(rgTemperature);
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 610); });
    for (TVezezDataEntry* b : {adeKHCO3, adeHCO3, adePH})
        connect(b, &QComboBox::editTextChanged, this, [this] { UpdateStatus(); });
    rgTemperature->OnClick = [this] { rgTemperatureClick(); };
    rgTemperature->SetItemIndex(4);  // 20 °C
}

void TfrmEditCO3::rgTemperatureClick()
{
    const int index = rgTemperature->ItemIndex();
    // An index of -1 (nothing chosen) or one past the pK table means the constant is typed. For
    // example, a pK of 10.33 writes 10^-10.33 ≈ 4.68e-11.
    const bool other = index < 0 || index >= int(CarbonatePKTable().size());
    adeKHCO3->setEnabled(other);
    if (!other)
        adeKHCO3->SetOutput(QString::fromStdString(FloatToStrG15(std::pow(10.0, -CarbonatePKTable()[size_t(index)]))));
    UpdateStatus();
}

void TfrmEditCO3::Prepare(const QString& hco3Cell, bool milligrams)
{
    m_milligrams = milligrams;
    double hco3 = 0;
    try {
        hco3 = InternationalStrToFloat(hco3Cell.toStdString());
    } catch (const EConvertError&) {
        // An unreadable cell beeps and warns, then falls back to 0, so the dialog still opens with
        // a value in the box.
        QApplication::beep();
        AppPrompts().message(this, MessageKind::Error,
                             QStringLiteral("You must first enter the concentration of HCO3."));
        hco3 = 0;
    }
    // In milligram mode the box holds the cell value divided by kBicarbonateFactor. m_milligrams
    // also goes to CarbonateConcentration and picks the unit shown in the status bar.
    if (milligrams) hco3 /= kBicarbonateFactor;
    adeHCO3->SetOutput(QString::fromStdString(FloatToStrG15(hco3)));
    UpdateStatus();
}

void TfrmEditCO3::UpdateStatus()
{
    double k = 0, hco3 = 0, pH = 0;
    // The reads short-circuit, so once one box fails the later boxes are not read; any failure
    // empties ResultText.
    if (!ReadBox(adeKHCO3, k) || !ReadBox(adeHCO3, hco3) || !ReadBox(adePH, pH)) {
        m_result.clear();
        StatusBar1->clearMessage();
        return;
    }
    m_result = QString::fromStdString(FloatToStrG15(CarbonateConcentration(k, hco3, pH, m_milligrams)));
    StatusBar1->showMessage(StatusText());
}

QString TfrmEditCO3::StatusText() const
{
    if (m_result.isEmpty()) return {};
    return m_result + (m_milligrams ? QStringLiteral(" mg/l") : QStringLiteral(" meq/l"));
}

bool TfrmEditCO3::applyScriptedAnswer(const QString& answer)
{
    // Items apply left to right and each one is followed by UpdateStatus. Items reading "ok" are
    // skipped, and an item without '=' or with an unknown key returns false with the earlier items
    // left applied. Example: "T=25;pH=8.3;ok".
    for (const QString& part : answer.split(';', Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (item.compare("ok", Qt::CaseInsensitive) == 0) continue;
        const int eq = item.indexOf('=');
        if (eq < 0) return false;
        const QString key = item.left(eq).trimmed().toLower(), value = item.mid(eq + 1).trimmed();
        if (key == "ph")
            adePH->SetOutput(value);
        else if (key == "hco3")
            adeHCO3->SetOutput(value);
        else if (key == "t") {
            // The temperature must match an item's text; otherwise the answer fails and the
            // selection stays as it was.
            const int index = rgTemperature->IndexFromText(value);
            if (index < 0) return false;
            rgTemperature->SetItemIndex(index);
        } else if (key == "k") {
            // The last radio item is chosen before the constant is written, so the typed value is
            // what stands when UpdateStatus runs.
            rgTemperature->SetItemIndex(rgTemperature->Count() - 1);
            adeKHCO3->SetOutput(value);
        } else {
            return false;
        }
        UpdateStatus();
    }
    // Success means that the final state computes a result; an answer of only "ok" reports whether
    // the current boxes already do.
    return !m_result.isEmpty();
}

}  // namespace quillon
