#pragma once

#include "ui/MyForm.h"

namespace quillon {

class TfrmExtract : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmExtract(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("hydrographs"); }
};

}  // namespace quillon
