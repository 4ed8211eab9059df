#pragma once
// Where a window goes so that the user sees all of it: on the screen it is
// mostly on (or the first one when it is on none, as after a screen was
// unplugged), no larger than that screen's free area and wholly inside it.
// Plain rectangle arithmetic, so that any screen set-up can be tried without
// having one.

#include <QList>
#include <QRect>

namespace quillon {

// `frame` (the window with its title bar and borders) moved, and shrunk where
// it is larger, into `room` (a screen's available geometry).
QRect FitInto(const QRect& frame, const QRect& room);

// The screen area among `rooms` that `frame` covers most; the first one
// (the primary screen) when it covers none. `rooms` must not be empty.
QRect RoomFor(const QRect& frame, const QList<QRect>& rooms);

// Both: the frame's place after a change of screens.
QRect PlaceOnScreens(const QRect& frame, const QList<QRect>& rooms);

}  // namespace quillon
