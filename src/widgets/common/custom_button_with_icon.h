#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPushButton>

#include <functional>
#include <optional>

// A filled button with an icon and a label (corner radius 6, no elevation). In compact mode it is
// only as wide as its content.
class CustomButtonWithIcon : public QPushButton {
    Q_OBJECT
public:
    struct Options {
        std::optional<QColor> backgroundColor; // the theme's primary colour when absent
        QColor foregroundColor = Qt::white;
        int height = 40;
        int radius = 6;
        std::optional<QFont> textStyle; // 16, bold when absent
        bool compact = false;
    };

    CustomButtonWithIcon(const QString& label, const QIcon& icon, std::function<void()> onPressed,
                         Options options, QWidget* parent = nullptr);
    CustomButtonWithIcon(const QString& label, const QIcon& icon, std::function<void()> onPressed,
                         QWidget* parent = nullptr);
};
