#include "widgets/common/custom_button.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"


CustomButton::CustomButton(const QString& label, std::function<void()> onPressed, QWidget* parent, int height,
                           std::optional<QColor> color)
    : QPushButton(label, parent)
    , m_color(color)
{
    setProperty("variant", QStringLiteral("primary"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFont(AppTheme::baseFont(15, QFont::Bold));
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
    setOnPressed(std::move(onPressed));
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &CustomButton::restyle);
    restyle();
}

void CustomButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    setEnabled(static_cast<bool>(m_onPressed));
}

void CustomButton::setColor(std::optional<QColor> color)
{
    m_color = color;
    restyle();
}

void CustomButton::restyle()
{
    const QColor c = m_color.value_or(AppColors::primaryBlue);
    const QString css = QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;padding:0 16px;}"
                                       "QPushButton:hover{background:%2;}"
                                       "QPushButton:disabled{background:%3;color:%4;}")
                            .arg(cssColor(c), cssColor(c.darker(110)), cssColor(AppColors::border),
                                 cssColor(AppColors::textGrey));
    if (styleSheet() != css)
        setStyleSheet(css);
}
