#include "screens/payments/shared/payment_link_view.h"

PaymentLinkView::PaymentLinkView(PaymentLinkArgs args, QWidget* parent)
    : QWidget(parent)
    , m_link(std::move(args))
{
}

PaymentLinkView::Page PaymentLinkView::page() const
{
    if (m_link.loading())
        return Page::loading;
    return m_link.model()->offered().empty() ? Page::none : Page::offered;
}

void PaymentLinkView::onAutoLink()
{
    m_link.model()->autoLink();
    render();
}

void PaymentLinkView::onReset()
{
    m_link.model()->reset();
    render();
}

void PaymentLinkView::onDone()
{
    const auto links = m_link.done();
    if (links)
        emit finished(links);
}
