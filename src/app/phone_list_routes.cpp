#include "app/phone_list_routes.h"

#include "app/app_routes.h"
#include "screens/dashboard/mobile/mobile_dashboard.h"
#include "screens/dashboard/mobile/more_actions_screen.h"
#include "screens/document_lists/mobile/quotation_screen_mobile.h"
#include "screens/document_lists/mobile/sale_screen_mobile.h"
#include "screens/reports/mobile/reports_hub_mobile.h"

void installPhoneListPages()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const auto saleList = [](qint64 type) {
        return [type](const QVariant&) -> QWidget* { return new SaleScreenMobile(type); };
    };
    AppRoutes::installPhonePage(QStringLiteral("/bills"), saleList(1));
    AppRoutes::installPhonePage(QStringLiteral("/sale-bills"), saleList(2));
    AppRoutes::installPhonePage(QStringLiteral("/sale-returns"), saleList(3));
    AppRoutes::installPhonePage(QStringLiteral("/quotations"), [](const QVariant&) -> QWidget* { return new QuotationScreenMobile(); });
    AppRoutes::installPhonePage(QStringLiteral("/dashboard"), [](const QVariant&) -> QWidget* { return new MobileDashboard(); });
    AppRoutes::installPhonePage(QStringLiteral("/more-actions"), [](const QVariant&) -> QWidget* { return new MoreActionsScreen(); });
    AppRoutes::installPhonePage(QStringLiteral("/reports"), [](const QVariant&) -> QWidget* { return new ReportsHubMobile(); });
}
