#pragma once

#include "ui/MyForm.h"

namespace quillon {

class TfrmFarm : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmFarm(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("farm"); }
};

}  // namespace quillon
