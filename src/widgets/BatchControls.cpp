/*
 * Builds closures that apply a batch VALUE text to one widget. Each one first refuses a disabled
 * control through BatchDisabledProblem, then parses the text and sets the widget through the calls
 * a user action would cause. On success it runs the optional changed callback and returns an empty
 * string; on failure it returns an error text and changed does not run (BatchGridRow returns a
 * refusal only after running changed). SetEnabledBecause stores disable reasons as a dynamic
 * widget property, and WhyDisabled looks them up along the parent chain.
 */
#include "widgets/BatchControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVariant>

#include "widgets/CheckListBox.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

void Run(const BatchChanged& changed)
{
    // The default BatchChanged is an empty std::function, so it is tested before the call.
    if (changed) changed();
}

// An index from text that is a whole number within [0, count).
int IndexFromNumber(const QString& text, int count)
{
    // Example: " 3 " with count 4 gives 3, while "4", "-1" and "x" give -1.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 && n < count ? n : -1;
}

QString NotInList(const QString& value)
{
    return QStringLiteral("\"%1\" is not in the list.").arg(value);
}
QString NotBool(const QString& value)
{
    return QStringLiteral("\"%1\" is neither true nor false.").arg(value);
}
QString NotNumber(const QString& value)
{
    return QStringLiteral("\"%1\" is not a number.").arg(value);
}

// This is the dynamic property name that SetEnabledBecause writes and WhyDisabled reads.
const char* const kWhyDisabled = "whyDisabled";

QString WhyDisabled(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QString reason = w->property(kWhyDisabled).toString();
        // A reason counts only on a widget that is itself disabled. A parent disabled without a
        // reason is passed over, and when no widget in the chain qualifies, the search ends in the
        // general text below.
        if (!reason.isEmpty() && !w->isEnabled()) return reason;
    }
    return QStringLiteral("it does not apply to the file read or to the choices made before");
}

}  // namespace

void SetEnabledBecause(QWidget* control, bool enabled, const QString& whyNot)
{
    // Enabling clears the stored reason, so a later plain setEnabled(false) cannot report an old
    // reason.
    control->setProperty(kWhyDisabled, enabled ? QString() : whyNot);
    control->setEnabled(enabled);
}

QString BatchDisabledProblem(const QWidget* control)
{
    // In Qt, isEnabled is false also when any ancestor is disabled, so a control inside a disabled
    // group is refused.
    if (control->isEnabled()) return {};
    return QStringLiteral("it is disabled: %1.").arg(WhyDisabled(control));
}

bool ParseBatchBool(const QString& text, bool& value)
{
    // Surrounding spaces and case are ignored, so " YES " gives true. On failure `value` is left
    // untouched.
    const QString t = text.trimmed().toLower();
    if (t == "true" || t == "yes" || t == "1" || t == "on")
        value = true;
    else if (t == "false" || t == "no" || t == "0" || t == "off")
        value = false;
    else
        return false;
    return true;
}

BatchSetter BatchRadio(TRadioGroup* group, BatchChanged changed)
{
    return [group, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(group); !problem.isEmpty()) return problem;
        const int index = group->IndexFromText(value);
        if (index < 0) return QStringLiteral("\"%1\" is not an item of \"%2\".").arg(value, group->title());
        // The group itself was checked above; a single disabled item is reported with both the
        // item caption and the group title.
        if (QString problem = BatchDisabledProblem(group->ItemButton(index)); !problem.isEmpty())
            return QStringLiteral("the item \"%1\" of \"%2\": %3").arg(group->Items()[index], group->title(), problem);
        group->SetItemIndex(index);
        Run(changed);
        return {};
    };
}

BatchSetter BatchCombo(QComboBox* box, BatchChanged changed)
{
    return [box, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(box); !problem.isEmpty()) return problem;
        // Text is tried before the index, so when a combo holds an item "2", the value "2" picks
        // that item rather than index 2. MatchFixedString compares without case.
        int index = box->findText(value.trimmed(), Qt::MatchFixedString);
        if (index < 0) index = IndexFromNumber(value, box->count());
        if (index < 0) return NotInList(value);
        box->setCurrentIndex(index);
        Run(changed);
        return {};
    };
}

BatchSetter BatchCheck(QAbstractButton* button, BatchChanged changed)
{
    return [button, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(button); !problem.isEmpty()) return problem;
        bool on;
        if (!ParseBatchBool(value, on)) return NotBool(value);
        button->setChecked(on);
        // setChecked emits toggled but not clicked; emitting clicked lets handlers that are
        // connected to clicks run as they would after a user click.
        emit button->clicked(on);
        Run(changed);
        return {};
    };
}

BatchSetter BatchCheckList(TCheckListBox* list, BatchChanged changed)
{
    return [list, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(list); !problem.isEmpty()) return problem;
        // The last colon separates the flag, so an item caption that contains colons still works:
        // "a:b:true" names the item "a:b".
        const int colon = value.lastIndexOf(':');
        bool on;
        if (colon < 0 || !ParseBatchBool(value.mid(colon + 1), on))
            return QStringLiteral("Use ITEM:true or ITEM:false, not \"%1\".").arg(value);
        const QString item = value.left(colon).trimmed();
        // "all" is the keyword only when no entry is named "all"; otherwise that entry alone is
        // set.
        if (item.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 && list->IndexOf(item) < 0) {
            list->SetAllChecked(on);
        } else {
            int index = list->IndexOf(item);
            if (index < 0) index = IndexFromNumber(item, list->Count());
            if (index < 0) return NotInList(item);
            list->SetChecked(index, on);
        }
        Run(changed);
        return {};
    };
}

