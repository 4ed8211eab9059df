#pragma once
// Help topics compiled into the program, opened by context number in an
// in-program help browser.

#include <QString>
#include <functional>

class QWidget;

namespace quillon {

// The resource path of the topic for a context number (":/help/....html"),
// or the contents page for an unknown number.
QString HelpTopicPath(int context);
// Shows the topic in the help browser (one browser for the program).
void ShowHelpTopic(QWidget* parent, int context);
// Tests and batch runs replace the browser by a recorder.
void SetHelpHandler(std::function<void(int context)> handler);

}  // namespace quillon
