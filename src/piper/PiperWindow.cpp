/*
 * Builds the Piper graph window. The Data page holds the chemistry grid, point count, data type
 * and file buttons. The Plot page holds the paint box, the orientation choice and the print and
 * export buttons. User actions reach the window's handler methods through guarded(...). Batch
 * scripts reach the same handlers through named controls, which include the format dialog's
 * controls; those are applied the same way its OK button applies them. CanClose offers to save
 * modified data and accepts a scripted Yes or No.
 */
#include "piper/PiperWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "piper/PiperDataGrid.h"
#include "piper/PiperFormatDialog.h"
#include "piper/PiperPaintBox.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/HelpBrowser.h"
#include "ui/Prompts.h"
#include "widgets/BatchControls.h"
#include "widgets/RadioGroup.h"
#include "widgets/RowCountBox.h"

namespace quillon {

namespace {

// Yes, No or Cancel; scripted runs answer "Yes" or "No" ("cancel" rejects).
class SaveQuestion : public QMessageBox, public ScriptableDialog {
public:
    // This is an Information box with Yes, No and Cancel. scripted stays NoButton until a script
    // answers.
    SaveQuestion(QWidget* parent, const QString& text)
        : QMessageBox(QMessageBox::Information, QStringLiteral("Confirm"), text,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent)
    {
    }
    // Only "yes" and "no" are accepted, in any letter case. Any other text returns false and
    // leaves scripted at NoButton.
    bool applyScriptedAnswer(const QString& answer) override
    {
        if (answer.compare("yes", Qt::CaseInsensitive) == 0)
            scripted = QMessageBox::Yes;
        else if (answer.compare("no", Qt::CaseInsensitive) == 0)
            scripted = QMessageBox::No;
        else
            return false;
        return true;
    }
    // CanClose reads this before the clicked button, so a scripted answer takes priority.
    QMessageBox::StandardButton scripted = QMessageBox::NoButton;
};

// Makes a flat, icon-only button drawn from the parent's style. The caller connects its clicked
// signal.
QToolButton* PictureButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

TfrmPiperGraph::TfrmPiperGraph(QWidget* parent)
    : TMyForm(QStringLiteral("Quillon Piper Graph: Visual display of chemical composition"), 600, parent)
{
    setObjectName(QStringLiteral("frmPiperGraph"));
    // The print fonts start from the stored settings.
    LabelPrintFont = m_settings.LabelFont;
    TitlePrintFont = m_settings.TitleFont;
    BuildControls();
    // Registration refers to widgets by pointer, so it must come after BuildControls.
    RegisterBatchControls();
    // One data row at start: "Circle", colour "0".
    ResizeRows(1);
    DataGrid1->SetCells(pcSymbol, 0, QStringLiteral("Circle"));
    DataGrid1->SetCells(pcColor, 0, QStringLiteral("0"));
    // The handler is detached while the initial orientation is taken from the printer, so
    // rgOrientationClick does not run during construction. It is reattached afterwards.
    rgOrientation->OnClick = nullptr;
    rgOrientation->SetItemIndex(AppPrompts().printerOrientation() == QPageLayout::Landscape ? 1 : 0);
    rgOrientation->OnClick = [this] { guarded(this, [this] { rgOrientationClick(); }); };
    // Filling the first row may have set m_modified. Clearing it means closing an untouched window
    // asks nothing.
    m_modified = false;
    FitPreview();
}

TfrmPiperGraph::~TfrmPiperGraph() = default;

void TfrmPiperGraph::BuildControls()
{
    QAction* open = new QAction(QStringLiteral("Open"), this);
    QAction* save = new QAction(QStringLiteral("Save"), this);
    QAction* image = new QAction(QStringLiteral("Save as image"), this);
    QAction* print = new QAction(QStringLiteral("Print"), this);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    image->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The four actions and a separator are placed before Exit, so Exit stays last in the File
    // menu.
    for (QAction* a : {open, save, image, print}) m_fileMenu->insertAction(m_exitAction, a);
    m_fileMenu->insertSeparator(m_exitAction);
    connect(open, &QAction::triggered, this, [this] { guarded(this, [this] { sbOpenFileClick(); }); });
    connect(save, &QAction::triggered, this, [this] { guarded(this, [this] { sbSaveFileClick(); }); });
    connect(image, &QAction::triggered, this, [this] { guarded(this, [this] { sbSaveImageClick(); }); });
    connect(print, &QAction::triggered, this, [this] { guarded(this, [this] { BitBtn2Click(); }); });

    PageControl1 = new QTabWidget(this);
    tabData = new QWidget(PageControl1);
    tabPlot = new QWidget(PageControl1);
    PageControl1->addTab(tabData, QStringLiteral("Data"));
    PageControl1->addTab(tabPlot, QStringLiteral("Plot"));
    setCentralWidget(PageControl1);
    BuildDataPage();
    BuildPlotPage();
    // The preview is refitted each time the Plot tab (index 1) comes to the front, as well as on
    // resize.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) FitPreview();
    });
    // The window's topic is 600; its Help menu shows the topic of the page in front.
    if (QAction* help = m_helpMenu->actions().value(0)) {
        // All earlier connections of the first Help action are dropped, so only the page-specific
        // topic opens.
        disconnect(help, &QAction::triggered, nullptr, nullptr);
        connect(help, &QAction::triggered, this, [this] { ShowHelpTopic(this, PageHelpContext()); });
    }
}

