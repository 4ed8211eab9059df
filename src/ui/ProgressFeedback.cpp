#include "ui/ProgressFeedback.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace quillon {

ProgressFeedback::ProgressFeedback(QWidget* parent, const QString& label)
{
    m_dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 1000, parent);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(700);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_feedback.progress = [this](std::int64_t done, std::int64_t total) {
        if (total > 0) m_dialog->setValue(static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(total)));
        QCoreApplication::processEvents();
    };
    m_feedback.cancelled = [this] {
        if (m_dialog->wasCanceled()) m_cancelled = true;
        return m_cancelled;
    };
}

ProgressFeedback::~ProgressFeedback() = default;

}  // namespace quillon
