#include "widgets/common/secondary_button.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"


SecondaryButton::SecondaryButton(const QString& label, std::function<void()> onPressed, QWidget* parent, int radius,
                                 std::optional<int> height)
    : QPushButton(label, parent)
    , m_radius(radius)
{
    setProperty("variant", QStringLiteral("secondary"));
    setCursor(Qt::PointingHandCursor);
    setFont(AppTheme::baseFont(15, QFont::DemiBold));
    if (height)
        setFixedHeight(*height);
    if (onPressed)
        connect(this, &QPushButton::clicked, this, [f = std::move(onPressed)] { f(); });
    else
        setEnabled(false);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &SecondaryButton::restyle);
    restyle();
}

void SecondaryButton::restyle()
{
    setStyleSheet(QStringLiteral("QPushButton{background:#F6F8FA;color:%1;border:none;border-radius:%2px;padding:0 16px;}"
                                 "QPushButton:hover{background:%3;}QPushButton:disabled{color:%4;}")
                      .arg(cssColor(AppColors::primaryBlue))
                      .arg(m_radius)
                      .arg(cssColor(AppColors::border), cssColor(AppColors::textGrey)));
}