void TfrmPiperGraph::BuildDataPage()
{
    auto* layout = new QVBoxLayout(tabData);
    DataGrid1 = new TPiperDataGrid(tabData);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    std::vector<TDataGridColumn> columns;
    for (const char* title : {"Ca", "Mg", "Na", "K", "CO3", "HCO3", "Cl", "SO4", "TDS"})
        columns.push_back({QString::fromLatin1(title), {}, false, false});
    QStringList names;
    for (const std::string& n : PiperSymbolNames()) names << QString::fromStdString(n);
    columns.push_back({QStringLiteral("Symbol"), names, true, false});
    columns.push_back({QStringLiteral("Color"), {}, false, true});
    columns.push_back({QStringLiteral("Charge balance (%)"), {}, false, false});
    DataGrid1->SetColumns(columns);
    // Chemical subscripts in the titles.
    DataGrid1->setHorizontalHeaderLabels({"Ca", "Mg", "Na", "K", QStringLiteral("CO\u2083"),
                                          QStringLiteral("HCO\u2083"), "Cl", QStringLiteral("SO\u2084"), "TDS",
                                          "Symbol", "Color", QStringLiteral("Charge balance (%)")});
    // The column at index pcColumnCount is kept but hidden. The batch DataGrid1 setter also stops
    // before it.
    DataGrid1->setColumnHidden(pcColumnCount, true);
    DataGrid1->horizontalHeader()->resizeSection(pcSymbol, 150);
    // Edits and edit-button clicks go through guarded. Drawing and selection call their handlers
    // directly and hand the results back to the grid.
    DataGrid1->OnSetEditText = [this](int col, int row, const QString& text) {
        guarded(this, [&] { DataGrid1SetEditText(col, row, text); });
    };
    DataGrid1->OnDrawCell = [this](int col, int row, QColor& fill) { return DataGrid1DrawCell(col, row, fill); };
    DataGrid1->OnSelectCell = [this](int col, int row, bool& can) { can = DataGrid1SelectCell(col, row); };
    DataGrid1->OnEditButtonClick = [this](int col, int row) {
        guarded(this, [&] { DataGrid1EditButtonClick(col, row); });
    };
    layout->addWidget(DataGrid1, 1);

    auto* bottom = new QHBoxLayout;
    auto* count = new QVBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Number of data points"), tabData));
    seNumPoints = new QSpinBox(tabData);
    seNumPoints->setObjectName(QStringLiteral("seNumPoints"));
    // At least one data point is kept, which matches the row made in the constructor.
    seNumPoints->setRange(1, 2147483646);
    seNumPoints->setValue(1);
    UseAsRowCountBox(seNumPoints);
    count->addWidget(seNumPoints);
    count->addStretch();
    bottom->addLayout(count);
    // Changes made while m_loading is set do not run seNumPointsChange, so a file load can set the
    // count itself.
    connect(seNumPoints, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading) guarded(this, [this] { seNumPointsChange(); });
    });
    QStringList types;
    for (const std::string& n : PiperDataTypeNames()) types << QString::fromStdString(n);
    rgDataType = new TRadioGroup(QStringLiteral("Data Type"), types, 2, tabData);
    rgDataType->setObjectName(QStringLiteral("rgDataType"));
    rgDataType->SetItemIndex(0);
    rgDataType->OnClick = [this] {
        if (!m_loading) guarded(this, [this] { rgDataTypeClick(); });
    };
    bottom->addWidget(rgDataType);
    sbFormat2 = PictureButton(tabData, QStyle::SP_FileDialogDetailedView, QStringLiteral("Format Chart"));
    sbOpenFile = PictureButton(tabData, QStyle::SP_DialogOpenButton, QStringLiteral("Open File"));
    sbSaveFile = PictureButton(tabData, QStyle::SP_DialogSaveButton, QStringLiteral("Save File"));
    Button2 = new QPushButton(QStringLiteral("Paste"), tabData);
    Button2->setToolTip(QStringLiteral("Paste from clipboard"));
    // The casts give the initializer list one element type, QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(sbFormat2), static_cast<QWidget*>(sbOpenFile),
                       static_cast<QWidget*>(sbSaveFile), static_cast<QWidget*>(Button2)})
        bottom->addWidget(w);
    bottom->addStretch();
    layout->addLayout(bottom);
    connect(sbFormat2, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbFormatClick(); }); });
    connect(sbOpenFile, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbOpenFileClick(); }); });
    connect(sbSaveFile, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbSaveFileClick(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button2Click(); }); });
}

