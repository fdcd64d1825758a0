#pragma once

#include "screens/payments/shared/payment_link_session.h"

#include <QWidget>

#include <optional>
#include <vector>

// What the desktop link dialog and the phone link page share around their drawing: the session,
// Auto Link and Reset (the model acts, the face draws again) and Done, which closes with the
// chosen links through `finished` (nothing while they come to more than was paid).
class PaymentLinkView : public QWidget {
    Q_OBJECT
public:
    PaymentLinkModel* model() const { return m_link.model(); }
    void onAutoLink();
    void onReset();
    void onDone();

signals:
    void finished(const std::optional<std::vector<PaymentLinkEntry>>& links);

protected:
    // The page a face shows, in the order of its pages: still loading, nothing to link, or the
    // offered transactions.
    enum class Page { loading, none, offered };

    PaymentLinkView(PaymentLinkArgs args, QWidget* parent);
    Page page() const;
    // Draws the model as it now stands.
    virtual void render() = 0;

    PaymentLinkSession m_link;
};
