/*
 * Keeps values in a QSettings store that is opened afresh for each read and write. One switch
 * turns every read into its fallback and every write into nothing. Per-file values and both
 * recent-file lists are built on ReadSetting and WriteSetting. An offered recent file waits in two
 * globals until SettleOfferedRecentFile adds it or drops it.
 */
#include "ui/Settings.h"

#include <QFileInfo>
#include <QSettings>

namespace quillon {

namespace {
bool g_enabled = true;

QSettings Store()
{
    return QSettings(QStringLiteral("Quillon"), QStringLiteral("Quillon"));
}
}  // namespace

void SetSettingsEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool SettingsEnabled()
{
    return g_enabled;
}

QVariant ReadSetting(const QString& key, const QVariant& fallback)
{
    if (!g_enabled) return fallback;
    return Store().value(key, fallback);
}

void WriteSetting(const QString& key, const QVariant& value)
{
    if (!g_enabled) return;
    Store().setValue(key, value);
}

namespace {
// One group per file; the path is encoded so that its slashes make no groups.
QString FileKey(const QString& fileName, const QString& name)
{
    // Percent-encoding turns each '/' into %2F, so /data/a.csv becomes the single key part
    // %2Fdata%2Fa.csv rather than nested groups.
    const QByteArray path = QFileInfo(fileName).absoluteFilePath().toUtf8().toPercentEncoding();
    return QStringLiteral("Files/") + QString::fromLatin1(path) + QLatin1Char('/') + name;
}
}  // namespace

QString FileSetting(const QString& fileName, const QString& name)
{
    if (fileName.isEmpty()) return {};
    return ReadSetting(FileKey(fileName, name)).toString();
}

void WriteFileSetting(const QString& fileName, const QString& name, const QString& value)
{
    if (fileName.isEmpty()) return;
    WriteSetting(FileKey(fileName, name), value);
}

QStringList RecentFiles(const QString& window)
{
    return ReadSetting(window + QStringLiteral("/recentFiles")).toStringList();
}

void AddRecentFile(const QString& window, const QString& fileName)
{
    // This returns before anything is read, so with settings off neither list is touched.
    if (!g_enabled || fileName.isEmpty()) return;
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList files = RecentFiles(window);
    // Removing the path first moves a reopened file to the top rather than listing it twice. The
    // list is then cut back to 10.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > 10) files.removeLast();
    WriteSetting(window + QStringLiteral("/recentFiles"), files);
    WriteSetting(window + QStringLiteral("/lastFolder"), QFileInfo(path).absolutePath());
    // The list of all windows: "window<TAB>path" (no window name holds a tab).
    QStringList all = ReadSetting(QStringLiteral("recentFilesOfAllWindows")).toStringList();
    // Entries are matched only on the path after the tab, so a file reopened in another window
    // replaces its old entry, which carried the old window name.
    all.removeIf([&](const QString& entry) { return entry.section(QLatin1Char('\t'), 1) == path; });
    all.prepend(window + QLatin1Char('\t') + path);
    while (all.size() > 10) all.removeLast();
    WriteSetting(QStringLiteral("recentFilesOfAllWindows"), all);
}

QList<TRecentFile> RecentFilesOfAllWindows()
{
    QList<TRecentFile> files;
    // Entries without a tab are skipped. Section 1 is everything after the first tab (the path),
    // and section 0 is the window name.
    for (const QString& entry : ReadSetting(QStringLiteral("recentFilesOfAllWindows")).toStringList())
        if (entry.contains(QLatin1Char('\t')))
            files.push_back({entry.section(QLatin1Char('\t'), 1), entry.section(QLatin1Char('\t'), 0, 0)});
    return files;
}

namespace {
QString g_offeredWindow, g_offeredFile;
}  // namespace

void OfferRecentFile(const QString& window, const QString& fileName)
{
    g_offeredWindow = window;
    g_offeredFile = fileName;
}

void DropOfferedRecentFile()
{
    g_offeredWindow.clear();
    g_offeredFile.clear();
}

void SettleOfferedRecentFile(bool commandSucceeded)
{
    // A failed command or an empty offer adds nothing. Either way the offer is cleared, so a later
    // command cannot add it.
    if (commandSucceeded && !g_offeredFile.isEmpty()) AddRecentFile(g_offeredWindow, g_offeredFile);
    DropOfferedRecentFile();
}

}  // namespace quillon
