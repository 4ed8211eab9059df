#include "ui/FileFollower.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include "common/FileAccess.h"

namespace quillon {

namespace {

// Enough of the start to tell a new run's file from the old one: titles,
// headers and the first record's time.
constexpr std::size_t kHeadBytes = 512;

}  // namespace

FileFollower::FileFollower(QObject* parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_poll(new QTimer(this))
{
    m_poll->setInterval(1000);
    connect(m_poll, &QTimer::timeout, this, &FileFollower::check);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &FileFollower::check);
}

FileFollower::~FileFollower() = default;

void FileFollower::setPollInterval(int ms)
{
    m_poll->setInterval(ms);
}

void FileFollower::start(const QString& fileName)
{
    stop();
    m_fileName = fileName;
    const TFileGlance glance = LookAtFollowedFile(fileName);
    m_size = glance.size;
    m_head = glance.head;
    m_active = true;
    watch();
    m_poll->start();
}

void FileFollower::stop()
{
    m_active = false;
    m_poll->stop();
    if (!m_watcher->files().isEmpty()) m_watcher->removePaths(m_watcher->files());
}

void FileFollower::watch()
{
    // A file replaced by rename or deleted and made again drops out of the
    // watch: it is put back at every look.
    if (!m_watcher->files().contains(m_fileName)) m_watcher->addPath(m_fileName);
}

void FileFollower::check()
{
    if (!m_active || m_checking) return;
    m_checking = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_checking};
    const TFileGlance glance = LookAtFollowedFile(m_fileName);
    if (!glance.exists) {
        stop();
        emit vanished();
        return;
    }
    if (!glance.readable) return;  // held by the writer for a moment
    watch();
    const bool anew = !OnlyGrew({true, true, m_size, m_head}, glance);
    const bool more = glance.size > m_size;
    m_size = glance.size;
    m_head = glance.head;
    if (anew)
        emit rewritten();
    else if (more)
        emit grew();
}

TFileGlance LookAtFollowedFile(const QString& fileName)
{
    return GlanceAtFile(fileName.toStdString(), kHeadBytes);
}

bool OnlyGrew(const TFileGlance& before, const TFileGlance& now)
{
    if (!before.exists || !now.exists || !before.readable || !now.readable) return false;
    // The bytes both looks saw must agree, else the file was written anew.
    const std::size_t common = std::min(before.head.size(), now.head.size());
    return now.size >= before.size && now.head.compare(0, common, before.head, 0, common) == 0;
}

QString FollowingStatus(const QTime& lastUpdate, long long count, const QString& noun)
{
    return QStringLiteral("Following \u2014 last update %1, %2 %3")
        .arg(lastUpdate.toString(QStringLiteral("hh:mm:ss")))
        .arg(count)
        .arg(noun);
}

}  // namespace quillon
