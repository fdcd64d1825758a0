#include "widgets/common/right_side_modal.h"

#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"

#include <QPointer>

QCoro::Task<QVariant> showRightSideModal(std::function<QWidget*()> builder, QWidget* context, double widthFactor,
                                         bool barrierDismissible, std::function<void(const QVariant&)> onResult)
{
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::right;
    o.barrierColor = QColor(0, 0, 0, 0x33);
    o.barrierDismissible = barrierDismissible;
    o.widthFactor = widthFactor;
    o.accessibleName = QStringLiteral("RightSideModal");
    auto* overlay = new ModalOverlay(context, builder(), o);
    overlay->open();
    const QVariant result = co_await overlay->result();
    if (onResult)
        onResult(result);
    co_return result;
}

bool closeRightSideModal(QWidget* widget, const QVariant& result)
{
    if (ModalOverlay* o = ModalOverlay::of(widget)) {
        o->closeWith(result);
        return true;
    }
    return false;
}

QCoro::Task<QVariant> showResponsiveModal(QWidget* context, QWidget* child)
{
    ModalOverlay::Options o;
    o.barrierColor = QColor(0, 0, 0, 0x8A);
    o.maxWidth = 420;
    o.insetFromEdges = 24;
    auto* card = new DialogCard(12);
    card->setBody(child);
    auto* overlay = new ModalOverlay(context, card, o);
    overlay->open();
    co_return co_await overlay->result();
}
