#pragma once
// "Format Piper Diagram": title, fonts, margins, symbols, grid lines,
// colour method and symbol colours on page "General"; the legend items on
// page "Legend".

#include <QDialog>
#include <array>

#include "piper/model/PiperTypes.h"
#include "ui/Prompts.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QFrame;

namespace quillon {

class TfrmPiperGraph;
class TPiperDataGrid;
class TRadioGroup;

class TfrmPiperFormat : public QDialog, public ScriptableDialog {
    Q_OBJECT
public:
    explicit TfrmPiperFormat(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QLineEdit* edTitle;
    QPushButton* btnTitleFont;
    QPushButton* btnLabelFont;
    QCheckBox* cbShowNumbers;
    QSpinBox* seMargin;
    QSpinBox* seInteriorMargin;
    QSpinBox* seLineThickness;
    QCheckBox* cbSymbolSize;
    QSpinBox* seMinSymb;
    QSpinBox* seMaxSymb;
    QSpinBox* seSymbolRadius;
    QCheckBox* cbGridLines;
    TRadioGroup* rgGridLines;
    TRadioGroup* rgColor;
    std::array<QFrame*, kPiperSymbolCount> swatches{};
    std::array<QPushButton*, kPiperSymbolCount> editButtons{};
    QSpinBox* seLegendCount;
    TPiperDataGrid* dgLegend;

    // Copies the window's settings in, and back on OK.
    void LoadFrom(const TfrmPiperGraph& window);
    void ApplyTo(TfrmPiperGraph& window) const;

    void cbSymbolSizeClick();
    void cbGridLinesClick();
    void rgColorClick();
    void seLegendCountChange();
    void EditSymbolColor(int symbol);
    void TitleFontClick();
    void LabelFontClick();
    void dgLegendSetEditText(int col, int row, const QString& text);
    void dgLegendButtonClick(int col, int row);

    const std::array<int, kPiperSymbolCount>& SymbolColors() const { return m_symbolColors; }
    TPiperFont TitleFont() const { return m_titleFont; }
    TPiperFont LabelFont() const { return m_labelFont; }

    // "OK", or settings before OK separated by ";": "title=Wells",
    // "numbers=true", "grid=10%", "color=Linked to Symbol", "legend=2".
    bool applyScriptedAnswer(const QString& answer) override;

private:
    void ShowSwatch(int symbol);
    void RefreshLegendRowColor(int row);

    std::array<int, kPiperSymbolCount> m_symbolColors{};
    TPiperFont m_titleFont, m_labelFont;
    int m_gridLineCount = 1;
};

}  // namespace quillon
