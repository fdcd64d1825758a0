// The report screens, each a declaration on the report frame: its state holder, its filters and
// what its columns add to the document the holder builds.

#include "screens/reports/report_declaration_kit.h"

#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_cubit.h"
#include "cubit/reports/daily_sales_report/daily_sales_report_cubit.h"
#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/gst_rate_report_cubit.h"
#include "cubit/reports/gstr1_report_cubit.h"
#include "cubit/reports/expanse_category_report_cubit.h"
#include "cubit/reports/party_report_cubit.h"
#include "cubit/reports/party_statement_report_cubit.h"
#include "cubit/reports/expanse_transaction_report_cubit.h"
#include "cubit/reports/invoice_report_cubit.h"
#include "cubit/reports/item_detail_report_rows.h"
#include "cubit/reports/payment_mode_report/payment_mode_report_cubit.h"
#include "cubit/reports/purchase_bill_report_cubit.h"
#include "cubit/reports/purchase_report_cubit.h"
#include "cubit/reports/reports_cubit.h"
#include "cubit/reports/sale_report_cubit.h"
#include "cubit/reports/sale_return_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "cubit/reports/stock_report_cubits.h"
#include "cubit/reports/tax_summary_report/tax_summary_report_cubit.h"
#include "generated/app_localizations.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/utills.h"

#include <any>
#include <cmath>

