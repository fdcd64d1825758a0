#include "widgets/layouts/desktop/internal_app_bar.h"

#include "routes/navigator.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

InternalAppBar::InternalAppBar(const QString& title, std::vector<QWidget*> actions, bool showBottomBorder, QWidget* parent)
    : QWidget(parent)
    , m_showBottomBorder(showBottomBorder)
{
    setObjectName(QStringLiteral("internalAppBar"));
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("internalAppBarBack"));
    m_back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::primaryBlue));
    m_back->setIconSize(QSize(22, 22));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (ModalOverlay* overlay = ModalOverlay::of(this)) {
            overlay->closeWith();
            return;
        }
        if (Navigator* nav = Navigator::of(this))
            nav->maybePop();
    });
    row->addWidget(m_back);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("internalAppBarTitle"));
    m_title->setFont(AppTheme::baseFont(18, QFont::DemiBold));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::primaryBlue)));
    row->addWidget(m_title, 1);
    for (QWidget* a : actions) {
        a->setParent(this);
        row->addWidget(a);
    }
}

void InternalAppBar::showEvent(QShowEvent* event)
{
    // The page can go back when it sits in a side panel or above another route.
    bool canGoBack = ModalOverlay::of(this) != nullptr;
    if (!canGoBack) {
        Navigator* nav = Navigator::of(this);
        canGoBack = nav && nav->canPop() && nav->currentPage() && nav->currentPage()->isAncestorOf(this);
    }
    m_back->setVisible(canGoBack);
    QWidget::showEvent(event);
}

void InternalAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_showBottomBorder) {
        p.setPen(AppColors::border);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
}
