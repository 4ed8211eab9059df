/*
 * Builds the modal precision question: a radio group over kBudgetPrecisionItems plus a Close
 * button, whose selected index Choice turns into a TBudgetPrecisionChoice. BudgetPrecisionPrompt
 * wraps the shared dialog and an information message into the callbacks the budget readers call.
 * applyScriptedAnswer lets a script pick an answer by its text.
 */
#include "cellbudgets/BudgetPrecisionDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/AppWindows.h"
#include "widgets/RadioGroup.h"

namespace quillon {

TfrmBudgetPrecisionQuery::TfrmBudgetPrecisionQuery(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBudgetPrecisionQuery"));
    setWindowTitle(QString::fromUtf8(kBudgetPrecisionCaption.data(), kBudgetPrecisionCaption.size()));
    QStringList items;
    // Choice casts the selected index straight to the enum, so these items must stay in the enum's
    // order.
    for (std::string_view item : kBudgetPrecisionItems) items << QString::fromUtf8(item.data(), item.size());
    auto* layout = new QVBoxLayout(this);
    rgBudgetPrecision = new TRadioGroup(
        QString::fromUtf8(kBudgetPrecisionQuestion.data(), kBudgetPrecisionQuestion.size()), items, 1, this);
    rgBudgetPrecision->SetItemIndex(static_cast<int>(TBudgetPrecisionChoice::DontKnow));
    layout->addWidget(rgBudgetPrecision);
    auto* row = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

TBudgetPrecisionChoice TfrmBudgetPrecisionQuery::Choice() const
{
    const int index = rgBudgetPrecision->ItemIndex();
    return index < 0 ? TBudgetPrecisionChoice::DontKnow : static_cast<TBudgetPrecisionChoice>(index);
}

bool TfrmBudgetPrecisionQuery::applyScriptedAnswer(const QString& answer)
{
    const int index = rgBudgetPrecision->IndexFromText(answer);
    // An unrecognized answer leaves the selection as it was and reports failure.
    if (index < 0) return false;
    rgBudgetPrecision->SetItemIndex(index);
    return true;
}

TBudgetPrecisionPrompt BudgetPrecisionPrompt(QWidget* parent)
{
    TBudgetPrecisionPrompt prompt;
    prompt.ask = [] {
        auto* dialog = qobject_cast<TfrmBudgetPrecisionQuery*>(frmBudgetPrecisionQuery);
        if (!dialog) return TBudgetPrecisionChoice::DontKnow;
        // The selection is reset before each showing so the previous file's answer is not offered
        // again.
        dialog->rgBudgetPrecision->SetItemIndex(static_cast<int>(TBudgetPrecisionChoice::DontKnow));
        AppPrompts().execDialog(*dialog);
        return dialog->Choice();
    };
    prompt.inform = [parent](const std::string& text) {
        AppPrompts().message(parent, MessageKind::Information, QString::fromStdString(text));
    };
    return prompt;
}

}  // namespace quillon
