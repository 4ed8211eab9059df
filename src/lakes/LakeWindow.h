#pragma once

#include "ui/MyForm.h"

namespace quillon {

class TfrmLakePlot : public TMyForm {
    Q_OBJECT
public:
    explicit TfrmLakePlot(QWidget* parent = nullptr);
    QString BatchName() const override { return QStringLiteral("lakes"); }
};

}  // namespace quillon
