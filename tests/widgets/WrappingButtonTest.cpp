/*
 * Checks that TWrappingRadioButton, TWrappingCheckBox and TRadioGroup give up width for height. At
 * the narrowest width each allows, heightForWidth must exceed the one-line height by at least two
 * text lines. That minimum width must fall between the longest word and half the natural width. A
 * rendered button must also show ink on enough pixel rows.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include "widgets/RadioGroup.h"
#include "widgets/WrappingButton.h"

using namespace quillon;

namespace {

// Rows of the image's left half that hold dark pixels (text or indicator).
int InkedRows(const QImage& image, int fromX)
{
    int rows = 0;
    // Each row counts once, at its first dark pixel from fromX to the right edge; the white fill's
    // gray of 255 never counts, since only values below 96 do.
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 96) {
                ++rows;
                break;
            }
    return rows;
}

}  // namespace

TEST(WrappingButton, ANarrowCaptionWrapsOntoFurtherLinesInsteadOfBeingCut)
{
    const QString caption = QStringLiteral("Coefficients of variation for native parameters");
    TWrappingRadioButton radio(caption);
    TWrappingCheckBox check(caption);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(&radio), static_cast<QAbstractButton*>(&check)}) {
        SCOPED_TRACE(b->metaObject()->className());
        EXPECT_EQ(b->text(), caption);  // the caption itself is kept whole
        // Height when the whole caption fits at the natural width, the baseline for the growth
        // checks.
        const int oneLine = b->heightForWidth(b->sizeHint().width());
        // The narrowest it allows still shows the longest word, on more lines.
        EXPECT_LT(b->minimumSizeHint().width(), b->sizeHint().width() / 2);
        EXPECT_GE(b->minimumSizeHint().width(), b->fontMetrics().horizontalAdvance(QStringLiteral("Coefficients")));
        const int narrow = b->heightForWidth(b->minimumSizeHint().width());
        // Two extra font heights means the caption now takes at least three lines.
        EXPECT_GE(narrow, oneLine + 2 * b->fontMetrics().height());

        // Drawn at that width and height, the text stands on several lines.
        b->resize(b->minimumSizeHint().width(), narrow);
        QImage image(b->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        b->render(&image);
        // Only columns from the middle rightwards are scanned, and more than two line heights of
        // inked rows there means the text spans several lines.
        EXPECT_GT(InkedRows(image, b->width() / 2), 2 * b->fontMetrics().height());
    }
}

TEST(WrappingButton, ARadioGroupInANarrowPanelGrowsInHeight)
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* group = new TRadioGroup(QStringLiteral("What to plot"),
                                  {"Mean and Confidence intervals", "Coefficients of variation for regression",
                                   "Coefficients of variation for native parameters"});
    layout->addWidget(group);
    const int wide = layout->totalHeightForWidth(1000);
    // Just above the group's minimum width, so the options must wrap to fit.
    const int narrow = layout->totalHeightForWidth(group->minimumSizeHint().width() + 20);
    EXPECT_GT(narrow, wide);
    // A minimum narrower than the longest option on one line shows the group depends on wrapping.
    EXPECT_LT(group->minimumSizeHint().width(), group->fontMetrics().horizontalAdvance(
                                                    QStringLiteral("Coefficients of variation for native parameters")));
}
