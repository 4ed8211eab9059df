#include "ui/Guarded.h"

#include <QApplication>
#include <QCursor>

#include "common/Errors.h"
#include "ui/Prompts.h"
#include "ui/Settings.h"

namespace quillon {

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

namespace {
int g_depth = 0;  // guarded commands running, the outermost first
}  // namespace

bool guarded(QWidget* window, const std::function<void()>& command, const std::function<void()>& cleanup)
{
    bool ok = false;
    QString error;
    ++g_depth;
    try {
        command();
        ok = true;
    } catch (const ECancelled&) {
        // The user asked for it; nothing to report.
    } catch (const std::exception& e) {
        error = ErrorText(e);
    } catch (...) {
        error = QStringLiteral("Unknown error");
    }
    // The cursor may have been left by an interrupted WaitCursor's owner.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (cleanup) {
        try {
            cleanup();
        } catch (const std::exception& e) {
            if (error.isEmpty()) error = ErrorText(e);
        }
    }
    if (!error.isEmpty()) AppPrompts().message(window, MessageKind::Error, error);
    if (--g_depth == 0) SettleOfferedRecentFile(ok && error.isEmpty());
    return ok;
}

void RunThenFinish(const std::function<void()>& work, const std::function<void()>& finish)
{
    try {
        work();
    } catch (...) {
        try {
            finish();
        } catch (...) {
            // The error that stopped the work is the one to report.
        }
        throw;
    }
    finish();
}

WaitCursor::WaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

}  // namespace quillon
