#pragma once

#include "ui/MyForm.h"

namespace quillon {

class TfrmCellFlows : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmCellFlows(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("cellflows"); }
};

}  // namespace quillon
