#pragma once
// The file box of the calibration toolbar: a combo box whose drop-down shows
// the run's files as a tree, one top-level node per group. Picking a file
// node reports it; group nodes name no file and are not picked.

#include <QComboBox>
#include <QString>
#include <functional>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace quillon {

class TFileTreeCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TFileTreeCombo(QWidget* parent = nullptr);

    void Clear();
    // Adds a group node, then file nodes under it (text: the file name; the
    // full path is kept with the node).
    QStandardItem* AddGroup(const QString& group);
    QStandardItem* AddFile(QStandardItem* group, const QString& name, const QString& path);

    // The selected file node: its full path, text and parent group ("" when none).
    QString SelectedPath() const;
    QString SelectedText() const;
    QString SelectedGroup() const;
    // Selects the first file node whose text equals `name` (case ignored),
    // or, with a group, the one under that group. No pick is reported.
    bool SelectByName(const QString& name, const QString& group = QString());
    // Selects a node as a user's pick would, reporting it.
    bool PickByName(const QString& name, const QString& group = QString());
    // Every file node as "group/name", in tree order (tests and batch).
    QStringList NodeTexts() const;
    // Width that shows every node: text + (level + 1) x indent + 16.
    int NeededWidth() const;

    // A file node was picked: its path and its group.
    std::function<void(const QString& path, const QString& group)> OnPick;

    void showPopup() override;
    void hidePopup() override;

private:
    QStandardItem* Find(const QString& name, const QString& group) const;
    void Select(QStandardItem* item);
    QStandardItemModel* m_model;
    QTreeView* m_tree;
    QStandardItem* m_selected = nullptr;
};

}  // namespace quillon
