#pragma once

#include "ui/MyForm.h"

namespace quillon {

class TfrmPiperGraph : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmPiperGraph(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("piper"); }
};

}  // namespace quillon
