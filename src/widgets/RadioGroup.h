#pragma once
// A captioned group of radio buttons with one selected item index, laid out
// in columns.

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;

namespace quillon {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    // Kept between runs with the window's other choices.
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
public:
    explicit TRadioGroup(const QString& caption, const QStringList& items = {}, int columns = 1,
                         QWidget* parent = nullptr);
    void SetItems(const QStringList& items);
    QStringList Items() const { return m_items; }
    int Count() const { return m_items.size(); }
    int ItemIndex() const { return m_index; }
    // Selects by program; raises OnClick like a user's choice.
    void SetItemIndex(int index);
    QString ItemText() const { return m_index >= 0 ? m_items.value(m_index) : QString(); }
    void SetColumns(int columns);
    // Finds an item by caption (case-insensitive) or index text; -1 if none.
    int IndexFromText(const QString& text) const;
    // The button of an item (0-based), e.g. to disable one choice.
    QAbstractButton* ItemButton(int index) const;

    std::function<void()> OnClick;

private:
    void Rebuild();
    QStringList m_items;
    int m_columns;
    int m_index = -1;
    QButtonGroup* m_buttons;
    QGridLayout* m_layout;
};

}  // namespace quillon
