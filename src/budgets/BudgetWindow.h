#pragma once

#include "shell/MyForm.h"

namespace quillon {

class TfrmSectabReader : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmSectabReader(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("budgets"); }
};

}  // namespace quillon
