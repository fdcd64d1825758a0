#include "widgets/empty_state_message.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

EmptyStateMessage::EmptyStateMessage(const QPixmap& icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(title, this))
    , m_subtitle(new QLabel(subtitle, this))
{
    // Centred by stretches, not by aligning the whole column: the texts then take the full width
    // and wrap into as many lines as a narrow phone needs.
    auto* col = new QVBoxLayout(this);
    col->setSpacing(0);
    col->addStretch(1);
    m_icon->setObjectName(QStringLiteral("emptyStateIcon"));
    m_icon->setPixmap(icon);
    m_icon->setAlignment(Qt::AlignCenter);
    col->addWidget(m_icon, 0, Qt::AlignHCenter);
    col->addSpacing(16);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_title->setFont(AppTheme::baseFont(20, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::primaryBlue)));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    col->addWidget(m_title);
    col->addSpacing(8);
    m_subtitle->setObjectName(QStringLiteral("emptyStateSubtitle"));
    m_subtitle->setFont(AppTheme::baseFont(15));
    m_subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setVisible(!subtitle.isEmpty());
    col->addWidget(m_subtitle);
    col->addStretch(1);
}

void EmptyStateMessage::setIcon(const QPixmap& icon)
{
    m_icon->setPixmap(icon);
}

void EmptyStateMessage::setTitle(const QString& title)
{
    m_title->setText(title);
}

void EmptyStateMessage::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}
