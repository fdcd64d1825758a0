/*
 * Builds the row of payment shortcuts, adding a button only for a right the user holds. Rights are
 * read once, while the bar is built, and a click just passes the payment type to the caller. With
 * neither right the bar is still returned, but without buttons.
 */
#include "screens/parties/party_payment_bar.h"

#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "screens/payments/shared/money_rights.h"
#include "utils/app_colors.h"

#include <QHBoxLayout>
#include <QPushButton>

QWidget* partyPaymentBar(QWidget* parent, QMargins margins, int spacing,
                         const std::function<QPushButton*(QWidget* bar, const QString& text, const QColor& color)>& button,
                         const std::function<void(qint64 paymentType)>& open)
{
    PermissionMixin rights;
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("partyPaymentBar"));
    bar->setStyleSheet(QStringLiteral("#partyPaymentBar { background: white; border-top: 1px solid %1; }").arg(AppColors::border.name()));
    auto* brow = new QHBoxLayout(bar);
    brow->setContentsMargins(margins);
    brow->setSpacing(spacing);
    // The factory's result is used at once, so it must return a button. The click handler copies
    // the callback and the type because it outlives this function, and the bar as context ends the
    // connection with the bar.
    auto add = [&](qint64 paymentType, const QString& text, const QColor& color, const QString& name) {
        QPushButton* b = button(bar, text, color);
        b->setObjectName(name);
        QObject::connect(b, &QPushButton::clicked, bar, [open, paymentType] { open(paymentType); });
        brow->addWidget(b, 1);
    };
    if (rights.hasPermissionFor({money_rights::paymentsIn, QStringLiteral("Payments In")}))
        add(1, loc("msPaymentIn"), AppColors::successGreen, QStringLiteral("partyPaymentIn"));
    if (rights.hasPermissionFor({money_rights::paymentsOut, QStringLiteral("Payments Out")}))
        add(2, loc("msPaymentOut"), AppColors::errorRed, QStringLiteral("partyPaymentOut"));
    return bar;
}
