#include "widgets/line_items/collapsible_card.h"

#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

CollapsibleCard::CollapsibleCard(bool withAddButton, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("collapsibleCard"));
    setStyleSheet(QStringLiteral("#collapsibleCard{background:white;border:1px solid #E3E8F0;border-radius:8px;}"
                                 "#cardHead:focus{background:#F5F8FF;border-radius:8px;}"));
    auto* v = bareLayout<QVBoxLayout>(this, 0);
    m_head = new QWidget(this);
    m_head->setObjectName(QStringLiteral("cardHead"));
    m_head->setCursor(Qt::PointingHandCursor);
    // A Tab stop: Space or Enter opens and closes the card from the keyboard.
    m_head->setFocusPolicy(Qt::TabFocus);
    m_head->setAttribute(Qt::WA_StyledBackground);
    m_head->installEventFilter(this);
    auto* h = new QHBoxLayout(m_head);
    h->setContentsMargins(14, 10, 14, 10);
    m_chevron = new QLabel(QStringLiteral("▾"), m_head);
    m_chevron->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:14px;"));
    h->addWidget(m_chevron);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    m_title = new QLabel(m_head);
    m_title->setStyleSheet(QStringLiteral("font-size:14px;font-weight:600;color:#222B45;"));
    m_badge = new QLabel(m_head);
    m_badge->setObjectName(QStringLiteral("cardBadge"));
    m_badge->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:8px;padding:0 6px;font-size:11px;")
                               .arg(AppColors::primaryBlue.name()));
    m_badge->hide();
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_badge);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    m_subtitle = new QLabel(m_head);
    m_subtitle->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:11px;"));
    texts->addWidget(m_subtitle);
    h->addLayout(texts, 1);
    if (withAddButton) {
        m_add = new QToolButton(m_head);
        m_add->setObjectName(QStringLiteral("cardAdd"));
        m_add->setAutoRaise(true);
        m_add->setText(QStringLiteral("⊕"));
        m_add->setStyleSheet(QStringLiteral("font-size:18px;"));
        h->addWidget(m_add);
    }
    v->addWidget(m_head);
    m_bodyWidget = new QWidget(this);
    m_bodyWidget->setObjectName(QStringLiteral("cardBody"));
    m_body = new QVBoxLayout(m_bodyWidget);
    m_body->setContentsMargins(14, 0, 14, 12);
    m_bodyWidget->hide();
    v->addWidget(m_bodyWidget);
}

void CollapsibleCard::setTitle(const QString& title)
{
    m_title->setText(title);
}

void CollapsibleCard::setSubtitle(const QString& subtitle, bool italic)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:11px;%1").arg(italic ? QStringLiteral("font-style:italic;") : QString()));
}

void CollapsibleCard::setBadge(int count)
{
    m_badge->setText(QString::number(count));
    m_badge->setVisible(count > 0);
}

void CollapsibleCard::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_chevron->setText(expanded ? QStringLiteral("▴") : QStringLiteral("▾"));
    m_bodyWidget->setVisible(expanded);
    emit expandedChanged(expanded);
}

bool CollapsibleCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_head && event->type() == QEvent::MouseButtonRelease) {
        setExpanded(!m_expanded);
        return true;
    }
    if (watched == m_head && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            setExpanded(!m_expanded);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
