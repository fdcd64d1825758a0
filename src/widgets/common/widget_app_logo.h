#pragma once

#include <QWidget>

// The application logo: the program's mark in the theme's primary colour and its name.
class WidgetAppLogo : public QWidget {
    Q_OBJECT
public:
    explicit WidgetAppLogo(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
