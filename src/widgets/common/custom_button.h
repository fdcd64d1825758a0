#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>
#include <optional>

// The shared primary button: filled in the theme's primary colour (or `color`), as wide as its
// parent, 48 high by default. Without an action it is drawn disabled and ignores clicks.
class CustomButton : public QPushButton {
    Q_OBJECT
public:
    CustomButton(const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr,
                 int height = 48, std::optional<QColor> color = std::nullopt);

    void setOnPressed(std::function<void()> onPressed);
    void setColor(std::optional<QColor> color);

private:
    void restyle();
    std::function<void()> m_onPressed;
    std::optional<QColor> m_color;
};