BatchSetter BatchListItem(QListWidget* list, BatchChanged changed)
{
    return [list, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(list); !problem.isEmpty()) return problem;
        const QList<QListWidgetItem*> found = list->findItems(value.trimmed(), Qt::MatchFixedString);
        // When several items match, the row of the first one found is used.
        const int index = found.isEmpty() ? IndexFromNumber(value, list->count()) : list->row(found.front());
        if (index < 0) return NotInList(value);
        // ClearAndSelect leaves exactly this row selected, as a single click would.
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        Run(changed);
        return {};
    };
}

BatchSetter BatchSpin(QSpinBox* box, BatchChanged changed)
{
    return [box, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(box); !problem.isEmpty()) return problem;
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (!ok) return NotNumber(value);
        // QSpinBox::setValue clamps out-of-range input without complaint, so the range is checked
        // here so that it can be reported.
        if (n < box->minimum() || n > box->maximum())
            return QStringLiteral("%1 is outside %2 to %3.").arg(n).arg(box->minimum()).arg(box->maximum());
        box->setValue(n);
        // The window may keep its value (rows holding data the answer kept).
        if (box->value() != n) return QStringLiteral("%1 was not taken; the value stays %2.").arg(n).arg(box->value());
        Run(changed);
        return {};
    };
}

BatchSetter BatchDoubleSpin(QDoubleSpinBox* box, BatchChanged changed)
{
    return [box, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(box); !problem.isEmpty()) return problem;
        bool ok = false;
        const double x = value.trimmed().toDouble(&ok);
        if (!ok) return NotNumber(value);
        if (x < box->minimum() || x > box->maximum())
            return QStringLiteral("%1 is outside %2 to %3.").arg(x).arg(box->minimum()).arg(box->maximum());
        box->setValue(x);
        Run(changed);
        return {};
    };
}

BatchSetter BatchLineEdit(QLineEdit* edit, BatchChanged changed)
{
    return [edit, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(edit); !problem.isEmpty()) return problem;
        // The text is used exactly as given, including surrounding spaces, unlike the other
        // setters, which trim.
        edit->setText(value);
        Run(changed);
        return {};
    };
}

BatchSetter BatchDataEntry(TVezezDataEntry* entry, BatchChanged changed)
{
    return [entry, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(entry); !problem.isEmpty()) return problem;
        const QString text = value.trimmed();
        entry->SetText(text);
        // Reading the text back catches a box that changed or refused it. Text that the box keeps
        // but reports as unfinished is refused as well.
        if (entry->Text() != text || entry->IsUnfinished(text))
            return QStringLiteral("\"%1\" is not accepted by \"%2\".").arg(value, entry->objectName());
        // LeaveBox runs only after the text was accepted, and before changed runs.
        entry->LeaveBox();
        Run(changed);
        return {};
    };
}

BatchSetter BatchGridRow(TLumoDataGrid4* grid, BatchChanged changed)
{
    return [grid, changed](const QString& value) -> QString {
        if (QString problem = BatchDisabledProblem(grid); !problem.isEmpty()) return problem;
        // The first colon splits the value: "3:1,2" gives head "3" and rest "1,2".
        const int colon = value.indexOf(':');
        if (colon < 0) return QStringLiteral("Use ROW:VALUE,VALUE,... or rows:N, not \"%1\".").arg(value);
        const QString head = value.left(colon).trimmed();
        const QString rest = value.mid(colon + 1);
        bool ok = false;
        if (head.compare(QLatin1String("rows"), Qt::CaseInsensitive) == 0) {
            const int rows = rest.trimmed().toInt(&ok);
            if (!ok || rows < 0) return NotNumber(rest);
            // SetRowCount counts the caption row, so "rows:5" calls SetRowCount(6) and leaves 5
            // data rows.
            grid->SetRowCount(rows + 1);
            Run(changed);
            return {};
        }
        const int row = head.toInt(&ok);
        // Row 0 is the caption row, so data rows are numbered from 1, which matches the grid's own
        // addressing.
        if (!ok || row < 1) return QStringLiteral("\"%1\" is not a row number (1 is the first data row).").arg(head);
        const QStringList fields = rest.split(',');
        // Too many fields are refused before any cell is written. Fewer fields than columns leave
        // the later columns as they are.
        if (fields.size() > grid->ColCount())
            return QStringLiteral("The grid has %1 columns, not %2.").arg(grid->ColCount()).arg(fields.size());
        // Example: asking for row 7 when RowCount is 5 calls SetRowCount(8), so that data row 7
        // exists.
        if (row >= grid->RowCount()) grid->SetRowCount(row + 1);
        QString refused;
        for (int col = 0; col < fields.size(); ++col) {
            const QString field = fields[col].trimmed();
            // "2:,5" sets only the second column of row 2.
            if (field.isEmpty()) continue;
            if (grid->Columns(col).Format == rcf4Boolean) {
                bool on;
                // This returns at once, so fields before this one are already written and changed
                // does not run.
                if (!ParseBatchBool(field, on)) return NotBool(field);
                grid->SetChecked(col, row, on);
                continue;
            }
            grid->SetEditText(col, row, field);
            if (grid->Cells(col, row) == field) continue;
            // A user sees the grid put another number in (the nearest one
            // accepted, the part that reads as one); here nobody would, so a
            // number cell keeps what was asked, and the window refuses it
            // where it reads the grid.
            const TRbwColumnFormat4 format = grid->Columns(col).Format;
            if (format == rcf4Integer || format == rcf4Real) grid->SetCells(col, row, field);
            // Only the first refused cell is named. The remaining fields are still applied and
            // changed still runs before the refusal is returned.
            if (refused.isEmpty())
                refused =
                    QStringLiteral("\"%1\" is not accepted in column %2 of row %3.").arg(field).arg(col + 1).arg(row);
        }
        Run(changed);
        return refused;
    };
}

}  // namespace quillon
