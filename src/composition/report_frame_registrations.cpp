#include "composition/report_frame_registrations.h"
#include "composition/report_sources_install.h"

#include "cubit/reports/filters/expanse_category_report_filter_cubit.h"
#include "cubit/reports/filters/expanse_transaction_report_filter_cubit.h"
#include "cubit/reports/filters/invoice_report_filter_cubit.h"
#include "cubit/reports/filters/item_detail_report_filter_cubit.h"
#include "cubit/reports/filters/low_stock_report_filter_cubit.h"
#include "cubit/reports/filters/party_report_filter_cubit.h"
#include "cubit/reports/filters/party_statement_report_filter_cubit.h"
#include "cubit/reports/filters/product_pl_report_filter_cubit.h"
#include "cubit/reports/filters/purchase_bill_report_filter_cubit.h"
#include "cubit/reports/filters/purchase_report_filter_cubit.h"
#include "cubit/reports/filters/sale_report_filter_cubit.h"
#include "cubit/reports/filters/sale_return_report_filter_cubit.h"
#include "cubit/reports/filters/stock_detail_report_filter_cubit.h"
#include "cubit/reports/filters/stock_summary_report_filter_cubit.h"
#include "cubit/reports/report_pick_choices.h"
#include "cubit/reports/reports_cubit.h"
#include "db/app_database.h"
#include "composition/service_locator.h"
#include "services/staff_permission_service.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_sheet_frame.h"

namespace {

template <typename T>
void filter(ServiceLocator& locator)
{
    locator.registerFactory<T>([] { return std::make_unique<T>(); });
}

} // namespace

void registerReportFrameServices(ServiceLocator& locator)
{
    installReportSources();
    locator.registerLazySingleton<reports::ReportFileWriter>(
        [] {
            // PDF designs, then spreadsheet designs, then the plain layout of any report.
            return std::make_shared<reports::ReportPdfWriter>(
                std::make_shared<reports::ReportSheetWriter>(std::make_shared<reports::GenericReportFileWriter>()));
        });
    locator.registerLazySingleton<ReportPickChoices>([] { return std::make_shared<ReportPickChoices>(getIt().get<AppDatabase>()); });
    locator.registerFactory<ReportsCubit>([] {
        // A program without the permission service (a headless tool) lists every report.
        auto& registry = getIt();
        return std::make_unique<ReportsCubit>(registry.isRegistered<StaffPermissionService>() ? registry.get<StaffPermissionService>() : nullptr);
    });
    filter<SaleReportFilterCubit>(locator);
    filter<InvoiceReportFilterCubit>(locator);
    filter<PurchaseBillReportFilterCubit>(locator);
    filter<PartyStatementReportFilterCubit>(locator);
    filter<ProductPLReportFilterCubit>(locator);
    filter<ExpanseCategoryReportFilterCubit>(locator);
    filter<PurchaseReportFilterCubit>(locator);
    filter<StockSummaryReportFilterCubit>(locator);
    filter<StockDetailReportFilterCubit>(locator);
    filter<LowStockReportFilterCubit>(locator);
    filter<ItemDetailReportFilterCubit>(locator);
    filter<SaleReturnReportFilterCubit>(locator);
    filter<ExpanseTransactionReportFilterCubit>(locator);
    filter<PartyReportFilterCubit>(locator);
}
