/*
 * Puts a window frame on the screen it overlaps most and pulls it wholly inside that screen.
 * PlaceOnScreens picks the screen area with RoomFor, then moves and shrinks the frame into it with
 * FitInto.
 */
#include "ui/ScreenPlace.h"

#include <algorithm>

namespace quillon {

QRect FitInto(const QRect& frame, const QRect& room)
{
    if (room.isEmpty()) return frame;
    const QSize size = frame.size().boundedTo(room.size());
    // The size is bounded first so the upper clamp limit never falls below room.left(). Example:
    // room x 0 width 1920, frame x 1500 width 800 gives clamp(1500, 0, 1120) = 1120.
    const int x = std::clamp(frame.x(), room.left(), room.left() + room.width() - size.width());
    const int y = std::clamp(frame.y(), room.top(), room.top() + room.height() - size.height());
    return QRect(QPoint(x, y), size);
}

QRect RoomFor(const QRect& frame, const QList<QRect>& rooms)
{
    // Because bestArea starts at 0, only a real overlap replaces the first room, and on equal
    // overlaps the earlier room stays.
    QRect best = rooms.value(0);
    long long bestArea = 0;
    for (const QRect& room : rooms) {
        const QRect common = room.intersected(frame);
        const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = room;
        }
    }
    return best;
}

QRect PlaceOnScreens(const QRect& frame, const QList<QRect>& rooms)
{
    if (rooms.isEmpty()) return frame;
    return FitInto(frame, RoomFor(frame, rooms));
}

}  // namespace quillon
