#pragma once
// The page the program starts on while nothing is open, in the calibration
// window's chart area: "Open a model output…", the recent files with the
// window each opened in, and the eight windows with what each reads.
// Clicking opens.

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quillon {

class TStartPage : public QWidget {
    Q_OBJECT
public:
    explicit TStartPage(QWidget* parent = nullptr);

    QPushButton* btnOpenModelOutput;
    QListWidget* lstRecentFiles;
    QListWidget* lstWindows;

    // Lists the recent files again (the settings may have changed).
    void FillRecentFiles();
    // What a click on an entry does.
    void RecentFileClick(QListWidgetItem* item);
    void WindowClick(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the start page in the calibration window (the windows must exist).
void ShowStartPage();

}  // namespace quillon
