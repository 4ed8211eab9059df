/*
 * Builds a captioned group of radio buttons from a list of captions and keeps one selected index,
 * with -1 meaning none. SetItems and SetColumns both rebuild the buttons, and SetItems also clears
 * the selection. Each button's id in the exclusive button group is its item's position, so clicks
 * and SetItemIndex both map ids straight to indices. OnClick is raised only when the index really
 * changes, whether by a click or by program.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "widgets/WrappingButton.h"

namespace quillon {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_columns(std::max(1, columns))
{
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(6, 4, 6, 4);
    m_layout->setVerticalSpacing(2);
    // A click on the button that is already selected raises no OnClick.
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == m_index) return;
        m_index = id;
        if (OnClick) OnClick();
    });
    SetItems(items);
}

void TRadioGroup::SetItems(const QStringList& items)
{
    m_items = items;
    m_index = -1;
    Rebuild();
}

void TRadioGroup::SetColumns(int columns)
{
    m_columns = std::max(1, columns);
    Rebuild();
}

void TRadioGroup::Rebuild()
{
    for (QAbstractButton* b : m_buttons->buttons()) {
        m_buttons->removeButton(b);
        delete b;
    }
    // Rows per column, rounded up; items fill a column top to bottom before the next. Example: 5
    // items in 2 columns give 3 rows, so item 3 goes to row 0, column 1.
    const int rows = (m_items.size() + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new TWrappingRadioButton(m_items[i], this);
        m_buttons->addButton(b, i);
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        // This restores the selection when SetColumns rebuilds; after SetItems the index is -1, so
        // no button is checked.
        if (i == m_index) b->setChecked(true);
    }
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= m_items.size()) return;
    const bool changed = index != m_index;
    m_index = index;
    if (index >= 0)
        m_buttons->button(index)->setChecked(true);
    else if (QAbstractButton* b = m_buttons->checkedButton()) {
        m_buttons->setExclusive(false);
        b->setChecked(false);
        m_buttons->setExclusive(true);
    }
    if (changed && OnClick) OnClick();
}

QAbstractButton* TRadioGroup::ItemButton(int index) const
{
    return m_buttons->button(index);
}

int TRadioGroup::IndexFromText(const QString& text) const
{
    // A caption match wins over reading the text as a number: for an item captioned "2" at index
    // 0, the text "2" gives 0.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].compare(text.trimmed(), Qt::CaseInsensitive) == 0) return i;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 && n < m_items.size() ? n : -1;
}

}  // namespace quillon
