/*
 * Checks UseBundledFonts, which takes a folder and optionally a family and point size, and returns
 * how many fonts it registered. A missing or empty folder, or one holding only a broken file,
 * registers none and leaves the application font unchanged. A folder holding a real font makes
 * that family and size the default. FontsKept restores the font state after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QTemporaryDir>

#include "app/BundledFonts.h"

using namespace quillon;

namespace {

// The application font, the substitutions and the fonts known as they were,
// back afterwards (the program registers no fonts of its own on Linux).
class FontsKept {
public:
    FontsKept() : m_font(QApplication::font()) {}
    ~FontsKept()
    {
        // Drops the fonts registered during the test, then restores the saved application font and
        // clears substitutions for the three families listed.
        QFontDatabase::removeAllApplicationFonts();
        QApplication::setFont(m_font);
        for (const char* family : {"Times New Roman", "Arial", "Courier New"})
            QFont::removeSubstitutions(QLatin1String(family));
    }

private:
    QFont m_font;
};

}  // namespace

TEST(BundledFonts, AFolderWithoutUsableFontsChangesNothing)
{
    const FontsKept kept;
    const QFont before = QApplication::font();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(UseBundledFonts(dir.filePath("none")), 0);  // no folder
    EXPECT_EQ(UseBundledFonts(dir.path()), 0);            // an empty one
    QFile broken(dir.filePath("broken.ttf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font at all");
    broken.close();
    // A .ttf name over junk bytes is not counted, even with a family and size given.
    EXPECT_EQ(UseBundledFonts(dir.path(), QStringLiteral("Nowhere Sans"), 20), 0);
    EXPECT_EQ(QApplication::font(), before);
}

TEST(BundledFonts, ShippedFontsBecomeTheDefault)
{
    const QString shipped = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Needs a real font file, so the test is skipped where this system path is absent.
    if (!QFile::exists(shipped)) GTEST_SKIP() << "no DejaVu Sans on this system";
    const FontsKept kept;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(shipped, dir.filePath("DejaVuSans.ttf")));
    EXPECT_EQ(UseBundledFonts(dir.path(), QStringLiteral("DejaVu Sans"), 11), 1);
    EXPECT_EQ(QApplication::font().family(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 11);
}
