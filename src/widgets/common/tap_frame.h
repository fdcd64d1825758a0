#pragma once

#include <QFrame>

#include <functional>

// A frame that runs `onTap` when the left mouse button is released on it.
class TapFrame : public QFrame {
public:
    TapFrame(std::function<void()> onTap, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> m_onTap;
};
