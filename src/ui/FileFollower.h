#pragma once
// Following a file another program is writing (a model run): the system's
// change notices where it gives them, and a look every second besides, for
// network drives and files it cannot watch. Each look opens the file for
// shared reading and closes it at once; it tells whether the file grew, was
// written anew (shorter than before, or its first bytes changed: the run
// was started again) or is gone. What was added is read by the window.

#include <QObject>
#include <QString>
#include <QTime>
#include <cstdint>
#include <string>

#include "common/FileAccess.h"

class QFileSystemWatcher;
class QTimer;

namespace quillon {

class FileFollower : public QObject {
    Q_OBJECT
public:
    explicit FileFollower(QObject* parent = nullptr);
    ~FileFollower() override;

    // Follows `fileName` from what it holds now on.
    void start(const QString& fileName);
    void stop();
    bool active() const { return m_active; }
    const QString& fileName() const { return m_fileName; }
    // The look between the system's notices, in milliseconds (1000).
    void setPollInterval(int ms);

    // Looks at the file now (the notices and the poll come here); signals
    // what changed since the look before.
    void check();

signals:
    void grew();
    void rewritten();
    // The file is not there any more: following has stopped.
    void vanished();

private:
    void watch();

    QFileSystemWatcher* m_watcher;
    QTimer* m_poll;
    QString m_fileName;
    std::int64_t m_size = 0;
    std::string m_head;
    bool m_active = false;
    bool m_checking = false;
};

// The look a follower takes at a file: its size and first bytes.
TFileGlance LookAtFollowedFile(const QString& fileName);
// Whether the file seen in `now` is the one seen in `before`, only longer or
// as long: the bytes both looks saw agree.
bool OnlyGrew(const TFileGlance& before, const TFileGlance& now);

// "Following — last update hh:mm:ss, N budgets" (`noun` "budgets" or "records").
QString FollowingStatus(const QTime& lastUpdate, long long count, const QString& noun);

}  // namespace quillon
