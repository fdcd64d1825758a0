/*
 * Answers whether the user may use a module. The other checks go through allows(), which waits for
 * the permission service to initialise before asking it.
 */
#include "screens/payments/shared/money_rights.h"

#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "composition/service_locator.h"
#include "services/staff_permission_service.h"
#include "widgets/common/common_snackbar.h"

#include <QStringList>

namespace money_rights {

QCoro::Task<bool> allows(QString key)
{
    if (!getIt().isRegistered<StaffPermissionService>())
        co_return true;
    auto service = getIt().get<StaffPermissionService>();
    co_await service->initialize();
    co_return service->isOwner() || service->hasModulePermissionByKey(key);
}

QCoro::Task<bool> allowedOn(QPointer<QObject> screen, QString key)
{
    QCoro::Task<bool> asking = allows(std::move(key));
    const bool allowed = co_await std::move(asking);
    // The screen can disappear during the wait; the answer is then false, without a message, so
    // the caller does not carry on with it.
    if (!screen)
        co_return false;
    if (!allowed)
        showRefused();
    co_return allowed;
}

QCoro::Task<bool> allowsAny(QStringList keys)
{
    // Keys are asked in order up to the first allowed one; an empty list gives false.
    for (const QString& key : keys) {
        if (co_await allows(key))
            co_return true;
    }
    co_return false;
}

QString paymentKey(qint64 paymentType)
{
    return paymentType == PaymentDirection::paymentOut ? paymentsOut : paymentsIn;
}

void showRefused()
{
    CommonSnackbar::showError(loc("msNoPermission"));
}

} // namespace money_rights
