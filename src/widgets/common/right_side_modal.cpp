#include "widgets/common/right_side_modal.h"

#include "widgets/common/back_button_row.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"

#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/layouts/mobile/pushed_page.h"

#include <QLabel>

namespace {

// The phone layout has no side panels: the form is pushed as an inner page titled with the
// form's window title (or its own page title, then hidden with its back arrow), and the page's back step closes it with no result.
QCoro::Task<QVariant> pushFormPage(QWidget* form, Navigator* nav)
{
    QString title = form->windowTitle();
    if (auto* label = form->findChild<QLabel*>(QStringLiteral("pageTitle"))) {
        if (title.isEmpty())
            title = label->text();
        // The page's bar carries the title and the back arrow: the form's own pair beside its
        // buttons would say them twice.
        if (label->text() == title) {
            label->hide();
            if (QWidget* row = label->parentWidget())
                for (BackButtonRow* back : row->findChildren<BackButtonRow*>(Qt::FindDirectChildrenOnly))
                    back->hide();
        }
    }
    MobilePage* page = MobilePage::innerPage(title, form);
    page->setProperty("rightSideFormPage", true);
    QCoro::Task<QVariant> popped = pushPageForResult(nav, page);
    const QVariant value = co_await popped;
    co_return value;
}

} // namespace

QCoro::Task<QVariant> showRightSideModal(std::function<QWidget*()> builder, QWidget* context, double widthFactor,
                                         bool barrierDismissible, std::function<void(const QVariant&)> onResult)
{
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::right;
    o.barrierColor = QColor(0, 0, 0, 0x33);
    o.barrierDismissible = barrierDismissible;
    o.widthFactor = widthFactor;
    o.accessibleName = QStringLiteral("RightSideModal");
    if (Navigator* nav = LayoutMode::instance().isPhone() ? Navigator::of(context) : nullptr) {
        QCoro::Task<QVariant> pushed = pushFormPage(builder(), nav);
        const QVariant value = co_await pushed;
        if (onResult)
            onResult(value);
        co_return value;
    }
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
    // A form pushed as a phone page: its page leaves with the result.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->property("rightSideFormPage").toBool())
            continue;
        Navigator* nav = Navigator::of(w);
        if (nav && nav->currentPage() == w)
            return nav->pop(result);
        return false;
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

