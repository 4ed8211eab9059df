#pragma once
// Radio buttons and check boxes whose captions wrap onto further lines when
// their room is narrower than the caption, instead of being cut off.

#include <QCheckBox>
#include <QRadioButton>

namespace quillon {

class TWrappingRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TWrappingRadioButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class TWrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TWrappingCheckBox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace quillon
