#include "app/phone_money_routes.h"

#include "cubit/account/account_cubit.h"
#include "app/app_routes.h"
#include "widgets/layouts/route_guard.h"
#include "screens/bank/mobile/bank_screen_mobile.h"
#include "screens/parties/mobile/party_screen_mobile.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "screens/payments/shared/money_rights.h"
#include "composition/service_locator.h"
#include "generated/app_localizations.h"

namespace phone_money_routes {

namespace {

QWidget* cashDetails()
{
    auto cubit = std::shared_ptr<AccountCubit>(getIt().create<AccountCubit>().release());
    auto* page = new BankScreenDetailsMobile(std::nullopt, true, cubit);
    money_phone::adoptBar(page, loc("pmnBankDetails"), page->barActions());
    return page;
}

} // namespace

QWidget* cashAccountDetails(const QVariant&)
{
    return new RouteGuard(money_rights::cash, [] { return cashDetails(); });
}

void install()
{
    // A route keeps a phone screen installed in its place (tests put their own).
    const auto put = [](const char* route, AppRoutes::Builder builder) {
        const QString name = QString::fromLatin1(route);
        if (!AppRoutes::hasPhonePage(name))
            AppRoutes::installPhonePage(name, std::move(builder));
    };
    put("/parties", [](const QVariant& args) -> QWidget* {
        std::optional<int> index;
        if (args.isValid() && !args.isNull() && args.canConvert<int>())
            index = args.toInt();
        return new PartyTabScreenMobile(index);
    });
    put("/bank", [](const QVariant&) -> QWidget* {
        auto* screen = new BankScreenMobile();
        money_phone::adoptBar(screen, loc("pmnBankAccounts"), screen->barActions());
        return screen;
    });
    // The phone has no cash list: the cash route shows the cash account itself.
    put("/cash_acc", [](const QVariant&) -> QWidget* { return cashDetails(); });
    put("/cash_mobile_acc", cashAccountDetails);
}

} // namespace phone_money_routes
