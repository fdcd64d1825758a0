#include "widgets/common/section_card.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/drop_shadow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SectionCard::SectionCard(const QPixmap& icon, const QString& title, QWidget* child, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("sectionCard"));
    setStyleSheet(QStringLiteral("#sectionCard{background:white;border-radius:14px;}"));
    addDropShadow(this, 4, QPointF(0, 1), 40);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(8, 18, 8, 18);
    col->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon);
    head->addWidget(iconLabel);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    titleLabel->setFont(AppTheme::baseFont(16, QFont::Bold));
    titleLabel->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    head->addWidget(titleLabel, 1);
    col->addLayout(head);
    col->addSpacing(8);
    auto* bar = new QFrame(this);
    bar->setFixedHeight(2);
    bar->setStyleSheet(QStringLiteral("background:%1;border-radius:1px;").arg(cssColor(AppColors::secondaryBlue)));
    col->addWidget(bar);
    col->addSpacing(16);
    if (child) {
        child->setParent(this);
        col->addWidget(child);
    }
}

SummaryCard::SummaryCard(const QString& title, const QString& value, const QColor& valueColor, QWidget* parent)
    : QFrame(parent)
    , m_value(new QLabel(value, this))
{
    setObjectName(QStringLiteral("summaryCard"));
    setFixedHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("#summaryCard{background:%1;border:1px solid %2;border-radius:8px;}")
                      .arg(cssColor(AppColors::secondaryBlue), cssColor(AppColors::border)));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(8);
    auto* t = new QLabel(title, this);
    t->setFont(AppTheme::baseFont(12, QFont::DemiBold));
    t->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(cssColor(AppColors::primaryBlue)));
    col->addWidget(t);
    m_value->setObjectName(QStringLiteral("summaryValue"));
    m_value->setFont(AppTheme::baseFont(18, QFont::Bold));
    m_value->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(cssColor(valueColor)));
    col->addWidget(m_value);
}

void SummaryCard::setValue(const QString& value)
{
    m_value->setText(value);
}
