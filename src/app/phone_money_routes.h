#pragma once

#include <QVariant>

class QWidget;

// The phone pages of the party, bank and cash routes.
namespace phone_money_routes {

// Installs the phone screens of "/parties", "/bank", "/cash_acc" and "/cash_mobile_acc" where
// none is installed (cheap; the route table calls it on every look-up).
void install();
// The cash account's details page with its own AccountCubit, opened only for a user with the
// cash account right ("/cash_mobile_acc" in either layout).
QWidget* cashAccountDetails(const QVariant& arguments);

} // namespace phone_money_routes
