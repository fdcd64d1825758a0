#include "widgets/common/not_available_screen.h"

#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/secondary_button.h"

#include <QLabel>
#include <QVBoxLayout>

NotAvailableScreen::NotAvailableScreen(const QString& routeName, QWidget* parent)
    : QWidget(parent)
    , m_routeName(routeName)
    , m_title(new QLabel(this))
    , m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("notAvailableScreen"));
    setAutoFillBackground(true);
    auto* col = new QVBoxLayout(this);
    col->setAlignment(Qt::AlignCenter);
    col->setSpacing(0);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(AppIcons::Icon::info, 56, AppColors::primaryBlue.lighter(150)));
    icon->setAlignment(Qt::AlignCenter);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    col->addSpacing(16);
    m_title->setObjectName(QStringLiteral("notAvailableTitle"));
    m_title->setFont(AppTheme::baseFont(20, QFont::Bold));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::primaryBlue)));
    col->addWidget(m_title);
    col->addSpacing(8);
    m_message->setObjectName(QStringLiteral("notAvailableMessage"));
    m_message->setFont(AppTheme::baseFont(15));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(m_message);
    col->addSpacing(6);
    auto* route = new QLabel(routeName, this);
    route->setObjectName(QStringLiteral("notAvailableRoute"));
    route->setFont(AppTheme::baseFont(12));
    route->setAlignment(Qt::AlignCenter);
    route->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(route);
    col->addSpacing(24);
    m_back = new SecondaryButton(QString(), [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->pop();
    }, this, 4, 40);
    m_back->setObjectName(QStringLiteral("notAvailableBackButton"));
    m_back->setMinimumWidth(140);
    col->addWidget(m_back, 0, Qt::AlignHCenter);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &NotAvailableScreen::retranslateUi);
    retranslateUi();
}

void NotAvailableScreen::showEvent(QShowEvent* event)
{
    Navigator* nav = Navigator::of(this);
    m_back->setVisible(nav && nav->canPop() && nav->currentPage() == this);
    QWidget::showEvent(event);
}

void NotAvailableScreen::retranslateUi()
{
    m_title->setText(loc("notAvailableTitle"));
    m_message->setText(loc("notAvailableMessage"));
    m_back->setText(loc("back"));
}
