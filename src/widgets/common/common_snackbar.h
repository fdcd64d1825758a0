#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class QVBoxLayout;
class ElidedLabel;

// One toast card: filled red (error) or green (success), message of at most 4 lines.
class ToastCard : public QFrame {
    Q_OBJECT
public:
    enum class Kind { error, success, info };

    ToastCard(Kind kind, const QString& message, bool autoHide, int id, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    int toastId() const { return m_id; }
    QString message() const;
    bool autoHides() const;
    bool hasCloseButton() const;
    bool hasCountdownBar() const;
    // 0..1, what is left of the automatic close (success toasts draw it as a bar).
    qreal remaining() const;

signals:
    // The user tapped the toast (all toasts close).
    void tapped();
    // The close button was pressed (all toasts close).
    void closePressed();
    // The toast was swiped away (only this one closes).
    void swiped();
    void autoCloseCompleted();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Kind m_kind;
    int m_id;
    ElidedLabel* m_label = nullptr;
    QWidget* m_closeButton = nullptr;
    QTimer* m_timer = nullptr;
    QTimer* m_tick = nullptr;
    int m_remainingMs = 0;
    qint64 m_lastTick = 0;
    bool m_paused = false;
    QElapsedTimer m_clock;
    QPoint m_pressPos;
    bool m_pressed = false;
};

// The stack of toasts at the top-right corner of the host window, newest on top.
class ToastOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ToastOverlay(QWidget* host);

    void addToast(ToastCard* card);
    void removeToast(ToastCard* card);
    void closeAll();
    QList<ToastCard*> toasts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reposition();
    QVBoxLayout* m_layout;
};

// The toasts through which the whole program reports the outcome of an action. They need no
// screen: they are drawn over the host window (the main window, or the active window when none
// was set). Call on the UI thread only.
class CommonSnackbar {
public:
    // A red toast with a close button; it stays until the user closes it, or closes by itself
    // after 2 seconds when `isAutoHide` or in the phone layout (where the toasts also let every tap
    // through to the control beneath them). `onClose(true)` runs when the user closes it (tap,
    // swipe, close button), never on the automatic close.
    static void showError(const QString& message, bool isAutoHide = false, std::function<void(bool)> onClose = {});
    // A green toast with a countdown bar that closes by itself after 2 seconds. `onOk` runs first.
    static void showSuccess(const QString& message, std::function<void()> onOk = {});
    // A toast in the theme's primary colour that closes by itself after 2 seconds.
    static void showInfo(const QString& message);
    static void closeAll();

    // The window the toasts are drawn over; nullptr falls back to the active window.
    static void setHost(QWidget* host);
    // The overlay currently showing toasts, or nullptr (tests).
    static ToastOverlay* overlay();

    static constexpr int kAutoHideMs = 2000;
};
