#pragma once
// A box for one typed value: checks its type and bounds as the user types,
// tolerates unfinished numbers ("-", "+", "1e") while typing, and does not
// let the user leave it with one.

#include <QColor>
#include <QComboBox>
#include <functional>

namespace quillon {

enum TDataType { dtCustom, dtString, dtInteger, dtReal, dtBoolean };
enum TDataEntryStyle { desEdit, desDropDown, desDropDownList };

class TVezezDataEntry : public QComboBox {
    Q_OBJECT
public:
    explicit TVezezDataEntry(QWidget* parent = nullptr);

    TDataType DataType() const { return m_dataType; }
    void SetDataType(TDataType type);
    TDataEntryStyle Style() const { return m_style; }
    void SetStyle(TDataEntryStyle style);

    double Min = 0;
    double Max = 0;
    bool CheckMin = false;
    bool CheckMax = false;
    bool ChangeDisabledColor = false;
    QColor DisabledColor = QColor(0xF0, 0xF0, 0xF0);
    QColor EnabledColor = Qt::white;

    // The text; setting it swaps the decimal separator for real boxes.
    QString Output() const;
    void SetOutput(const QString& text);
    void SetText(const QString& text) { SetOutput(text); }
    QString Text() const { return Output(); }

    // The rules applied after every change (public so tests can drive them).
    void TextChanged();
    // The rules applied on leaving; false keeps the focus in the box.
    bool LeaveBox();
    bool IsUnfinished(const QString& text) const;
    // At least wide enough to show a real of full precision in the general
    // format ("-1.23456789012345E-100"), so that none is shown cut.
    void WidenForLongNumbers();

    std::function<void()> OnExceedingBounds;
    std::function<void()> OnExceededBounds;
    std::function<void()> OnChange;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyEnabledColor();
    TDataType m_dataType = dtString;
    TDataEntryStyle m_style = desEdit;
    bool m_inChange = false;
};

// Adds nothing; kept as its own type where windows name it.
class TLumoDataEntry : public TVezezDataEntry {
    Q_OBJECT
public:
    using TVezezDataEntry::TVezezDataEntry;
};

}  // namespace quillon
