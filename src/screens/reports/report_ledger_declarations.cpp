// The report screens of the ledgers and returns: the day book, the GST rate report and returns,
// the party statement, all parties and the item detail.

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
#include "screens/expenses/expense_tree.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include <any>
#include <cmath>

#include <any>
#include <cmath>

namespace report_screens {

using namespace declaration_kit;

namespace {

// The grey line under a day book entry's party: the party's own name when the entry shows a
// business name that differs from it, else nothing.
QString dayBookPersonLine(const DayBookTransactionItem& e)
{
    return hasBusinessName(e.businessName) && *e.businessName != e.partyName ? e.partyName : QString();
}

// The day book's entry kinds and payment modes as the screen names them, in the language in
// effect; the entries keep the English names their files and colours go by.
QString dayBookVoucherText(const QString& type)
{
    static const std::pair<const char*, const char*> names[] = {
        {"Sale", "dayBookVoucherSale"},         {"Sale Return", "dayBookVoucherSaleReturn"},
        {"Payment In", "dayBookVoucherPaymentIn"}, {"Purchase", "dayBookVoucherPurchase"},
        {"Purchase Return", "dayBookVoucherPurchaseReturn"}, {"Payment Out", "dayBookVoucherPaymentOut"},
        {"Expense", "dayBookVoucherExpense"}};
    for (const auto& [english, key] : names)
        if (type == QLatin1String(english))
            return loc(key);
    return type;
}

QString dayBookModeText(const QString& mode)
{
    static const std::pair<const char*, const char*> names[] = {
        {"Cash", "dayBookModeCash"},         {"Cheque", "dayBookModeCheque"}, {"Bank Transfer", "dayBookModeBankTransfer"},
        {"Internal", "dayBookModeInternal"}, {"Credit", "dayBookModeCredit"}, {"Bank", "dayBookModeBank"},
        {"UPI", "dayBookModeUpi"},           {"Card", "dayBookModeCard"},     {"Unknown", "dayBookModeUnknown"}};
    for (const auto& [english, key] : names)
        if (mode == QLatin1String(english))
            return loc(key);
    return mode; // an account's own name
}

// The day book as its screen lays it out: date, voucher type and number, party (with the person
// under a business name, a column of its own that is not shown), what the entry is, how it was
// paid, the bill, money out (Debit), money in (Credit) and what is still open, with "Total" and
// the day's two totals standing under the bill, Debit and Credit. The holder's own document keeps
// the layout of its files.
reports::ReportDocument dayBookOnScreen(const DayBookReportLoaded& loaded)
{
    using reports::ColumnKind;
    reports::ReportDocument doc = DayBookReportCubit::document(loaded);
    const auto* report = std::any_cast<DayBookReport>(&doc.source);
    if (!report || doc.tables.empty())
        return doc;
    reports::ReportTable table;
    table.columns = {{QStringLiteral("Date"), ColumnKind::date},          {QStringLiteral("Voucher Type"), ColumnKind::text},
                     {QStringLiteral("Voucher No"), ColumnKind::text},    {QStringLiteral("Party Name"), ColumnKind::text},
                     {QStringLiteral("Description"), ColumnKind::text},   {QStringLiteral("Payment Mode"), ColumnKind::text},
                     {QStringLiteral("Bill Amount"), ColumnKind::amount}, {QStringLiteral("Debit"), ColumnKind::amount},
                     {QStringLiteral("Credit"), ColumnKind::amount},      {QStringLiteral("Balance"), ColumnKind::amount},
                     {QStringLiteral("Person"), ColumnKind::text}};
    const QString transaction = loc("rsDbTransaction");
    for (const DayBookTransactionItem& e : report->entries) {
        // An expense stands by its category: the two the program seeds are named in the language.
        QString party = e.displayName();
        if (e.voucherType == QLatin1String("Expense") && e.businessName && party == *e.businessName) {
            ExpenseCategoryModel category;
            category.name = party;
            party = expense_codes::displayName(category);
        }
        table.rows.push_back({e.date, e.voucherType, e.voucherNo, party, dayBookVoucherText(e.voucherType) + QLatin1Char(' ') + transaction,
                              dayBookModeText(e.paymentMode.value_or(QStringLiteral("Cash"))), e.billAmount, e.moneyOut, e.moneyIn,
                              e.totalAmount, dayBookPersonLine(e)});
    }
    table.totals = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), loc("reportScreensTotal"),
                    report->totalMoneyOut, report->totalMoneyIn, QVariant(), QVariant()};
    doc.tables.front() = std::move(table);
    return doc;
}

