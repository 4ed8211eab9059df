/*
 * Wraps QListWidget items that carry check boxes, and reports only user ticks through
 * OnClickCheck. Every change made by the program sets m_settingByProgram around the call, so the
 * itemChanged handler ignores that change.
 */
#include "widgets/CheckListBox.h"

namespace quillon {

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged fires for any change to item data, so changes made while the flag is set are
        // dropped, and so is every change while OnClickCheck is empty.
        if (m_settingByProgram || !OnClickCheck) return;
        OnClickCheck(row(item));
    });
}

int TCheckListBox::AddItem(const QString& text, bool checked)
{
    // The flag covers creation as well, because setting the check state of an item already in the
    // list emits itemChanged.
    m_settingByProgram = true;
    auto* it = new QListWidgetItem(text, this);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_settingByProgram = false;
    return count() - 1;
}

QString TCheckListBox::Items(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

int TCheckListBox::IndexOf(const QString& text, Qt::CaseSensitivity cs) const
{
    // The comparison ignores case unless told otherwise; with duplicate texts the first index
    // wins, and -1 means none.
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().compare(text, cs) == 0) return i;
    return -1;
}

bool TCheckListBox::Checked(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* it = item(index)) {
        m_settingByProgram = true;
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        m_settingByProgram = false;
    }
}

void TCheckListBox::SetAllChecked(bool checked)
{
    for (int i = 0; i < count(); ++i) SetChecked(i, checked);
}

}  // namespace quillon
