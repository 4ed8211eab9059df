#pragma once
// A window's choices kept between runs: the state of its named combo boxes,
// check boxes, spin boxes and radio groups (widgets with an "ItemIndex"
// property). Texts, grids and file names are not kept; nothing is kept or
// restored while settings are off.

#include <QString>

class QWidget;

namespace quillon {

void KeepChoices(const QWidget& window, const QString& key);
// Sets the kept choices again, each as the user would (their handlers run);
// a combo box item that no longer exists is left as it is.
void RestoreChoices(QWidget& window, const QString& key);

}  // namespace quillon