// The day book's columns over dayBookOnScreen(): the voucher number and payment mode as wide as
// their headings, the balance (the last column) taking what the others leave, so every column
// and the totals under them stand within the hub's pane at 1366 x 768.
std::vector<ColumnSpec> dayBookColumns()
{
    std::vector<ColumnSpec> c = columns({{0, M}, {1, M}, {2, N}, {3, M}, {4, M}, {5, N}, {6, M}, {7, M}, {8, M}, {9, N}});
    headed(c, {"rshPsDate", "rshPsVoucherType", "rshPsVoucherNo", "rsColParty", "rsStDescription", "rpdfColPaymentMode", "dayBookBillAmount",
               "msDebit", "msCredit", "docListBalance"});
    // The kind in the language on screen; the cell keeps the English name the colour goes by.
    c[1].format = [](const QVariant& v) { return dayBookVoucherText(v.toString()); };
    // Sale green, a sale return red, an expense orange, the rest in the theme's colour.
    c[1].colour = [](const QVariant& cell, const std::vector<QVariant>&) -> std::optional<QColor> {
        const QString type = cell.toString();
        if (type == QLatin1String("Sale"))
            return AppColors::successGreen;
        if (type == QLatin1String("Sale Return"))
            return AppColors::errorRed;
        if (type == QLatin1String("Expense"))
            return QColor(0xFF, 0x98, 0x00);
        return AppColors::primaryBlue;
    };
    c[1].bold = true;
    c[3].secondLine = 10;
    c[5].alignment = Qt::AlignHCenter;
    // The bill's figure, and "Total" under it in the totals row.
    c[6].format = [](const QVariant& v) {
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        return v.isValid() ? Utils::formatAmount(v.toDouble()) : QString();
    };
    c[6].bold = true;
    c[7].colour = [](const QVariant& cell, const std::vector<QVariant>&) -> std::optional<QColor> {
        return cell.toDouble() > 0 ? std::optional<QColor>(AppColors::errorRed) : std::nullopt;
    };
    c[8].colour = [](const QVariant& cell, const std::vector<QVariant>&) -> std::optional<QColor> {
        return cell.toDouble() > 0 ? std::optional<QColor>(AppColors::successGreen) : std::nullopt;
    };
    c[9].bold = true;
    return c;
}

} // namespace

