#include "widgets/layouts/desktop/internal_app_bar.h"

#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "widgets/common/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

InternalAppBar::InternalAppBar(const QString& title, std::vector<QWidget*> actions, bool showBottomBorder, QWidget* parent)
    : HeaderBarBase(parent)
    , m_showBottomBorder(showBottomBorder)
{
    auto* row = startRow(QStringLiteral("internalAppBar"), 56, QMargins(8, 0, 12, 0), 8);
    makeBack(QStringLiteral("internalAppBarBack"), 22, AppColors::primaryBlue);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (ModalOverlay* overlay = ModalOverlay::of(this)) {
            overlay->closeWith();
            return;
        }
        if (Navigator* nav = Navigator::of(this))
            nav->maybePop();
    });
    row->addWidget(m_back);
    placeTitle(row, new QLabel(title, this), QStringLiteral("internalAppBarTitle"), cssColor(AppColors::primaryBlue));
    placeActions(row, actions);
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
