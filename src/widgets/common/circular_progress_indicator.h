#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// An indeterminate spinning arc.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgressIndicator(QWidget* parent = nullptr, int diameter = 36);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    QColor m_color;
    int m_angle = 0;
    bool m_customColor = false;
};

// A page (or row) holding only an indicator in its middle: what a content stack shows while its
// content loads.
QWidget* progressPage(QWidget* parent = nullptr);
