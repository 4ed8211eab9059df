#include "chart/ToolIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace quillon {

namespace {

// 24 x 24 drawings in the toolbar's own plain style.
const char* SvgBody(ToolIcon icon)
{
    switch (icon) {
        case ToolIcon::ZoomIn:
            return R"(<circle cx="10" cy="10" r="6.5" fill="#e8f1fb" stroke="#2f5d8a" stroke-width="2"/>
<line x1="15" y1="15" x2="21" y2="21" stroke="#2f5d8a" stroke-width="3" stroke-linecap="round"/>
<path d="M7 10h6M10 7v6" stroke="#1b3a57" stroke-width="2"/>)";
        case ToolIcon::ZoomOut:
            return R"(<circle cx="10" cy="10" r="6.5" fill="#e8f1fb" stroke="#2f5d8a" stroke-width="2"/>
<line x1="15" y1="15" x2="21" y2="21" stroke="#2f5d8a" stroke-width="3" stroke-linecap="round"/>
<path d="M7 10h6" stroke="#1b3a57" stroke-width="2"/>)";
        case ToolIcon::Pan:
            return R"(<path d="M12 2l3.5 4h-2.5v5h5v-2.5l4 3.5-4 3.5v-2.5h-5v5h2.5l-3.5 4-3.5-4h2.5v-5h-5v2.5l-4-3.5 4-3.5v2.5h5v-5h-2.5z"
fill="#2f5d8a"/>)";
        case ToolIcon::Print:
            return R"(<rect x="6" y="2.5" width="12" height="7" fill="#fff" stroke="#444" stroke-width="1.5"/>
<rect x="2.5" y="9" width="19" height="8.5" rx="1.5" fill="#9aa5b1" stroke="#444" stroke-width="1.5"/>
<rect x="6" y="14" width="12" height="7.5" fill="#fff" stroke="#444" stroke-width="1.5"/>
<path d="M8 17h8M8 19.5h6" stroke="#777" stroke-width="1"/>)";
        case ToolIcon::Format:
            return R"(<path d="M3 21h18" stroke="#444" stroke-width="1.5"/>
<rect x="4.5" y="12" width="3.5" height="9" fill="#3a7bd5"/>
<rect x="10" y="8" width="3.5" height="13" fill="#e0562b"/>
<rect x="15.5" y="14" width="3.5" height="7" fill="#3aa655"/>
<path d="M14 3l6 6-7 7-3 0 0-3z" fill="#f4c542" stroke="#7a5c00" stroke-width="1"/>)";
        case ToolIcon::FormatOld:
            return R"(<path d="M3 21h18" stroke="#444" stroke-width="1.5"/>
<rect x="4.5" y="12" width="3.5" height="9" fill="#8c8c8c"/>
<rect x="10" y="8" width="3.5" height="13" fill="#6e6e6e"/>
<rect x="15.5" y="14" width="3.5" height="7" fill="#a5a5a5"/>
<path d="M14 3l6 6-7 7-3 0 0-3z" fill="#d9d9d9" stroke="#555" stroke-width="1"/>)";
        case ToolIcon::SaveImage:
            return R"(<rect x="2.5" y="3.5" width="19" height="15" fill="#eaf4ff" stroke="#2f5d8a" stroke-width="1.5"/>
<circle cx="8" cy="8" r="2" fill="#f4c542"/>
<path d="M3.5 17.5l5.5-6 4 4 3-3 4.5 5z" fill="#3aa655"/>
<path d="M12 13v8M8.5 18l3.5 3.5 3.5-3.5" stroke="#1b3a57" stroke-width="2" fill="none"/>)";
        case ToolIcon::Close:
            return R"(<circle cx="12" cy="12" r="9.5" fill="#f3d6d6" stroke="#a33" stroke-width="1.5"/>
<path d="M8 8l8 8M16 8l-8 8" stroke="#a33" stroke-width="2.5" stroke-linecap="round"/>)";
    }
    return "";
}

}  // namespace

QIcon MakeToolIcon(ToolIcon icon)
{
    const QByteArray svg = QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)") +
                           SvgBody(icon) + QByteArray("</svg>");
    QSvgRenderer renderer(svg);
    QIcon result;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

}  // namespace quillon
