#pragma once
// Setters that let the batch command line drive a window's controls by name:
// `--set NAME=VALUE`. Each returns a function that applies VALUE as a user
// would (then runs `changed`, the window's own handler) and returns an error
// text, empty when done. A window registers them in RegisterBatchControls:
//
//   batch.controls["rgDataSource"] = BatchRadio(rgDataSource);
//   batch.controls["cbInOut"] = BatchCheck(cbInOut, [this] { RebuildChart(); });
//   batch.controls["dgDataPoints"] = BatchGridRow(dgDataPoints, [this] { ... });

#include <QString>
#include <functional>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QWidget;

namespace quillon {

class TCheckListBox;
class TLumoDataGrid4;
class TRadioGroup;
class TVezezDataEntry;

using BatchSetter = std::function<QString(const QString& value)>;
using BatchChanged = std::function<void()>;

// "true", "yes", "1", "on" / "false", "no", "0", "off", any case.
bool ParseBatchBool(const QString& text, bool& value);

// Every setter refuses a disabled control (or radio item) with why it is
// disabled: the reason given here when it was disabled, or the nearest
// disabled parent's, else that it does not apply to the file or the choices
// made before.
void SetEnabledBecause(QWidget* control, bool enabled, const QString& whyNot);
// Empty when the control can be set; otherwise the problem ("it is disabled: ...").
QString BatchDisabledProblem(const QWidget* control);

// A radio group item by its caption (any case) or 0-based index; the group's
// OnClick runs as for a click, then `changed`.
BatchSetter BatchRadio(TRadioGroup* group, BatchChanged changed = {});
// A combo box item by its text (any case) or 0-based index.
BatchSetter BatchCombo(QComboBox* box, BatchChanged changed = {});
// A check box or radio button: true/false. The button's clicked signal is
// emitted as for a click.
BatchSetter BatchCheck(QAbstractButton* button, BatchChanged changed = {});
// One entry of a check list: "ITEM:true" (ITEM by caption, any case, or
// 0-based index), or "all:true"/"all:false" for every entry.
BatchSetter BatchCheckList(TCheckListBox* list, BatchChanged changed = {});
// A one-choice list: the item by its text (any case) or 0-based index
// becomes the selected item, as for a click.
BatchSetter BatchListItem(QListWidget* list, BatchChanged changed = {});
// Numbers and texts.
BatchSetter BatchSpin(QSpinBox* box, BatchChanged changed = {});
BatchSetter BatchDoubleSpin(QDoubleSpinBox* box, BatchChanged changed = {});
BatchSetter BatchLineEdit(QLineEdit* edit, BatchChanged changed = {});
// A numeric entry box: the text as typed, checked by the box's rules.
BatchSetter BatchDataEntry(TVezezDataEntry* entry, BatchChanged changed = {});
// A grid row: "ROW:V1,V2,..." sets data row ROW (1-based, below the caption
// row) from the first column on, as if typed (the column's rules apply; a
// boolean column takes true/false). Missing rows are added. An empty value
// leaves its cell as it is; "rows:N" sets the number of data rows.
BatchSetter BatchGridRow(TLumoDataGrid4* grid, BatchChanged changed = {});

}  // namespace quillon
