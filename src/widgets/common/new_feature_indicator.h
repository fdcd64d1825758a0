#pragma once

#include <QColor>
#include <QWidget>

class QPropertyAnimation;
class QVariantAnimation;

// Whether a feature has been opened once on this device (a boolean under its key in the
// encrypted preference store; absent reads as not visited).
class NewFeatureHelper {
public:
    static bool isVisited(const QString& key);
    // Stores true under the key; a failing store is logged, never thrown.
    static void markVisited(const QString& key);
};

// The pulsing yellow "NEW" pill beside a new feature until it has been visited. It reads the flag
// once, when made; a visited feature's badge takes no space. The pulse stops while the
// application is inactive or the badge is hidden.
class NewFeatureTag : public QWidget {
    Q_OBJECT
public:
    NewFeatureTag(const QString& newFeatureKey, QColor textColor = QColor::fromRgba(0xFF222B45), qreal fontSize = 9,
                  QWidget* parent = nullptr);

    bool isVisitedFlag() const { return m_visited; }
    // "NEW" in the interface language.
    QString text() const;
    bool isPulsing() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updatePulse();

    QString m_key;
    QColor m_textColor;
    qreal m_fontSize;
    bool m_visited = false;
    qreal m_scale = 1.0;
    QVariantAnimation* m_pulse;
};
