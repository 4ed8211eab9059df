#pragma once
// "Piper Diagram": a table of water analyses (typed, pasted or loaded from
// a ".pgr" data file), drawn as a trilinear Piper diagram on the screen, the
// printer and image files.

#include <QString>
#include <vector>

#include "piper/model/PiperFile.h"
#include "piper/model/PiperScene.h"
#include "ui/MyForm.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QPainter;

namespace quillon {

class TPiperDataGrid;
class TPiperPaintBox;
class TRadioGroup;

class TfrmPiperGraph : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmPiperGraph(QWidget* parent = nullptr);
    ~TfrmPiperGraph() override;
    QString BatchName() const override { return QStringLiteral("piper"); }

    // Controls, by the names the program gives them.
    QTabWidget* PageControl1;
    QWidget* tabData;
    QWidget* tabPlot;
    TPiperDataGrid* DataGrid1;
    QSpinBox* seNumPoints;
    TRadioGroup* rgDataType;
    TRadioGroup* rgOrientation;
    QToolButton* sbFormat;
    QToolButton* sbFormat2;
    QToolButton* sbOpenFile;
    QToolButton* sbSaveFile;
    QToolButton* sbSaveImage;
    QPushButton* Button2;
    QPushButton* BitBtn2;
    TPiperPaintBox* PaintBox1;
    QWidget* shpLeft;
    QWidget* shpRight;

    // Handlers.
    void DataGrid1SetEditText(int col, int row, const QString& text);
    void seNumPointsChange();
    void rgDataTypeClick();
    void rgOrientationClick();
    bool DataGrid1DrawCell(int col, int row, QColor& fill) const;
    bool DataGrid1SelectCell(int col, int row) const;
    void DataGrid1EditButtonClick(int col, int row);
    void Button2Click();  // paste the clipboard
    void PasteText(const QString& text);
    void sbOpenFileClick();
    void sbSaveFileClick();
    void sbFormatClick();
    void sbSaveImageClick();
    void BitBtn2Click();  // print
    void OpenFile(const QString& fileName);
    void SaveFile(const QString& fileName);
    // Saves an image; the format follows the extension. `size` empty: the
    // paint box's size.
    void SaveImage(const QString& fileName, QSize size = QSize());

    // The drawing routine on any surface.
    void Draw(int width, int height, bool printScaled, bool imageExport, QPainter& painter);
    void PaintBox1Paint(QPainter& painter);
    void PaintBox1MouseDown(QPoint p);
    void PaintBox1MouseMove(QPoint p);
    void PaintBox1MouseUp();
    void FitPreview();
    // Help topic of the page in front: 610 "Data", 620 "Plot".
    int PageHelpContext() const;

    // State.
    TPiperSettings& Settings() { return m_settings; }
    const TPiperSettings& Settings() const { return m_settings; }
    const std::vector<TPiperSample>& Samples() const { return m_samples; }
    TTdsRange TdsRange() const { return m_tds; }
    bool DataModified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    int DataType() const;
    const TPiperScene& LastScene() const { return m_scene; }
    bool Dragging() const { return m_dragging; }
    TPiperDocument Document() const;
    void ApplyDocument(const TPiperDocument& doc);
    TPiperRowCells RowCells(int row) const;
    // Re-evaluates every row and the TDS range.
    void EvaluateAllRows();
    void RecomputeTdsRange();
    // The colour method, with its effects on the table's colour column.
    void SetColorMethod(int method);
    // The charge balance column (concentration types).
    void UpdateChargeBalance(int row);
    void Repaint();
    QString FileName() const { return m_fileName; }
    // After the format dialog: the print copies of the fonts.
    TPiperFont LabelPrintFont, TitlePrintFont;

protected:
    bool CanClose() override;

private:
    void BuildControls();
    void BuildDataPage();
    void BuildPlotPage();
    void RegisterBatchControls();
    void ResizeRows(int n);
    void ApplyOrientationToPrinter();

    TPiperSettings m_settings;
    std::vector<TPiperSample> m_samples;
    TTdsRange m_tds;
    TPiperScene m_scene;
    bool m_modified = false;
    bool m_paintSuppressed = false;
    bool m_dragging = false;
    bool m_loading = false;
    bool m_bulk = false;  // pasting: range and repaint once at the end
    QPoint m_dragOffset;
    int m_labelTextHeight = 0;
    QString m_fileName;
};

}  // namespace quillon
