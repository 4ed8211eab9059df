#pragma once
// "Select Discretization File": offered when an older zone-budget listing
// prints only rates, so cumulative volumes can be computed from the
// time-step lengths.

#include <QDialog>

#include "ui/Prompts.h"

class QLineEdit;
class QPushButton;

namespace quillon {

class TRadioGroup;

class TfrmSelectDiscretization : public QDialog, public ScriptableDialog {
    Q_OBJECT
public:
    explicit TfrmSelectDiscretization(QWidget* parent = nullptr);
    TRadioGroup* rgChoose;
    QLineEdit* edFileName;  // the path edit of the "Discretization file" frame
    QPushButton* btnBrowse;
    QPushButton* btnOK;

    QString FileName() const;
    bool ReadDiscretization() const;
    // Enables OK only for "Yes" with an existing file; colours the path.
    void UpdateControls();
    void BrowseClick();
    // "No", or the path of the discretization file.
    bool applyScriptedAnswer(const QString& answer) override;
};

}  // namespace quillon