namespace report_screens {

using namespace declaration_kit;

namespace {
// How the daily sales, tax summary and payment mode screens write their day (the counter-wise
// screen writes it as the day book does).
const QString kPosDayPattern = QStringLiteral("dd-MM-yyyy");
} // namespace

// Builds the declaration in two steps: title and messages come from the type alone, then the
// matching case adds filters, columns, cards and source. Nothing is read here, since `d.source` is
// a factory that the frame calls once it builds its widgets, and only that call creates the state
// holder. What a case does not set keeps its default. The switch has no default label, so a
// compiler that checks enum switches can point out a report type without a case.
ReportDeclaration declarationFor(ReportType type)
{
    ReportDeclaration d;
    d.type = type;
    d.title = reports::reportCatalogTitle(type);
    d.messages = messagesFor(type);
    switch (type) {
    case ReportType::salesReport:
        // The filters are bit flags joined with `|`, and the frame tests each by its own bit.
        d.filters = periodFilter | paymentModeFilter;
        d.source = [] {
            // Both template arguments are spelled out because the loaded type cannot be deduced
            // from a lambda passed as a `std::function`. The fetch must take from, mode, to and
            // page in that order. It serves page 0 only, and later pages go through the holder's
            // `loadPage()`.
            return pagedByPeriodAndMode<SaleReportCubit, SaleReportLoaded>(&SaleReportCubit::fetchSaleReports, [](const SaleReportLoaded& l) {
                return sales_report_documents::saleReport(l.rows, l.totals, l.period, l.paymentMode);
            });
        };
        break;
    case ReportType::purchaseReport:
        d.filters = periodFilter | paymentModeFilter;
        d.source = [] {
            return pagedByPeriodAndMode<PurchaseReportCubit, PurchaseReportLoaded>(&PurchaseReportCubit::fetchReport, [](const PurchaseReportLoaded& l) {
                return sales_report_documents::purchaseReport(l.rows, l.totals, l.period, l.paymentMode);
            });
        };
        break;
    case ReportType::invoiceReport:
        d.filters = periodFilter;
        d.source = [] {
            // No payment mode here, so the fetch takes just from, to and page. The document gets
            // the rows of the loaded page together with the totals of the whole period.
            return pagedByPeriod<InvoiceReportCubit, InvoiceReportLoaded>(
                &InvoiceReportCubit::fetchInvoiceReports,
                [](const InvoiceReportLoaded& l) { return sales_report_documents::invoiceReport(l.rows, l.totals, l.period); });
        };
        break;
    case ReportType::purchaseBillReport:
        d.filters = periodFilter;
        d.source = [] {
            return pagedByPeriod<PurchaseBillReportCubit, PurchaseBillReportLoaded>(
                &PurchaseBillReportCubit::fetchPurchaseBillReports,
                [](const PurchaseBillReportLoaded& l) { return sales_report_documents::purchaseBillReport(l.rows, l.totals, l.period); });
        };
        break;
    case ReportType::salesReturn:
        d.filters = periodFilter;
        // No layout function is passed, so `whole()` takes the holder's own `document()`, and the
        // row count comes from that document's first table.
        d.source = [] { return wholeByPeriod<SaleReturnReportCubit>(&SaleReturnReportCubit::fetchSaleReturnReports); };
        break;
    case ReportType::expenseTransactionReport:
        d.filters = periodFilter;
        // Ten columns: the row position, then document columns 0 to 8.
        d.columns = columns({{kRowPosition, N}, {0, M}, {1, M}, {2, W}, {3, M}, {4, M}, {5, M}, {6, M}, {7, M}});
        // One key for ten columns: `headed()` works by place in the list, so it names the position
        // column and leaves the other nine as they were.
        headed(d.columns, {"rssSrNo"});
        d.source = [] { return wholeByPeriod<ExpanseTransactionReportCubit>(&ExpanseTransactionReportCubit::fetchExpanseTransactionReports); };
        break;
    case ReportType::expenseCategoryReport:
        d.filters = periodFilter | categoryTypeFilter;
        d.source = [] {
            // The loader is written out because this fetch takes the category type before the
            // period, a shape `wholeByPeriod()` does not accept.
            return whole<ExpanseCategoryReportCubit>([](ExpanseCategoryReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                auto task = h.fetchExpanseCategoryReports(f.categoryType, f.from, f.to);
                co_await std::move(task);
            });
        };
        break;
    case ReportType::lowStock:
        d.filters = periodFilter;
        d.columns = columns({{0, N}, {1, W}, {2, W}, {3, M}, {4, M}, {5, M}, {6, M}, {7, N}, {8, M}, {9, M}});
        // Keys pair with columns by place, not by source number, so a column that is moved or
        // inserted must take its key along. The seventh entry, source 6, gets "rsStShortage" here.
        // A list that is too short leaves the last columns unnamed, and surplus keys are ignored.
        headed(d.columns, {"rsStSrNo", "rsPlItemName", "rsStDescription", "rsStCategory", "rsStCurrentStock", "rsStMinStock", "rsStShortage",
                           "rsStUnit", "rsStLastPurchaseRate", "rsStLastPurchaseDate"});
        d.source = [] { return wholeByPeriod<LowStockReportCubit>(&LowStockReportCubit::fetchReport); };
        break;
    case ReportType::todaysStockReport:
        d.filters = oneDayFilter;
        d.columns = columns({{0, N}, {1, W}, {2, M}, {3, M}, {4, N}, {5, M}, {6, M}, {7, M}, {8, M}});
        headed(d.columns, {"rsStSrNo", "rsPlItemName", "rsStItemCode", "rsStCategory", "rsStUnit", "rsStOpeningBalance", "rsStPurchaseQty",
                           "rsPlSaleQty", "rsStClosingBalance"});
        d.source = [] {
            return whole<TodaysStockReportCubit>([](TodaysStockReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                // The day goes on as the optional it is, without the fallback to the current
                // moment that `oneDay()` makes.
                auto task = h.fetchTodaysStockReport(f.day);
                co_await std::move(task);
            });
        };
        break;
    case ReportType::productPLReport:
        d.filters = periodFilter;
        // The second list names the sources the user may sort by, here all nine. Reports that
        // leave it out get columns that are not marked sortable by `columns()`.
        d.columns = columns({{0, W}, {1, N}, {2, N}, {3, M}, {4, M}, {5, M}, {6, M}, {7, M}, {8, M}}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        // The index is a place in `d.columns`, so this must come after the list is filled. The
        // column at place 8 is net profit: -12.5 is drawn red, 12.5 green, and 0 keeps the normal
        // colour.
        d.columns[8].colour = [](const QVariant& cell, const std::vector<QVariant>&) { return signColour(cell); };
        headed(d.columns, {"rsPlItemName", "rsPlQty", "rsPlSaleQty", "rsPlSaleAmount", "rsPlDiscount", "rsPlTax", "rsPlPurchaseCost",
                           "rsPlTotalCost", "rsPlNetProfit"});
        d.source = [] {
            return whole<ProductPLReportCubit>([](ProductPLReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                // No filter on this screen supplies the first argument, so it goes empty, followed
                // by the period.
                auto task = h.fetchReports(std::nullopt, f.from, f.to);
                co_await std::move(task);
            });
        };
        break;
    case ReportType::dailySalesSummary:
        d.filters = oneDayFilter;
        d.dayPattern = kPosDayPattern;
        d.cards = true;
        // The kinds follow this report's own cards: a number, a quantity, then two amounts. The
        // other card reports have other orders, so the list cannot be shared between them.
        d.cardKinds = {reports::ColumnKind::number, reports::ColumnKind::quantity, reports::ColumnKind::amount, reports::ColumnKind::amount};
        d.source = [] { return oneDay<DailySalesReportCubit>(); };
        break;
    case ReportType::paymentModeReport:
        d.filters = oneDayFilter;
        d.dayPattern = kPosDayPattern;
        d.cards = true;
        d.cardKinds = {reports::ColumnKind::number, reports::ColumnKind::amount, reports::ColumnKind::amount, reports::ColumnKind::amount};
        // Must be set before the colour below, which indexes place 1 of this list.
        d.columns = columns({{0, M}, {1, M}, {2, W}, {3, M}, {4, M}, {5, M}});
        // The mode in its colour: cash green, card blue, UPI orange, wallet purple, others grey.
        d.columns[1].colour = [](const QVariant& cell, const std::vector<QVariant>&) -> std::optional<QColor> {
            // The cell holds text, so it is matched against words in the language on screen. The
            // match works only while the holder writes the mode with the same translations.
            const QString mode = cell.toString();
            if (mode == loc("posRptModeCash"))
                return QColor(0x43, 0xA0, 0x47);
            if (mode == loc("posRptModeUpi"))
                return QColor(0xF5, 0x7C, 0x00);
            return QColor(0x8F, 0x9B, 0xB3);
        };
        d.source = [] { return oneDay<PaymentModeReportCubit>(); };
        break;
    case ReportType::taxSummaryReport:
        d.filters = oneDayFilter;
        d.dayPattern = kPosDayPattern;
        d.cards = true;
        d.cardKinds = {reports::ColumnKind::amount, reports::ColumnKind::amount, reports::ColumnKind::amount, reports::ColumnKind::number};
        d.source = [] { return oneDay<TaxSummaryReportCubit>(); };
        break;
    case ReportType::counterWiseSales:
        d.filters = oneDayFilter | terminalFilter;
        d.dayPattern = QStringLiteral("dd/MM/yyyy");
        d.source = [] {
            // Picks the fewest holder calls for what changed. With the same terminal and a new day
            // only `updateDate()` runs, with the same day only `updateTerminal()` runs, even for
            // an unchanged terminal, and when both changed the terminal goes first and the day
            // follows.
            return whole<CounterWiseSalesReportCubit>([](CounterWiseSalesReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                const QDateTime day = f.day.value_or(QDateTime::currentDateTime());
                // An empty id means no terminal is chosen, which the holder is told with nullopt
                // rather than an empty string.
                const std::optional<QString> terminal = f.terminalId.isEmpty() ? std::nullopt : std::optional<QString>(f.terminalId);
                // Compares the whole moment, not just the date. The frame sets the day once and
                // keeps it, so a later terminal choice finds it equal. A holder still in its first
                // state has read nothing, so its day does not count as the same.
                const bool sameDay = h.state().index() != 0 && h.selectedDate() == day;
                if (terminal != h.selectedTerminalId() || sameDay) {
                    auto chosen = h.updateTerminal(terminal);
                    co_await std::move(chosen);
                    // The day has not moved, so going on to `updateDate()` would ask for the same
                    // day a second time.
                    if (sameDay)
                        co_return;
                }
                auto task = h.updateDate(day);
                co_await std::move(task);
            });
        };
        break;
    case ReportType::stockSummary:
        d.filters = periodFilter | searchFilter;
        d.columns = columns({{0, W}, {1, M}, {2, W}, {3, M}, {4, M}, {5, M}, {6, M}});
        headed(d.columns, {"rsPlItemName", "rsStItemCode", "rsStDescription", "rsStSalePrice", "rsStPurchasePrice", "rsStStockQty",
                           "rsStStockValue"});
        d.source = [] {
            return whole<StockSummaryReportCubit>([](StockSummaryReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                // Text made of spaces alone counts as no search.
                const std::optional<QString> search = f.search.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(f.search);
                // The search stands between the two ends of the period here, while the stock
                // detail fetch takes it last.
                auto task = h.fetchStockSummaryReport(f.from, search, f.to);
                co_await std::move(task);
            });
        };
        break;
    case ReportType::stockDetail:
        d.filters = periodFilter | searchFilter;
        // Ten columns from sources 0 to 9, paired by place with the ten keys below.
        d.columns = columns({{0, W}, {1, M}, {2, M}, {3, M}, {4, M}, {5, M}, {6, M}, {7, M}, {8, M}, {9, M}});
        headed(d.columns, {"rsPlItemName", "rsStItemCode", "rsStBeginningQty", "rsStQtyIn", "rsStQtyOut", "rsStClosingQty", "rsStSalePrice",
                           "rsStPurchasePrice", "rsStStockValue", "rsStMinStock"});
        d.source = [] {
            return whole<StockDetailReportCubit>([](StockDetailReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                const std::optional<QString> search = f.search.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(f.search);
                auto task = h.fetchStockDetailReport(f.from, f.to, search);
                co_await std::move(task);
            });
        };
        break;
    // These eight types are declared elsewhere. `d` already carries its type, title and messages,
    // so the call comes after those are set and only adds to them.
    case ReportType::dayBook:
    case ReportType::gstrRateReport:
    case ReportType::gstr1:
    case ReportType::partyStatementReport:
    case ReportType::allPartyReport:
    case ReportType::itemDetail:
    case ReportType::gstr3b:
    case ReportType::gstr2b:
        declareLedgerReport(d);
        break;
    }
    return d;
}

} // namespace report_screens
