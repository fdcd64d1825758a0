#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

// The rights of the money screens, checked where an action runs (not only by the menu that led
// to the screen).
namespace money_rights {

inline const QString paymentsIn = QStringLiteral("payments_in");
inline const QString paymentsOut = QStringLiteral("payments_out");
inline const QString bank = QStringLiteral("add_edit_bank");
inline const QString cash = QStringLiteral("cash_account");

// True when the signed-in user may use the module `key`: the owner always, staff by their role.
// A program without the permission service (a headless tool) allows everything.
QCoro::Task<bool> allows(QString key);
// `allows` for an action of `screen`: true when the module is allowed and the screen is still
// there; a refusal is shown while the screen is.
QCoro::Task<bool> allowedOn(QPointer<QObject> screen, QString key);
// True when any of the keys is allowed.
QCoro::Task<bool> allowsAny(QStringList keys);
// The key of payments in (1) or out (2).
QString paymentKey(qint64 paymentType);
// Shows the refusal as an error toast.
void showRefused();

} // namespace money_rights
