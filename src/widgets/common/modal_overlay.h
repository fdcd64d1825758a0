#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QPropertyAnimation;

// A modal layer drawn inside the host window: a dimmed barrier over everything and one content
// panel: centred (dialogs), a full-height sheet at the right edge that slides in, or a sheet of
// the window's width along the bottom edge that slides up (phone sheets; kept above the
// on-screen keyboard). It closes with a result; clicks on the barrier, Escape and the Back key
// close it with none when it is dismissible.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Placement { center, right, bottom };

    struct Options {
        Placement placement = Placement::center;
        QColor barrierColor = QColor(0, 0, 0, 0x8A);
        bool barrierDismissible = true;
        // Right sheets: width as a fraction of the window width (recomputed on resize).
        double widthFactor = 0.82;
        // Centred panels: the most width the content may take (0 = its own size hint).
        int maxWidth = 0;
        int insetFromEdges = 24;
        // Bottom sheets: the most of the window's height the sheet may take.
        double maxHeightFactor = 0.9;
        bool sheetShadow = false;
        QString accessibleName;
    };

    // Takes over `content`. `host` is any widget of the window the layer covers.
    ModalOverlay(QWidget* host, QWidget* content, Options options);
    // A layer destroyed with its window closes with no result, so nobody waits for it forever.
    ~ModalOverlay() override;

    // Shows the layer (sheets slide in from the right).
    void open();
    // Closes with `result` (emits closed once, then deletes itself).
    void closeWith(const QVariant& result = {});
    bool isClosing() const { return m_closing; }
    QWidget* content() const { return m_content; }
    QWidget* panel() const { return m_panel; }

    // Awaits the result the layer closes with (an invalid QVariant when dismissed or destroyed
    // with its window); after the close, the result it closed with.
    QCoro::Task<QVariant> result();

    // The layer that holds `widget`, or nullptr.
    // A side sheet over the window of `context`: `page` in a white, shadowed panel at the right
    // edge, `widthFraction` of the window wide, over black at 54 %, sliding in; a click on the
    // barrier closes it. Completes with the value it closes with (invalid when dismissed).
    static QCoro::Task<QVariant> rightSideSheet(QWidget* context, QWidget* page, double widthFraction = 0.82);
    static ModalOverlay* of(const QWidget* widget);
    // The layers open over the window of `host` (all windows when null), bottom first.
    static QList<ModalOverlay*> openOverlays(const QWidget* host = nullptr);

signals:
    void closed(const QVariant& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutPanel();
    QRect panelTarget() const;

    Options m_o;
    QWidget* m_panel;
    QWidget* m_content;
    bool m_closing = false;
    QVariant m_result;
    QPointer<QWidget> m_previousFocus;
    QPropertyAnimation* m_slide = nullptr;
};