void declareLedgerReport(ReportDeclaration& d)
{
    switch (d.type) {
    case ReportType::dayBook:
        d.filters = oneDayFilter | searchFilter;
        d.dayLabel = loc("rsDbSelectDate");
        d.dayPattern = QStringLiteral("dd/MM/yyyy");
        d.searchHint = loc("rsDbSearchHint");
        // The net of the day (money in less money out) first, green when not below zero; money
        // in takes the net's colour, money out is red. The totals row stays under the table.
        d.cards = true;
        d.totalsWithCards = true;
        d.columns = dayBookColumns();
        d.cardsOf = [](const reports::ReportDocument& doc) {
            double in = 0, out = 0;
            for (const auto& [title, value] : doc.summary) {
                if (title == QLatin1String("Total Money In"))
                    in = value.toDouble();
                else if (title == QLatin1String("Total Money Out"))
                    out = value.toDouble();
            }
            const double net = std::round((in - out) * 100.0) / 100.0;
            const QColor byNet = net >= 0 ? AppColors::successGreen : AppColors::primaryBlue;
            return std::vector<SummaryCard>{{loc("reportScreensTotal"), Utils::formatAmount(net), byNet},
                                            {loc("rpdfMoneyIn"), Utils::formatAmount(in), byNet},
                                            {loc("rpdfMoneyOut"), Utils::formatAmount(out), AppColors::errorRed}};
        };
        d.source = [] {
            return whole<DayBookReportCubit>(
                [](DayBookReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                    const QDateTime day = f.day.value_or(QDateTime::currentDateTime());
                    const bool sameDay = h.state().index() != 0 && h.selectedDate().date() == day.date();
                    if (sameDay) {
                        auto task = h.updateSearchQuery(f.search);
                        co_await std::move(task);
                        co_return;
                    }
                    if (f.search.trimmed() != h.searchQuery()) {
                        auto searched = h.updateSearchQuery(f.search);
                        co_await std::move(searched);
                    }
                    auto task = h.updateDate(day);
                    co_await std::move(task);
                },
                [](const DayBookReportLoaded& l) { return dayBookOnScreen(l); });
        };
        break;
    case ReportType::gstrRateReport:
        d.filters = periodFilter;
        d.source = [] {
            return whole<GstRateReportCubit>(
                [](GstRateReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                    const QDateTime from = f.from.value_or(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
                    const QDateTime to = f.to.value_or(QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59, 999)));
                    auto task = h.fetchReport(from, to);
                    co_await std::move(task);
                },
                [](const GstRateReportLoaded& l) { return GstRateReportCubit::documentOf(l); }, gstExport<GstRateReportCubit>);
        };
        break;
    case ReportType::gstr1:
        d.filters = monthRangeFilter | customerFilter;
        d.tabs = true;
        d.tabEmptyTexts = {loc("gstr1NoSalesInPeriod"), loc("docListNoSaleReturns")};
        // The totals of the whole filter from the holder, each tab's rows a page at a time.
        d.source = [] {
            using H = Gstr1ReportCubit;
            auto show = [](const H& h) {
                return shownOf(h.state(), std::function<void(ShownReport&, const Gstr1ReportLoaded&)>([](ShownReport& s, const Gstr1ReportLoaded& l) {
                                   s.document = std::make_shared<const reports::ReportDocument>(H::documentOf(l));
                                   s.pageSize = reports::kReportPageSize;
                                   s.tablePages = {{l.saleRows, l.salePage}, {l.returnRows, l.returnPage}};
                                   s.totalCount = s.tablePages[size_t(l.turned)].totalCount;
                                   s.page = s.tablePages[size_t(l.turned)].page;
                               }));
            };
            auto source = std::make_unique<HolderSource<H>>(
                getIt().create<H>(),
                [](H& h, const FilterValues& f, int page) -> QCoro::Task<void> {
                    if (page > 0) {
                        auto turned = h.loadPage(0, page);
                        co_await std::move(turned);
                        co_return;
                    }
                    const std::optional<QString> customer = f.pickedId.isEmpty() ? std::nullopt : std::optional<QString>(f.pickedId);
                    auto task = h.fetchReport(customer, f.fromMonth.month(), f.fromMonth.year(), f.toMonth.month(), f.toMonth.year());
                    co_await std::move(task);
                },
                show, gstExport<H>);
            source->setTablePager([](H& h, int table, int page) -> QCoro::Task<void> {
                auto task = h.loadPage(table, page);
                co_await std::move(task);
            });
            return std::unique_ptr<ReportSource>(std::move(source));
        };
        break;
    case ReportType::partyStatementReport:
        d.filters = periodFilter | partyFilter;
        // The holder's document names its columns in English; the screen shows them in its language.
        // The party's GST number is column 9 of what the screen shows (see below).
        d.columns = columns({{kRowPosition, N}, {0, M}, {1, W}, {2, M}, {3, M}, {9, M}, {4, M}, {5, M}, {6, M}, {7, M}, {8, M}});
        headed(d.columns, {"rssSrNo", "rshPsDate", "rshPsParticulars", "rshPsVoucherType", "rshPsVoucherNo", "rssGstNo", "rshPsDebit",
                           "rshPsCredit", "rshPsBalance", "rshPsPaymentMode", "rshPsPaymentRefNo"});
        d.source = [] {
            return whole<PartyStatementReportCubit>(
                [](PartyStatementReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                    if (f.pickedId.isEmpty()) {
                        h.clearReport();
                        co_return;
                    }
                    auto task = h.fetchPartyStatementReport(f.from, f.pickedId, f.to);
                    co_await std::move(task);
                },
                [](const PartyStatementReportLoaded& l) {
                    // The name is the picker's; the holder lays the rows out under it. The screen
                    // adds the party's GST number to each row ("-" without one).
                    reports::ReportDocument doc = PartyStatementReportCubit::document(l, QString());
                    if (!doc.tables.empty()) {
                        reports::ReportTable& table = doc.tables.front();
                        table.columns.push_back({loc("rssGstNo"), reports::ColumnKind::text});
                        for (std::size_t i = 0; i < table.rows.size(); ++i) {
                            const std::optional<QString> gst = i < l.rows.size() ? l.rows[i].gstNo : std::nullopt;
                            table.rows[i].resize(9);
                            table.rows[i].push_back(gst && !gst->trimmed().isEmpty() ? *gst : QStringLiteral("-"));
                        }
                        if (!table.totals.empty()) {
                            table.totals.resize(9);
                            table.totals.push_back(QVariant());
                        }
                    }
                    return doc;
                },
                [](PartyStatementReportCubit& h, const FilterValues& f, Flags flags, Screen screen) -> QCoro::Task<void> {
                    auto task = h.generateExports(f.pickedName, flags, std::move(screen));
                    co_await std::move(task);
                });
        };
        break;
    case ReportType::allPartyReport:
        d.filters = partyTypeFilter | searchFilter;
        d.cards = true;
        d.columns = columns({{0, W}, {1, M}, {2, N}, {3, M}, {4, M}, {5, M}, {6, M}, {7, M}, {8, N}, {9, M}, {10, M}});
        headed(d.columns, {"rsApName", "rsApMobile", "rsApType", "rsApGroup", nullptr, "rsApCreditLimit", "rsApBalance", "rsApBalanceType",
                           "rsApTransactions", "rsApTotalSale", "rsApTotalPurchase"});
        d.columns[2].format = wordsOf({{"Customer", "rsApCustomer"}, {"Supplier", "rsApSupplier"}});
        d.columns[7].format = wordsOf({{"Receivable", "rsApReceivable"}, {"Payable", "rsApPayable"}});
        for (auto [english, key] : {std::pair{"Total Parties", "rsApTotalParties"}, std::pair{"Total Customers", "rsApTotalCustomers"},
                                    std::pair{"Total Suppliers", "rsApTotalSuppliers"}, std::pair{"Total Receivable", "rsApTotalReceivable"},
                                    std::pair{"Total Payable", "rsApTotalPayable"}, std::pair{"Total Sales", "rsApTotalSales"},
                                    std::pair{"Total Purchases", "rsApTotalPurchases"}})
            d.cardTitles.emplace_back(QString::fromLatin1(english), loc(key));
        d.source = [] {
            auto source = whole<PartyReportCubit>(
                [](PartyReportCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                    const bool sameType = h.state().index() == 2 && h.partyType() == f.partyType;
                    if (sameType || f.search.trimmed() != h.searchQuery()) {
                        auto searched = h.updateSearchQuery(f.search);
                        co_await std::move(searched);
                        if (sameType)
                            co_return;
                    }
                    auto task = h.fetchPartyReport(f.partyType);
                    co_await std::move(task);
                },
                [](const PartyReportLoaded& l) { return PartyReportCubit::document(l.parties, l.summary, l.partyType); });
            static_cast<HolderSource<PartyReportCubit>*>(source.get())->setLoadMore([](PartyReportCubit& h) -> QCoro::Task<void> {
                auto task = h.loadMore();
                co_await std::move(task);
            });
            return source;
        };
        break;
    case ReportType::itemDetail:
        d.filters = periodFilter | itemFilter | hideInactiveFilter;
        d.source = [] {
            return whole<ItemDetailReportRowsCubit>([](ItemDetailReportRowsCubit& h, const FilterValues& f, int) -> QCoro::Task<void> {
                if (f.pickedId.isEmpty())
                    co_return;
                reports::ItemDetailRequest request{f.pickedId, {f.from, f.to}, f.hideInactive};
                auto task = h.load(std::move(request));
                co_await std::move(task);
            });
        };
        break;
    case ReportType::gstr3b:
    case ReportType::gstr2b:
        d.notice = loc("reportScreensComingSoon");
        break;
    default:
        break;
    }
}

} // namespace report_screens
