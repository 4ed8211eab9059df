#pragma once

#include <QStringList>

#include "ui/MyForm.h"

namespace quillon {

class TfrmConvertFlows : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmConvertFlows(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("convert"); }
    // Unattended conversion of the given budget or zeta files ("-convert").
    void RunUnattended(const QStringList& fileNames);
    QStringList UnattendedFiles() const { return m_unattendedFiles; }

private:
    QStringList m_unattendedFiles;
};

}  // namespace quillon
