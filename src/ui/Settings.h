#pragma once
// The few things the program keeps between runs (recent files, last folders,
// window places, a window's data source and plot choices) live in Qt's
// settings store under the organisation "Quillon". Batch runs and
// `--no-settings` leave them alone, so that such runs are reproducible;
// nothing about a file or a chart depends on them.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace quillon {

void SetSettingsEnabled(bool enabled);
bool SettingsEnabled();

// Read and write one value; reading gives `fallback` while settings are off.
QVariant ReadSetting(const QString& key, const QVariant& fallback = {});
void WriteSetting(const QString& key, const QVariant& value);

// What the user told of one file (its start date, its time unit), kept by
// the file's absolute path; empty when nothing was told.
QString FileSetting(const QString& fileName, const QString& name);
void WriteFileSetting(const QString& fileName, const QString& name, const QString& value);

// The last files a window opened, newest first (at most 10).
QStringList RecentFiles(const QString& window);
void AddRecentFile(const QString& window, const QString& fileName);

// The last files opened in any window, newest first (at most 10), each with
// the window that opened it (its object name, as AddRecentFile was given it).
struct TRecentFile {
    QString fileName;
    QString window;
};
QList<TRecentFile> RecentFilesOfAllWindows();

// A file chosen in an open dialog joins Recent Files only once it was read:
// the dialog offers it, an error or warning shown before the command ends
// drops it, and the end of the outermost guarded command adds it when the
// command raised nothing.
void OfferRecentFile(const QString& window, const QString& fileName);
void DropOfferedRecentFile();
void SettleOfferedRecentFile(bool commandSucceeded);

}  // namespace quillon
