/*
 * Asks whether to read a discretization file and which one, with a Yes/No radio group, a path edit
 * with Browse, and OK/Cancel. UpdateControls runs on every text change, on each finished edit and
 * on each radio click, and keeps the path controls, the path colour and OK in step with the
 * choice. OK is enabled only for Yes with a path naming an existing file. Scripted runs go through
 * applyScriptedAnswer, which returns whether OK is then enabled.
 */
#include "budgets/SelectDiscretizationDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/RadioGroup.h"

namespace quillon {

TfrmSelectDiscretization::TfrmSelectDiscretization(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectDiscretization"));
    setWindowTitle(QStringLiteral("Select Discretization File"));
    auto* layout = new QVBoxLayout(this);
    for (const char* text :
         {"If this model is a AQUILEX-2000 or AQUILEX-2005 model, Quillon can calculate the cumulative volumes for "
          "each time step by multiplying by the time step lengths.  ",
          "All stress periods and time steps must be included for this to work.",
          "To do this, you must select the discretization file."}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    rgChoose = new TRadioGroup(QStringLiteral("Read Discretization file?"), {"Yes", "No"}, 2, this);
    // Yes is the default, so OK stays disabled until an existing file is named.
    rgChoose->SetItemIndex(0);
    layout->addWidget(rgChoose);

    auto* frame = new QHBoxLayout;
    frame->addWidget(new QLabel(QStringLiteral("Discretization file"), this));
    edFileName = new QLineEdit(this);
    btnBrowse = new QPushButton(QStringLiteral("Browse"), this);
    frame->addWidget(edFileName, 1);
    frame->addWidget(btnBrowse);
    layout->addLayout(frame);

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(edFileName, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(edFileName, &QLineEdit::editingFinished, this, [this] { UpdateControls(); });
    rgChoose->OnClick = [this] { UpdateControls(); };
    resize(460, 240);
    // Sets the starting state for Yes with an empty path: the path shows red and OK is disabled.
    UpdateControls();
}

QString TfrmSelectDiscretization::FileName() const
{
    // Trimmed, so spaces around a typed path do not make an existing file look missing.
    return edFileName->text().trimmed();
}

bool TfrmSelectDiscretization::ReadDiscretization() const
{
    return rgChoose->ItemIndex() == 0;
}

void TfrmSelectDiscretization::UpdateControls()
{
    const bool yes = ReadDiscretization();
    const bool exists = QFileInfo(FileName()).isFile();
    edFileName->setEnabled(yes);
    btnBrowse->setEnabled(yes);
    QPalette p = edFileName->palette();
    // For No the edit takes the button colour; for Yes it keeps the normal base colour when the
    // file exists and turns red otherwise.
    p.setColor(QPalette::Base, !yes     ? palette().color(QPalette::Button)
                               : exists ? palette().color(QPalette::Base)
                                        : QColor(Qt::red));
    edFileName->setPalette(p);
    btnOK->setEnabled(yes && exists);
}

void TfrmSelectDiscretization::BrowseClick()
{
    // The working directory is restored afterwards, so whatever the open-file prompt does to it is
    // undone.
    const QString current = QDir::currentPath();
    const FileChoice choice =
        AppPrompts().openFile(this, QStringLiteral("Discretization file"),
                              QStringLiteral("Discretization Files (*.dis)|*.dis|All Files (*.*)|*.*"), 1,
                              QFileInfo(FileName()).isFile() ? FileName() : QString());
    QDir::setCurrent(current);
    // An empty choice, or one naming no file, leaves the edit as it was.
    if (!choice.fileName.isEmpty() && QFileInfo(choice.fileName).isFile()) edFileName->setText(choice.fileName);
}

bool TfrmSelectDiscretization::applyScriptedAnswer(const QString& answer)
{
    // Compared after trimming and without case, so "no" and " NO " both select No.
    if (answer.trimmed().compare(QStringLiteral("No"), Qt::CaseInsensitive) == 0) {
        rgChoose->SetItemIndex(1);
        return false;  // only OK acts, and OK needs "Yes"
    }
    rgChoose->SetItemIndex(0);
    // Any other answer is taken as the path; setText emits textChanged when the text differs,
    // which reruns UpdateControls before OK's state is read.
    edFileName->setText(answer.trimmed());
    return btnOK->isEnabled();
}

}  // namespace quillon
