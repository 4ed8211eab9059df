/*
 * Registers each TrueType file in a folder with the font database. Only when at least one
 * registers does it map missing families onto their bundled twins and set the application font. A
 * missing folder, or zero registrations, returns 0 before anything changes.
 */
#include "app/BundledFonts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace quillon {

int UseBundledFonts(const QString& folder, const QString& defaultFamily, double pointSize)
{
    const QDir dir(folder);
    if (!dir.exists()) return 0;
    int registered = 0;
    for (const QString& name : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files))
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0) ++registered;
    if (registered == 0) return 0;
    const QStringList families = QFontDatabase::families();
    // Metric twins: the text keeps the width it has in the typeface asked for.
    const std::pair<const char*, const char*> twins[] = {
        {"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"}};
    // A twin is substituted only when the asked family is absent and its twin is present, so an
    // installed Times New Roman keeps its own glyphs.
    for (const auto& [asked, twin] : twins)
        if (!families.contains(QLatin1String(asked)) && families.contains(QLatin1String(twin)))
            QFont::insertSubstitution(QLatin1String(asked), QLatin1String(twin));
    if (families.contains(defaultFamily)) {
        QFont font(defaultFamily);
        font.setPointSizeF(pointSize);
        font.setHintingPreference(QFont::PreferVerticalHinting);
        QApplication::setFont(font);
    }
    return registered;
}

}  // namespace quillon