void TfrmPiperGraph::BuildPlotPage()
{
    auto* layout = new QVBoxLayout(tabPlot);
    auto* top = new QHBoxLayout;
    sbFormat = PictureButton(tabPlot, QStyle::SP_FileDialogDetailedView, QStringLiteral("Format Chart"));
    sbSaveImage = PictureButton(tabPlot, QStyle::SP_DialogSaveButton, QStringLiteral("Export to image"));
    BitBtn2 = new QPushButton(QStringLiteral("Print"), tabPlot);
    BitBtn2->setToolTip(QStringLiteral("print graph"));
    // Index 0 is Portrait and 1 is Landscape, which the constructor relies on when it reads the
    // printer orientation.
    rgOrientation = new TRadioGroup(QStringLiteral("Orientation"), {"Portrait", "Landscape"}, 2, tabPlot);
    rgOrientation->setObjectName(QStringLiteral("rgOrientation"));
    top->addWidget(sbFormat);
    top->addWidget(sbSaveImage);
    top->addWidget(BitBtn2);
    top->addWidget(rgOrientation);
    top->addStretch();
    layout->addLayout(top);
    connect(sbFormat, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbFormatClick(); }); });
    connect(sbSaveImage, &QToolButton::clicked, this, [this] { guarded(this, [this] { sbSaveImageClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded(this, [this] { BitBtn2Click(); }); });

    auto* area = new TPiperPlotArea(tabPlot);
    layout->addWidget(area, 1);
    PaintBox1 = new TPiperPaintBox(area);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    shpLeft = new QWidget(area);
    shpRight = new QWidget(area);
    for (QWidget* filler : {shpLeft, shpRight}) {
        filler->setAutoFillBackground(true);
        filler->setBackgroundRole(QPalette::Button);
    }
    // The refit is skipped while m_paintSuppressed is set.
    area->OnResize = [this] {
        if (!m_paintSuppressed) FitPreview();
    };
    PaintBox1->OnPaint = [this](QPainter& p) { PaintBox1Paint(p); };
    PaintBox1->OnMouseDown = [this](QPoint p) { PaintBox1MouseDown(p); };
    PaintBox1->OnMouseMove = [this](QPoint p) { PaintBox1MouseMove(p); };
    PaintBox1->OnMouseUp = [this] { PaintBox1MouseUp(); };
    // This is the plot area's starting size before the page layout resizes it.
    area->resize(800, 560);
}

void TfrmPiperGraph::RegisterBatchControls()
{
    BatchCommands& batch = Batch();
    batch.open = [this] { guarded(this, [this] { sbOpenFileClick(); }); };
    batch.save = [this] { guarded(this, [this] { sbSaveFileClick(); }); };
    // Image export asks for a file name and passes wmf as the default extension. An empty name
    // does nothing. The requested size is handed on to SaveImage.
    batch.image = [this](QSize size) {
        guarded(this, [&] {
            const FileChoice choice = AppPrompts().saveFile(this, QStringLiteral("Save as image"), QString(), 1,
                                                            QString(), QStringLiteral("wmf"));
            if (!choice.fileName.isEmpty()) SaveImage(choice.fileName, size);
        });
    };
    // The batch key is the widget's object name.
    batch.controls["rgDataType"] = BatchRadio(rgDataType);
    batch.controls["rgOrientation"] = BatchRadio(rgOrientation);
    batch.controls["seNumPoints"] = BatchSpin(seNumPoints);
    // The format dialog's controls, applied as its OK button does.
    auto formatted = [this](std::function<BatchSetter(TfrmPiperFormat*)> make) -> BatchSetter {
        return [this, make](const QString& value) -> QString {
            // The setter fails with a message when frmPiperFormat is empty or is not a
            // TfrmPiperFormat.
            auto* dialog = dynamic_cast<TfrmPiperFormat*>(frmPiperFormat.get());
            if (!dialog) return QStringLiteral("The format dialog is missing.");
            dialog->LoadFrom(*this);
            const QString error = make(dialog)(value);
            if (error.isEmpty()) dialog->ApplyTo(*this);
            return error;
        };
    };
    const std::pair<const char*, QSpinBox * TfrmPiperFormat::*> spins[] = {
        {"seMargin", &TfrmPiperFormat::seMargin},
        {"seInteriorMargin", &TfrmPiperFormat::seInteriorMargin},
        {"seLineThickness", &TfrmPiperFormat::seLineThickness},
        {"seSymbolRadius", &TfrmPiperFormat::seSymbolRadius},
        {"seMinSymb", &TfrmPiperFormat::seMinSymb},
        {"seMaxSymb", &TfrmPiperFormat::seMaxSymb},
        {"seLegendCount", &TfrmPiperFormat::seLegendCount}};
    // Capturing the member pointer lets one lambda form serve every spin box. The same holds for
    // the check boxes below.
    for (auto [name, member] : spins)
        batch.controls[name] = formatted([member](TfrmPiperFormat* d) { return BatchSpin(d->*member); });
    const std::pair<const char*, QCheckBox * TfrmPiperFormat::*> checks[] = {
        {"cbGridLines", &TfrmPiperFormat::cbGridLines},
        {"cbShowNumbers", &TfrmPiperFormat::cbShowNumbers},
        {"cbSymbolSize", &TfrmPiperFormat::cbSymbolSize}};
    for (auto [name, member] : checks)
        batch.controls[name] = formatted([member](TfrmPiperFormat* d) { return BatchCheck(d->*member); });
    batch.controls["rgGridLines"] = formatted([](TfrmPiperFormat* d) { return BatchRadio(d->rgGridLines); });
    batch.controls["rgColor"] = formatted([](TfrmPiperFormat* d) { return BatchRadio(d->rgColor); });
    batch.controls["edTitle"] = formatted([](TfrmPiperFormat* d) { return BatchLineEdit(d->edTitle); });
    // DataGrid1=ROW:V1,V2,... sets data row ROW (from 1) from the first
    // column on, as if typed; an empty value leaves its cell; rows:N sets the
    // number of data points.
    batch.controls["DataGrid1"] = [this](const QString& value) -> QString {
        // Examples: "rows:5" sets five data points. "3:1.2,,4" sets row 3's first column to 1.2,
        // leaves its second column, and sets its third to 4.
        const int colon = value.indexOf(':');
        const QString head = value.left(colon).trimmed();
        bool ok = false;
        if (colon < 0) return QStringLiteral("DataGrid1 needs ROW:V1,V2,..., not \"%1\".").arg(value);
        if (head.compare("rows", Qt::CaseInsensitive) == 0) {
            const int n = value.mid(colon + 1).trimmed().toInt(&ok);
            if (!ok || n < 1) return QStringLiteral("\"%1\" is not a number of rows.").arg(value.mid(colon + 1));
            // Setting the box runs seNumPointsChange. If the row count then differs from n, rows
            // holding data were kept, and this is reported as an error.
            seNumPoints->setValue(n);
            if (DataGrid1->RowCount() != n)
                return QStringLiteral("The table keeps its %1 rows: those that hold data were not deleted.")
                    .arg(DataGrid1->RowCount());
            return {};
        }
        // Rows are counted from 1 here and from 0 in the grid, hence row - 1 below.
        const int row = head.toInt(&ok);
        if (!ok || row < 1) return QStringLiteral("\"%1\" is not a row of the table.").arg(head);
        // Writing past the last row grows the table first: row 7 in a 5-row table sets the count
        // to 7.
        if (row > DataGrid1->RowCount()) seNumPoints->setValue(row);
        const QStringList fields = value.mid(colon + 1).split(',');
        // Fields past pcColumnCount are ignored. Trimming happens after the empty check, so a
        // field of only spaces writes empty text instead of leaving the cell.
        for (int col = 0; col < fields.size() && col < pcColumnCount; ++col)
            if (!fields[col].isEmpty()) DataGrid1->SetEditText(col, row - 1, fields[col].trimmed());
        return {};
    };
}

bool TfrmPiperGraph::CanClose()
{
    // A hidden or unchanged window closes without asking.
    if (!isVisible() || !m_modified) return true;
    SaveQuestion box(this, QStringLiteral("Do you want to save your data before closing?"));
    const int result = AppPrompts().execDialog(box);
    // The scripted answer comes first. Otherwise the clicked button is read unless the dialog was
    // rejected. The next two checks accept a result code that is itself Yes or No.
    QMessageBox::StandardButton answer = box.scripted;
    if (answer == QMessageBox::NoButton && result != QDialog::Rejected)
        answer = box.standardButton(box.clickedButton());
    if (answer == QMessageBox::NoButton && result == QMessageBox::Yes) answer = QMessageBox::Yes;
    if (answer == QMessageBox::NoButton && result == QMessageBox::No) answer = QMessageBox::No;
    // Closing goes on only when the table was written: a cancelled save
    // dialog or a failed save keeps the window (and the table) open.
    if (answer == QMessageBox::Yes) return guarded(this, [this] { sbSaveFileClick(); }) && !m_modified;
    // No answer, or Cancel, keeps the window open.
    return answer == QMessageBox::No;
}

}  // namespace quillon
