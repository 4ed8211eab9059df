/*
 * Implements a combo box used as a typed entry box. After every text change, TextChanged replaces
 * a readable number beyond an enabled bound with that bound, beeps, raises the bounds callbacks
 * and then OnChange. Text that only starts a number ("-", "+", or "1e" for reals) is left alone
 * while typing. On losing focus, LeaveBox turns empty numeric text into "0" or pulls the focus
 * back for unfinished text. The style decides whether the box is editable, and with
 * ChangeDisabledColor set the base colour follows the enabled state.
 */
#include "widgets/VezezDataEntry.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/NumberText.h"
#include "ui/Prompts.h"

namespace quillon {

TVezezDataEntry::TVezezDataEntry(QWidget* parent) : QComboBox(parent)
{
    SetStyle(desEdit);
    connect(this, &QComboBox::editTextChanged, this, [this] { TextChanged(); });
    // A drop-down list has no line edit and so raises no editTextChanged; its selection changes
    // reach TextChanged here instead.
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        if (!isEditable()) TextChanged();
    });
}

void TVezezDataEntry::SetDataType(TDataType type)
{
    m_dataType = type;
}

void TVezezDataEntry::SetStyle(TDataEntryStyle style)
{
    m_style = style;
    setEditable(style != desDropDownList);
    // A plain edit box shows no drop-down button; its colour is the
    // palette's, which ChangeDisabledColor sets.
    setStyleSheet(style == desEdit ? QStringLiteral("QComboBox { padding-right: 2px; border: 1px solid palette(mid); "
                                                    "border-radius: 2px; background: palette(base); }"
                                                    "QComboBox::drop-down { width: 0px; border: none; }"
                                                    "QComboBox::down-arrow { image: none; }")
                                   : QString());
}

QString TVezezDataEntry::Output() const
{
    return isEditable() ? lineEdit()->text() : currentText();
}

void TVezezDataEntry::SetOutput(const QString& text)
{
    QString t = text;
    // Real text is given the local decimal separator: where it is a point, "1,5" becomes "1.5".
    if (m_dataType == dtReal) {
        if (DecimalSeparator() == '.')
            t.replace(',', '.');
        else
            t.replace('.', ',');
    }
    // Equal text is skipped, so TextChanged and OnChange are not raised again.
    if (t == Output()) return;
    if (isEditable())
        lineEdit()->setText(t);
    else
        setCurrentText(t);
}

bool TVezezDataEntry::IsUnfinished(const QString& text) const
{
    if (m_dataType != dtInteger && m_dataType != dtReal) return false;
    if (text.endsWith('-') || text.endsWith('+')) return true;
    return m_dataType == dtReal && (text.endsWith('e') || text.endsWith('E'));
}

void TVezezDataEntry::TextChanged()
{
    // Writing a bound into the box below raises a change signal again; this flag makes that nested
    // call return before running the rules or OnChange a second time.
    if (m_inChange) return;
    m_inChange = true;
    const QString text = Output();
    if ((m_dataType == dtInteger || m_dataType == dtReal) && !IsUnfinished(text) && !text.isEmpty()) {
        double value;
        bool readable = false;
        // Text that InternationalStrToFloat cannot read stays as typed, and no bound is applied to
        // it.
        try {
            value = InternationalStrToFloat(text.toStdString());
            readable = true;
        } catch (const std::exception&) {
        }
        auto replace = [&](double bound) {
            if (OnExceedingBounds) OnExceedingBounds();
            // Integer boxes show the bound rounded to the nearest whole number, so a Max of 9.6
            // shows "10".
            const QString t = m_dataType == dtInteger ? QString::number(std::llround(bound))
                                                      : QString::fromStdString(FloatToStrG15(bound));
            if (isEditable()) {
                lineEdit()->setText(t);
                // The cursor goes to the end so that typing carries on after the replaced text.
                lineEdit()->setCursorPosition(t.size());
            } else {
                setCurrentText(t);
            }
            AppPrompts().beep();
            if (OnExceededBounds) OnExceededBounds();
        };
        // Max is checked first, so a value above Max gets Max even when Min is larger.
        if (readable && CheckMax && value > Max)
            replace(Max);
        else if (readable && CheckMin && value < Min)
            replace(Min);
    }
    m_inChange = false;
    if (OnChange) OnChange();
}

bool TVezezDataEntry::LeaveBox()
{
    const QString text = Output();
    if ((m_dataType == dtInteger || m_dataType == dtReal) && text.trimmed().isEmpty()) {
        SetOutput(QStringLiteral("0"));
        return true;
    }
    if (IsUnfinished(text)) {
        AppPrompts().beep();
        if (isEditable()) lineEdit()->setCursorPosition(text.size());
        return false;
    }
    return true;
}

void TVezezDataEntry::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The focus is set back on a later pass of the event loop, after the focus change under way
    // has finished.
    if (!LeaveBox()) QTimer::singleShot(0, this, [this] { setFocus(); });
}

void TVezezDataEntry::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) ApplyEnabledColor();
}

void TVezezDataEntry::ApplyEnabledColor()
{
    if (!ChangeDisabledColor) return;
    QPalette p = palette();
    p.setColor(QPalette::Base, isEnabled() ? EnabledColor : DisabledColor);
    setPalette(p);
    if (isEditable()) lineEdit()->setPalette(p);
}

void TVezezDataEntry::WidenForLongNumbers()
{
    // The text, the frame and the drop-down button's room.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("-0.00000000000000E-000"));
    // 16 pixels allow for the frame, and the scroll-bar extent is used as the drop-down button's
    // width; a larger minimum that is already set is kept.
    setMinimumWidth(std::max(minimumWidth(), text + 16 + style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

}  // namespace quillon
