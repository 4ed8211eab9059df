/*
 * Draws radio buttons and check boxes whose captions wrap: the style paints only the indicator,
 * and the caption is drawn word-wrapped in the rest of the button's rect. Both classes share the
 * same sizing and painting helpers, told apart by a Kind that names the style's measures and
 * control element. The size hint asks for one line, the minimum size for the longest word, and
 * heightForWidth gives the wrapped height. A fixed-height, height-for-width size policy lets
 * layouts use this, and each resize also raises the minimum height to that height.
 */
#include "widgets/WrappingButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>
#include <algorithm>
#include <type_traits>

namespace quillon {

namespace {

// What differs between the two kinds: the style's measures and element.
struct Kind {
    QStyle::PixelMetric indicatorWidth, indicatorHeight, spacing;
    QStyle::ControlElement element;
};
constexpr Kind kRadio{QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_ExclusiveIndicatorHeight,
                      QStyle::PM_RadioButtonLabelSpacing, QStyle::CE_RadioButton};
constexpr Kind kCheck{QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight, QStyle::PM_CheckBoxLabelSpacing,
                      QStyle::CE_CheckBox};

// The same flags both measure and draw the caption, so the measured height matches what is
// painted; TextShowMnemonic shows an ampersand shortcut as an underline.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

// The room of the indicator and the gap before the caption.
int IndicatorRoom(const QAbstractButton& b, const Kind& kind)
{
    // Two extra pixels pad the gap: a 13-pixel indicator with 4-pixel spacing gives 19.
    return b.style()->pixelMetric(kind.indicatorWidth, nullptr, &b) +
           b.style()->pixelMetric(kind.spacing, nullptr, &b) + 2;
}

int IndicatorHeight(const QAbstractButton& b, const Kind& kind)
{
    return b.style()->pixelMetric(kind.indicatorHeight, nullptr, &b);
}

QSize OneLineSize(const QAbstractButton& b, const Kind& kind)
{
    const QFontMetrics fm = b.fontMetrics();
    return {IndicatorRoom(b, kind) + fm.horizontalAdvance(b.text()) + 2,
            std::max(IndicatorHeight(b, kind), fm.height()) + 2};
}

// As narrow as the caption's longest word allows.
QSize NarrowestSize(const QAbstractButton& b, const Kind& kind)
{
    const QFontMetrics fm = b.fontMetrics();
    int widest = 0;
    // Only spaces split words, so a caption without spaces is never narrower than its whole text.
    for (const QString& word : b.text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return {IndicatorRoom(b, kind) + widest + 2, OneLineSize(b, kind).height()};
}

int HeightAt(const QAbstractButton& b, const Kind& kind, int width)
{
    // At least 1 pixel is left for the text, and the very tall rect keeps the measured height from
    // being limited while the text wraps.
    const int textWidth = std::max(1, width - IndicatorRoom(b, kind) - 2);
    const QRect text = b.fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), kTextFlags, b.text());
    // A one-line caption shorter than the indicator still gets the indicator's height.
    return std::max(IndicatorHeight(b, kind), text.height()) + 2;
}

// The indicator as the style draws it, then the caption wrapped beside it.
template <class Button>
void Paint(Button& b, const Kind& kind)
{
    QStylePainter painter(&b);
    QStyleOptionButton option;
    option.initFrom(&b);
    option.state |= b.isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    option.state |= b.isChecked() ? QStyle::State_On : QStyle::State_Off;
    // Only check boxes have a partly checked state; if constexpr keeps this call out of the radio
    // button's code, which has no checkState.
    if constexpr (std::is_same_v<Button, TWrappingCheckBox>)
        if (b.checkState() == Qt::PartiallyChecked) option.state |= QStyle::State_NoChange;
    // The indicator is drawn from a copy without text, so the style draws no caption that the
    // wrapped one would overlap.
    QStyleOptionButton indicator = option;
    indicator.text.clear();
    painter.drawControl(kind.element, indicator);
    const QRect text = b.rect().adjusted(IndicatorRoom(b, kind), 0, 0, 0);
    // Passing the enabled state lets the style grey the caption of a disabled button.
    b.style()->drawItemText(&painter, text, kTextFlags, b.palette(), b.isEnabled(), b.text(), QPalette::WindowText);
}

// Layouts that do not ask a widget its height for a width (tab pages, scroll
// areas) still give the wrapped caption its lines: the button asks for them.
void KeepLinesShown(QAbstractButton& b, int height)
{
    // Comparing first avoids setting the same minimum again on every resize.
    if (b.minimumHeight() != height) b.setMinimumHeight(height);
}

QSizePolicy WrappingPolicy()
{
    // The height is fixed to what heightForWidth gives for the width, while the width may grow or
    // shrink from the hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    return policy;
}

}  // namespace

TWrappingRadioButton::TWrappingRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    setSizePolicy(WrappingPolicy());
}
QSize TWrappingRadioButton::sizeHint() const
{
    return OneLineSize(*this, kRadio);
}
QSize TWrappingRadioButton::minimumSizeHint() const
{
    return NarrowestSize(*this, kRadio);
}
int TWrappingRadioButton::heightForWidth(int width) const
{
    return HeightAt(*this, kRadio, width);
}
void TWrappingRadioButton::paintEvent(QPaintEvent*)
{
    Paint(*this, kRadio);
}
void TWrappingRadioButton::resizeEvent(QResizeEvent* event)
{
    QRadioButton::resizeEvent(event);
    // The height is measured at the width just given, so a button made narrower grows taller to
    // keep every line of its caption.
    KeepLinesShown(*this, heightForWidth(width()));
}

TWrappingCheckBox::TWrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setSizePolicy(WrappingPolicy());
}
QSize TWrappingCheckBox::sizeHint() const
{
    return OneLineSize(*this, kCheck);
}
QSize TWrappingCheckBox::minimumSizeHint() const
{
    return NarrowestSize(*this, kCheck);
}
int TWrappingCheckBox::heightForWidth(int width) const
{
    return HeightAt(*this, kCheck, width);
}
void TWrappingCheckBox::paintEvent(QPaintEvent*)
{
    Paint(*this, kCheck);
}
void TWrappingCheckBox::resizeEvent(QResizeEvent* event)
{
    QCheckBox::resizeEvent(event);
    KeepLinesShown(*this, heightForWidth(width()));
}

}  // namespace quillon
