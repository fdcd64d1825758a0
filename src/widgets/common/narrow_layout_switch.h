#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

// Lets a screen laid out for a desktop window rearrange itself when its window is narrower than
// a phone's breakpoint: `apply(true)` when the window gets narrower than `breakpoint`, and
// `apply(false)` when it is wide again (also once, at the first show or resize). The window's width
// decides, not the screen's: a screen whose rows ask for more than the window has is laid out
// wider than the window (and clipped) until it rearranges.
class NarrowLayoutSwitch : public QObject {
public:
    static constexpr int kPhoneWidth = 600;

    NarrowLayoutSwitch(QWidget* host, std::function<void(bool narrow)> apply, int breakpoint = kPhoneWidth)
        : QObject(host)
        , m_host(host)
        , m_apply(std::move(apply))
        , m_breakpoint(breakpoint)
    {
        host->installEventFilter(this);
    }

    bool isNarrow() const { return m_state == State::narrow; }

    // Looks at the window again (after the screen was moved into another window).
    void check()
    {
        QWidget* w = m_host->window();
        const int width = w ? w->width() : m_host->width();
        const State wanted = width < m_breakpoint ? State::narrow : State::wide;
        if (wanted == m_state)
            return;
        m_state = wanted;
        if (m_apply)
            m_apply(wanted == State::narrow);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
            check();
        return false;
    }

private:
    enum class State { unknown, wide, narrow };
    QWidget* m_host;
    std::function<void(bool)> m_apply;
    int m_breakpoint;
    State m_state = State::unknown;
};
