#include "widgets/common/custom_button_with_icon.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"

CustomButtonWithIcon::CustomButtonWithIcon(const QString& label, const QIcon& icon, std::function<void()> onPressed,
                                           QWidget* parent)
    : CustomButtonWithIcon(label, icon, std::move(onPressed), Options{}, parent)
{
}

CustomButtonWithIcon::CustomButtonWithIcon(const QString& label, const QIcon& icon, std::function<void()> onPressed,
                                           Options options, QWidget* parent)
    : QPushButton(icon, label, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFont(options.textStyle.value_or(AppTheme::baseFont(16, QFont::Bold)));
    setFixedHeight(options.height);
    setIconSize(QSize(18, 18));
    const QColor bg = options.backgroundColor.value_or(AppColors::primaryBlue);
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:%3px;padding:0 %4px;}"
                                 "QPushButton:hover{background:%5;}QPushButton:disabled{background:%6;color:%7;}")
                      .arg(cssColor(bg), cssColor(options.foregroundColor))
                      .arg(options.radius)
                      .arg(options.compact ? 10 : 16)
                      .arg(cssColor(bg.darker(110)), cssColor(AppColors::border), cssColor(AppColors::textGrey)));
    setSizePolicy(options.compact ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (onPressed)
        connect(this, &QPushButton::clicked, this, [f = std::move(onPressed)] { f(); });
    else
        setEnabled(false);
}
