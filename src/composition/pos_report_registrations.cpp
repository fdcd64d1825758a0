#include "composition/pos_report_registrations.h"
#include "composition/report_sources_install.h"

#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_cubit.h"
#include "cubit/reports/daily_sales_report/daily_sales_report_cubit.h"
#include "cubit/reports/payment_mode_report/payment_mode_report_cubit.h"
#include "cubit/reports/tax_summary_report/tax_summary_report_cubit.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/sale_repository.h"
#include "composition/service_locator.h"

void registerPosReportServices(ServiceLocator& locator)
{
    installReportSources();
    locator.registerFactory<CounterWiseSalesReportCubit>(
        [] { return std::make_unique<CounterWiseSalesReportCubit>(getIt().get<SaleRepository>()); });
    locator.registerFactory<DailySalesReportCubit>([] { return std::make_unique<DailySalesReportCubit>(getIt().get<SaleRepository>()); });
    locator.registerFactory<TaxSummaryReportCubit>([] { return std::make_unique<TaxSummaryReportCubit>(getIt().get<SaleRepository>()); });
    locator.registerFactory<PaymentModeReportCubit>(
        [] { return std::make_unique<PaymentModeReportCubit>(getIt().get<AccountTransactionRepository>()); });
}
