#pragma once

#include <QPushButton>

#include <functional>
#include <optional>

// The light, text-style button: #F6F8FA background, label in the primary colour (15, semi-bold).
class SecondaryButton : public QPushButton {
    Q_OBJECT
public:
    SecondaryButton(const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr,
                    int radius = 4, std::optional<int> height = std::nullopt);

private:
    void restyle();
    int m_radius;
};
