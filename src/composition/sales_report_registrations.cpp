#include "composition/sales_report_registrations.h"
#include "composition/report_sources_install.h"

#include "cubit/reports/expanse_category_report_cubit.h"
#include "cubit/reports/expanse_transaction_report_cubit.h"
#include "cubit/reports/invoice_report_cubit.h"
#include "cubit/reports/purchase_bill_report_cubit.h"
#include "cubit/reports/purchase_report_cubit.h"
#include "cubit/reports/sale_report_cubit.h"
#include "cubit/reports/sale_return_report_cubit.h"
#include "repositories/reports/invoice_report_repository.h"
#include "repositories/reports/purchase_bill_report_repository.h"
#include "composition/service_locator.h"

namespace {

template <typename Repository>
void repository(ServiceLocator& locator)
{
    locator.registerLazySingleton<Repository>([] { return std::make_shared<Repository>(getIt().get<AppDatabase>()); });
}

template <typename Holder, typename Repository>
void holder(ServiceLocator& locator)
{
    locator.registerFactory<Holder>([] { return std::make_unique<Holder>(getIt().get<Repository>()); });
}

} // namespace

void registerSalesReportServices(ServiceLocator& locator)
{
    installReportSources();
    repository<SaleReportRepository>(locator);
    repository<InvoiceReportRepository>(locator);
    repository<SaleReturnReportRepository>(locator);
    repository<PurchaseReportRepository>(locator);
    repository<PurchaseBillReportRepository>(locator);
    repository<ExpanseCategoryReportRepository>(locator);
    repository<ExpanseTransactionReportRepository>(locator);
    holder<SaleReportCubit, SaleReportRepository>(locator);
    holder<InvoiceReportCubit, InvoiceReportRepository>(locator);
    locator.registerFactory<SaleReturnReportCubit>(
        [] { return std::make_unique<SaleReturnReportCubit>(getIt().get<SaleReturnReportRepository>(), getIt().get<AppDatabase>()); });
    holder<PurchaseReportCubit, PurchaseReportRepository>(locator);
    holder<PurchaseBillReportCubit, PurchaseBillReportRepository>(locator);
    holder<ExpanseCategoryReportCubit, ExpanseCategoryReportRepository>(locator);
    holder<ExpanseTransactionReportCubit, ExpanseTransactionReportRepository>(locator);
}
