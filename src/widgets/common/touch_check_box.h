#pragma once

#include <QCheckBox>

// A check box for a finger: at least 48 x 48, and a tap anywhere in that square ticks it, not
// only on the small mark.
class TouchCheckBox : public QCheckBox {
public:
    explicit TouchCheckBox(QWidget* parent = nullptr)
        : QCheckBox(parent)
    {
        setMinimumSize(48, 48);
    }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
