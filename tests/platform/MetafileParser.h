#pragma once
// Reads back EMF and placeable WMF files as the tests need them: walks every
// record, checks that sizes, counts and object handles are consistent, and
// collects what was drawn (texts with their font, shapes with their points).
// Anything malformed is listed in `problems` rather than thrown, so a test
// shows all faults of a file at once.

#include <QPoint>
#include <QRect>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace quillon::test {

struct TParsedText {
    QString text;
    QPoint reference;
    int fontHeight = 0;  // as stored (negative: character height)
    int escapement = 0;
    int weight = 0;
    bool italic = false, underline = false;
    QString face;
    uint32_t color = 0;
    std::vector<int> dx;
};

struct TParsedShape {
    int type = 0;                // record type or function
    std::vector<QPoint> points;  // polyline/polygon points, or a box's two corners
    int penStyle = -1;           // selected pen's style, -1 when none
    uint32_t penColor = 0;
    int penWidth = 0;
    bool brushHollow = true;
    uint32_t brushColor = 0;
    QRect clip;  // in effect when drawn; null when none
};

struct TParsedImage {
    QRect dest;
    int width = 0, height = 0;
    bool blended = false;     // 32-bit with per-pixel alpha
    int constantAlpha = 255;  // blended only
    uint32_t centreArgb = 0;  // pixel at the centre, blended only
};

struct TParsedMetafile {
    std::vector<std::string> problems;
    std::map<int, int> recordCounts;  // by type (EMF) or function (WMF)
    size_t recordCount = 0;
    // EMF header
    QRect bounds;
    QRect frame;
    QString description;  // creator and description, separated by '|'
    int handles = 0;
    // EMF+ records (in comment records), by type; fill colours as ARGB
    std::map<int, int> plusRecordCounts;
    bool plusDual = false;
    std::vector<uint32_t> plusFillColors;
    // WMF headers
    QRect placeableBox;
    int inch = 0;
    int objects = 0;
    int maxRecordWords = 0;
    // What was drawn
    std::vector<TParsedText> texts;
    std::vector<TParsedShape> shapes;
    std::vector<TParsedImage> images;
    int peakLiveObjects = 0;

    const TParsedText* FindText(const QString& text) const;
};

TParsedMetafile ParseEmf(const std::string& bytes);
TParsedMetafile ParseWmf(const std::string& bytes);

}  // namespace quillon::test
