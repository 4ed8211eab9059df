#pragma once
// The About box: name, version, citation, disclaimer, two links, Close.

#include <QDialog>

namespace quillon {

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    QString VersionText() const;
};

// Shows the about box modally (through the prompts).
void ShowAboutBox(QWidget* parent);

}  // namespace quillon
