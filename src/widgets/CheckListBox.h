#pragma once
// A list of texts, each with a check box.

#include <QListWidget>
#include <functional>

namespace quillon {

class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);
    int Count() const { return count(); }
    void Clear() { clear(); }
    int AddItem(const QString& text, bool checked = false);
    QString Items(int index) const;
    int IndexOf(const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    bool Checked(int index) const;
    // Set by program: no OnClickCheck.
    void SetChecked(int index, bool checked);
    void SetAllChecked(bool checked);

    // A user ticked or cleared an entry.
    std::function<void(int index)> OnClickCheck;

private:
    bool m_settingByProgram = false;
};

}  // namespace quillon
