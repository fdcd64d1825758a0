#pragma once

#include <QFrame>

class QVBoxLayout;

// The white rounded surface of a dialog drawn in the window's modal layer.
class DialogCard : public QFrame {
    Q_OBJECT
public:
    explicit DialogCard(int radius = 16, QWidget* parent = nullptr);

    // Places `body` inside the card (taken over).
    void setBody(QWidget* body);
    QVBoxLayout* bodyLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
    QVBoxLayout* m_layout;
};
