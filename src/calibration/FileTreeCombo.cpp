/*
 * Wraps a QComboBox around a QTreeView over a two-level QStandardItemModel: top-level rows are
 * groups, and their children are files that carry the full path under PathRole. m_selected is the
 * file node the closed box stands for. Select points the combo's root index at that node's parent
 * so the box can show a child row's text, then resets the root so the popup and Find see the whole
 * tree. A file chosen by closing the popup, or by PickByName, is reported through OnPick;
 * SelectByName and Clear report nothing.
 */
#include "calibration/FileTreeCombo.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

namespace quillon {

namespace {
// The path is kept in its own role so the node displays only the bare file name.
constexpr int PathRole = Qt::UserRole + 1;
}

TFileTreeCombo::TFileTreeCombo(QWidget* parent) : QComboBox(parent)
{
    m_model = new QStandardItemModel(this);
    m_tree = new QTreeView(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setItemsExpandable(true);
    setModel(m_model);
    setView(m_tree);
    setMinimumWidth(200);
    setMaxVisibleItems(16);  // about 270 pixels of drop-down
}

void TFileTreeCombo::Clear()
{
    // m_selected is dropped and the root index reset before m_model->clear() deletes every item,
    // so neither is left pointing into deleted rows.
    m_selected = nullptr;
    setRootModelIndex(QModelIndex());
    m_model->clear();
}

QStandardItem* TFileTreeCombo::AddGroup(const QString& group)
{
    auto* item = new QStandardItem(group);
    item->setEditable(false);
    m_model->appendRow(item);
    return item;
}

QStandardItem* TFileTreeCombo::AddFile(QStandardItem* group, const QString& name, const QString& path)
{
    auto* item = new QStandardItem(name);
    item->setEditable(false);
    item->setData(path, PathRole);
    group->appendRow(item);
    return item;
}

QString TFileTreeCombo::SelectedPath() const
{
    return m_selected ? m_selected->data(PathRole).toString() : QString();
}
QString TFileTreeCombo::SelectedText() const
{
    return m_selected ? m_selected->text() : QString();
}
QString TFileTreeCombo::SelectedGroup() const
{
    // Find returns only child rows, so a selected node always has a parent group; with nothing
    // selected all three getters return an empty string.
    return m_selected && m_selected->parent() ? m_selected->parent()->text() : QString();
}

QStandardItem* TFileTreeCombo::Find(const QString& name, const QString& group) const
{
    // Linear scan in tree order. With an empty group the first match wins, so a name found in two
    // groups gives the earlier group's node.
    for (int g = 0; g < m_model->rowCount(); ++g) {
        QStandardItem* parent = m_model->item(g);
        if (!group.isEmpty() && parent->text() != group) continue;
        for (int f = 0; f < parent->rowCount(); ++f)
            if (parent->child(f)->text().compare(name, Qt::CaseInsensitive) == 0) return parent->child(f);
    }
    return nullptr;
}

void TFileTreeCombo::Select(QStandardItem* item)
{
    m_selected = item;
    // The combo box shows the node's text: point it at the node's level.
    const QSignalBlocker block(this);
    // setCurrentIndex takes a row under the current root. For a file at row 2 of a group, the root
    // becomes that group, current index 2 shows the file's text, and the root then goes back to
    // the invisible top.
    setRootModelIndex(item->parent() ? item->parent()->index() : QModelIndex());
    setCurrentIndex(item->row());
    setRootModelIndex(QModelIndex());
}

bool TFileTreeCombo::SelectByName(const QString& name, const QString& group)
{
    QStandardItem* item = Find(name, group);
    if (!item) return false;
    Select(item);
    return true;
}

bool TFileTreeCombo::PickByName(const QString& name, const QString& group)
{
    QStandardItem* item = Find(name, group);
    if (!item) return false;
    Select(item);
    // Find only returns file nodes, so the group reported here is the node's parent text.
    if (OnPick) OnPick(item->data(PathRole).toString(), item->parent() ? item->parent()->text() : QString());
    return true;
}

QStringList TFileTreeCombo::NodeTexts() const
{
    QStringList texts;
    for (int g = 0; g < m_model->rowCount(); ++g) {
        QStandardItem* parent = m_model->item(g);
        for (int f = 0; f < parent->rowCount(); ++f) texts << parent->text() + "/" + parent->child(f)->text();
    }
    return texts;
}

int TFileTreeCombo::NeededWidth() const
{
    const QFontMetrics fm(font());
    const int indent = m_tree->indentation();
    int width = 0;
    for (int g = 0; g < m_model->rowCount(); ++g) {
        QStandardItem* parent = m_model->item(g);
        // Example: indentation 20 and a group text 100 px wide give 136; a file text 100 px wide
        // gives 156.
        width = std::max(width, fm.horizontalAdvance(parent->text()) + indent + 16);
        for (int f = 0; f < parent->rowCount(); ++f)
            width = std::max(width, fm.horizontalAdvance(parent->child(f)->text()) + 2 * indent + 16);
    }
    return width;
}

void TFileTreeCombo::showPopup()
{
    // Undoes any root left by Select so every group shows expanded, with the current file
    // highlighted.
    setRootModelIndex(QModelIndex());
    m_tree->expandAll();
    if (m_selected) m_tree->setCurrentIndex(m_selected->index());
    QComboBox::showPopup();
}

void TFileTreeCombo::hidePopup()
{
    // The node the user highlighted is taken from the tree before the base class closes the popup.
    const QModelIndex index = m_tree->currentIndex();
    QComboBox::hidePopup();
    QStandardItem* item = m_model->itemFromIndex(index);
    if (!item || !item->parent()) {
        // A group node: keep showing the file picked before.
        if (m_selected) Select(m_selected);
        return;
    }
    // Computed before Select overwrites m_selected: re-choosing the same file re-selects it but
    // reports nothing.
    const bool changed = item != m_selected;
    Select(item);
    if (changed && OnPick) OnPick(item->data(PathRole).toString(), item->parent()->text());
}

}  // namespace quillon
