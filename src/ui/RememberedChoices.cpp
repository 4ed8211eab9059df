/*
 * Keeps a window's choice controls in settings and puts them back, each under the key plus
 * "/choices/" plus the control's object name. ForEachChoice walks the window's named children and
 * tags each as combo, check, spin or radio; KeepChoices writes each value and RestoreChoices reads
 * it back. Both do nothing when settings are off or the key is empty.
 */
#include "ui/RememberedChoices.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QWidget>

#include "ui/Settings.h"

namespace quillon {

namespace {

// Only widgets the window itself named; Qt's inner parts start with "qt_".
bool Kept(const QWidget* w)
{
    const QString name = w->objectName();
    // An unnamed widget has no name to key its setting by, so it is skipped.
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

template <typename Visit>
void ForEachChoice(const QWidget& window, Visit visit)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!Kept(w)) continue;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Only non-editable combos are kept, stored by item text rather than index.
            if (!combo->isEditable()) visit(w, "combo");
        } else if (qobject_cast<QCheckBox*>(w)) {
            visit(w, "check");
        } else if (qobject_cast<QSpinBox*>(w) || qobject_cast<QDoubleSpinBox*>(w)) {
            visit(w, "spin");
        } else if (w->property("ItemIndex").isValid()) {
            visit(w, "radio");
        }
    }
}

}  // namespace

void KeepChoices(const QWidget& window, const QString& key)
{
    if (!SettingsEnabled() || key.isEmpty()) return;
    ForEachChoice(window, [&](QWidget* w, const char* kind) {
        const QString at = key + QStringLiteral("/choices/") + w->objectName();
        const QByteArray k(kind);
        if (k == "combo")
            WriteSetting(at, static_cast<QComboBox*>(w)->currentText());
        else if (k == "check")
            WriteSetting(at, static_cast<QCheckBox*>(w)->isChecked());
        else if (auto* spin = qobject_cast<QSpinBox*>(w))
            WriteSetting(at, spin->value());
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(w))
            WriteSetting(at, real->value());
        else
            WriteSetting(at, w->property("ItemIndex"));
    });
}

void RestoreChoices(QWidget& window, const QString& key)
{
    if (!SettingsEnabled() || key.isEmpty()) return;
    ForEachChoice(window, [&](QWidget* w, const char* kind) {
        const QVariant kept = ReadSetting(key + QStringLiteral("/choices/") + w->objectName());
        // A control with no saved value keeps whatever it shows.
        if (!kept.isValid()) return;
        const QByteArray k(kind);
        if (k == "combo") {
            auto* combo = static_cast<QComboBox*>(w);
            // Found by text, so a reordered list still finds the item; a text no longer listed
            // gives -1 and leaves the combo unchanged.
            const int index = combo->findText(kept.toString());
            if (index >= 0 && index != combo->currentIndex()) combo->setCurrentIndex(index);
        } else if (k == "check") {
            auto* check = static_cast<QCheckBox*>(w);
            if (check->isChecked() != kept.toBool()) check->setChecked(kept.toBool());
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            spin->setValue(kept.toInt());
        } else if (auto* real = qobject_cast<QDoubleSpinBox*>(w)) {
            real->setValue(kept.toDouble());
        } else if (w->property("ItemIndex") != kept) {
            w->setProperty("ItemIndex", kept);
        }
    });
}

}  // namespace quillon
