// The `report` runners of the sales, invoice, sale-return, purchase, purchase-bill and expense
#include "command_output.h"
// reports: each loads through its state holder as the screen would and answers with the period,
// every row of the filter and the totals.

#include "report_runner.h"

#include "cubit/reports/expanse_category_report_cubit.h"
#include "cubit/reports/expanse_transaction_report_cubit.h"
#include "cubit/reports/invoice_report_cubit.h"
#include "cubit/reports/purchase_bill_report_cubit.h"
#include "cubit/reports/purchase_report_cubit.h"
#include "cubit/reports/sale_report_cubit.h"
#include "cubit/reports/sale_return_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "composition/sales_report_registrations.h"
#include "repositories/reports/report_sql.h"
#include "generated/app_localizations.h"
#include "composition/service_locator.h"

#include <QDate>

using report_runner::ReportArgs;
using report_runner::ReportResult;
using Json = nlohmann::ordered_json;

namespace {


// Gives a moment as ISO text down to the second, without milliseconds. A missing moment becomes
// JSON null instead of a dropped key, so a row or period has the same keys whether or not its
// dates are set.
Json when(const std::optional<QDateTime>& value)
{
    return value ? Json(text(value->toString(Qt::ISODate))) : Json(nullptr);
}

// Keeps "no value" apart from "empty value": an absent text is written as null, while one that is
// present but empty stays an empty string.
Json optionalText(const std::optional<QString>& value)
{
    return value ? Json(text(*value)) : Json(nullptr);
}

// The period asked for, else the current month (the filters' default).
reports::ReportPeriod periodOf(const ReportArgs& args)
{
    // A given period is taken whole. An end left open in it stays open and is not filled from the
    // current month.
    if (args.period)
        return *args.period;
    // Both bounds come from this one reading of the local date, so they cannot fall in different
    // months when the clock passes midnight in between.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // The last day is found by stepping to the first of the next month and back one day, which
    // copes with months of any length: for 10 February 2024, `first` is 1 February, plus a month
    // is 1 March, less a day is 29 February. The end stands at 23:59:59 of that day, so the whole
    // last day is covered down to the second.
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59))};
}

// --payment-mode as a whole number; none when absent. Unreadable text is refused.
std::optional<qint64> paymentModeOf(const ReportArgs& args)
{
    // No mode means no narrowing, which is different from a mode of 0: that one is passed on to
    // the holder as a value.
    if (!args.paymentMode)
        return std::nullopt;
    // The text must be a number as a whole once outer spaces are trimmed: " 3 " gives 3, while
    // "3x" and an empty text leave `ok` false and are refused. The refusal is thrown, so a caller
    // has to catch ReportRefusal to turn it into an answer, as lineReport does.
    bool ok = false;
    const qint64 mode = args.paymentMode->trimmed().toLongLong(&ok);
    if (!ok)
        throw reports::ReportRefusal(loc("rsPaymentModeUnknown"));
    return mode;
}

// Creates a holder from the service locator for one run; the caller owns it. The report services
// are registered on first need: registration is called only while this Holder type is not yet
// known to the locator, so later runs go straight to creating.
template <typename Holder>
std::unique_ptr<Holder> make()
{
    if (!getIt().isRegistered<Holder>())
        registerSalesReportServices(getIt());
    return getIt().create<Holder>();
}

// Writes both ends every time, with null for an open one, so a reader can tell an unbounded period
// from a missing entry.
Json salesPeriodJson(const reports::ReportPeriod& p)
{
    return Json{{"from", when(p.from)}, {"to", when(p.to)}};
}

// The two overloads let `paged` write the totals of either kind of register with the same call;
// the type of the holder's totals picks the one used. The JSON type keeps insertion order, so the
// keys are printed in the order written here.
Json totalsJson(const LineReportTotals& t)
{
    return Json{{"quantity", t.quantity}, {"discount", t.discount}, {"taxableAmount", t.taxableAmount}, {"cgst", t.cgst},
                {"sgst", t.sgst},         {"igst", t.igst},         {"cess", t.cess},                   {"totalAmount", t.totalAmount}};
}

// Also used by billRow, so each bill and the totals line under the bills share the same amount
// keys in the same order. A key added here appears in both.
Json totalsJson(const BillReportTotals& t)
{
    return Json{{"quantity", t.quantity},
                {"subtotal", t.subtotal},
                {"cgst", t.cgst},
                {"sgst", t.sgst},
                {"igst", t.igst},
                {"cess", t.cess},
                {"additionalCharges", t.additionalCharges},
                {"chargesCgst", t.chargesCgst},
                {"chargesSgst", t.chargesSgst},
                {"chargesIgst", t.chargesIgst},
                {"discount", t.discount},
                {"taxableValue", t.taxableValue},
                {"totalTax", t.totalTax},
                {"totalValue", t.totalValue},
                {"roundOff", t.roundOff},
                {"grandTotal", t.grandTotal}};
}

// One shape for sale lines and purchase lines. The row types name their bill number differently
// (`invoiceNo`, `billNo`), so the caller reads it and passes it in, and both come out under the
// key "number". The other fields must exist under the same names in each Row type used here.
template <typename Row>
Json lineRow(const Row& r, const QString& number)
{
    return Json{{"srNo", r.srNo},
                {"number", text(number)},
                {"date", when(r.date)},
                {"partyName", text(r.partyName)},
                {"businessName", optionalText(r.businessName)},
                {"itemName", text(r.itemName)},
                {"description", text(r.description)},
                {"quantity", r.quantity},
                {"rate", r.rate},
                {"discount", r.discount},
                {"taxableAmount", r.taxableAmount},
                {"gstPercent", r.gstPercent},
                {"cgst", r.cgst},
                {"sgst", r.sgst},
                {"igst", r.igst},
                {"cess", r.cess},
                {"totalAmount", r.totalAmount},
                {"paymentMode", text(r.paymentMode)}};
}

// Writes a bill as its identifying fields followed by the same amounts as the totals line, by
// filling a BillReportTotals from the row and reusing its writer.
template <typename Row>
Json billRow(const Row& r, const QString& number)
{
    // The values are matched by position, so their order must follow the field declarations of
    // BillReportTotals. Two swapped amounts of the same type would still compile and would then be
    // printed under each other's key.
    Json j = totalsJson(BillReportTotals{r.quantity, r.subtotal, r.cgst, r.sgst, r.igst, r.cess, r.additionalCharges, r.chargesCgst,
                                         r.chargesSgst, r.chargesIgst, r.discount, r.taxableValue, r.totalTax, r.totalValue,
                                         r.roundOff, r.grandTotal});
    // The identifying keys go in first because insertion order is kept: updating `head` with the
    // amounts appends them after these. The two sets share no key, so the update overwrites
    // nothing.
    Json head{{"srNo", r.srNo}, {"number", text(number)}, {"date", when(r.date)}, {"partyName", text(r.partyName)},
              {"businessName", optionalText(r.businessName)}};
    head.update(j);
    return head;
}

// The error state's message, or none when the holder's state is not its error state.
template <typename Failure, typename State>
std::optional<QString> failureOf(const State& state)
{
    // A null pointer here means that the state holds another alternative, which covers the loaded
    // state as well as any state before it. None therefore does not prove that the report loaded,
    // and callers still have to look for the loaded state.
    if (const auto* f = std::get_if<Failure>(&state))
        return f->message;
    return std::nullopt;
}

// Sets the message only. `ok` keeps the default of ReportResult, since just the success paths set
// it to true, and no rows or document are attached.
ReportResult refused(const QString& message)
{
    ReportResult r;
    r.error = message;
    return r;
}

// Loads a paged report through its holder and answers with every row of the filter.
template <typename Holder, typename Loaded, typename Failure, typename RowJson>
QCoro::Task<ReportResult> paged(std::function<QCoro::Task<void>(Holder&)> load, RowJson rowJson)
{
    // The holder belongs to the coroutine frame and so stays alive while the load is suspended.
    // `load` receives it by reference and relies on that. `load` and `rowJson` are taken by value
    // for the same reason.
    auto holder = make<Holder>();
    auto loading = load(*holder);
    co_await std::move(loading);
    // The failure is looked for first so that its own message reaches the caller. Any other state
    // that is not the loaded one gets the general text below.
    if (const auto message = failureOf<Failure>(holder->state()))
        co_return refused(*message);
    const auto* loaded = std::get_if<Loaded>(&holder->state());
    if (!loaded)
        co_return refused(QStringLiteral("not loaded"));
    // The loaded state supplies the period, while rows, count and totals come from this one
    // result, so they describe the same set of rows. It is fetched after the loaded check because
    // it is dereferenced directly.
    const auto all = *holder->allRows();
    ReportResult r;
    r.ok = true;
    r.json["period"] = salesPeriodJson(loaded->period);
    r.json["totalCount"] = all.totalCount;
    Json rows = Json::array();
    for (const auto& row : all.rows)
        rows.push_back(rowJson(row));
    r.json["rows"] = std::move(rows);
    // Overload resolution on the type of `all.totals` chooses between the line keys and the bill
    // keys.
    r.json["totals"] = totalsJson(all.totals);
    r.document = holder->document();
    co_return r;
}

// Loads a report through its holder: the holder's error message refuses it; `answer` fills the
// result from the loaded state after the period it covers.
template <typename Holder, typename Loaded, typename Failure>
QCoro::Task<ReportResult> loadedReport(std::function<QCoro::Task<void>(Holder&)> load,
                                       std::function<void(const Holder&, const Loaded&, ReportResult&)> answer)
{
    // As in `paged`, the frame owns the holder across the suspension. Here it must also outlive
    // `answer`, which reads the holder and the state inside it by reference.
    auto holder = make<Holder>();
    auto loading = load(*holder);
    co_await std::move(loading);
    if (const auto message = failureOf<Failure>(holder->state()))
        co_return refused(*message);
    // The failure state has been ruled out above. std::get throws std::bad_variant_access if the
    // state is neither that nor the loaded one, unlike `paged`, which answers with a text. The
    // reference points into the holder's state, so the holder must not change state while it is in
    // use.
    const auto& loaded = std::get<Loaded>(holder->state());
    ReportResult r;
    r.ok = true;
    r.json["period"] = salesPeriodJson(loaded.period);
    // Runs last, so "period" is the first key of the result and `answer` only adds its rows,
    // totals and document to a result already marked as successful.
    answer(*holder, loaded, r);
    co_return r;
}

// The item-wise registers of sales and of purchases: --payment-mode narrows them, and each line
// names its bill by `number`.
template <typename Holder, typename Loaded, typename Failure, typename Row>
QCoro::Task<ReportResult> lineReport(ReportArgs args,
                                     std::function<QCoro::Task<void>(Holder&, reports::ReportPeriod, std::optional<qint64>)> fetch,
                                     QString Row::*number)
{
    // Declared outside the try block because the load below needs it. The mode is read before any
    // holder is created, so a bad --payment-mode costs no query.
    std::optional<qint64> mode;
    try {
        mode = paymentModeOf(args);
    } catch (const reports::ReportRefusal& refusal) {
        // Turns the thrown refusal into an ordinary answer, so that it reaches the caller in the
        // same form as a failed load.
        co_return refused(refusal.message());
    }
    const auto period = periodOf(args);
    // The values are captured by copy because the lambdas are stored in the coroutine started
    // here. `number` is a pointer to member: `r.*number` reads the field the runner named, so with
    // &SaleReportRow::invoiceNo each line's invoice number ends up under "number".
    auto task = paged<Holder, Loaded, Failure>([fetch, period, mode](Holder& h) { return fetch(h, period, mode); },
                                               [number](const Row& r) { return lineRow(r, r.*number); });
    ReportResult result = co_await std::move(task);
    co_return result;
}

// The bill-wise registers of sale bills and of purchase bills, each bill named by `number`.
template <typename Holder, typename Loaded, typename Failure, typename Row>
QCoro::Task<ReportResult> billReport(ReportArgs args, std::function<QCoro::Task<void>(Holder&, reports::ReportPeriod)> fetch,
                                     QString Row::*number)
{
    // Only the period narrows these registers; a --payment-mode among the arguments is not read
    // here, and so is not checked either.
    const auto period = periodOf(args);
    auto task = paged<Holder, Loaded, Failure>([fetch, period](Holder& h) { return fetch(h, period); },
                                               [number](const Row& r) { return billRow(r, r.*number); });
    ReportResult result = co_await std::move(task);
    co_return result;
}

// Not a coroutine itself: it hands back the task of lineReport, into which the arguments are
// moved. The lambda puts the values in the order the holder expects, with the mode between the two
// ends of the period.
QCoro::Task<ReportResult> salesReport(ReportArgs args)
{
    return lineReport<SaleReportCubit, SaleReportLoaded, SaleReportError, SaleReportRow>(
        std::move(args),
        [](SaleReportCubit& h, reports::ReportPeriod p, std::optional<qint64> mode) { return h.fetchSaleReports(p.from, mode, p.to); },
        &SaleReportRow::invoiceNo);
}

// Differs from salesReport only in its types, its fetch method and the field that names the bill.
// The output keys are the same, so both registers can be read by the same consumer.
QCoro::Task<ReportResult> purchaseReport(ReportArgs args)
{
    return lineReport<PurchaseReportCubit, PurchaseReportLoaded, PurchaseReportFailure, PurchaseReportRow>(
        std::move(args),
        [](PurchaseReportCubit& h, reports::ReportPeriod p, std::optional<qint64> mode) { return h.fetchReport(p.from, mode, p.to); },
        &PurchaseReportRow::billNo);
}

// The lambda fits the holder's two separate ends to the single period that billReport passes
// around. An open end goes through as an empty optional.
QCoro::Task<ReportResult> invoiceReport(ReportArgs args)
{
    return billReport<InvoiceReportCubit, InvoiceReportLoaded, InvoiceReportError, InvoiceReportRow>(
        std::move(args), [](InvoiceReportCubit& h, reports::ReportPeriod p) { return h.fetchInvoiceReports(p.from, p.to); },
        &InvoiceReportRow::invoiceNo);
}

// The purchase side of invoiceReport, with the supplier's bill taken from `billNo` and printed
// under "number".
QCoro::Task<ReportResult> purchaseBillReport(ReportArgs args)
{
    return billReport<PurchaseBillReportCubit, PurchaseBillReportLoaded, PurchaseBillReportError, PurchaseBillReportRow>(
        std::move(args), [](PurchaseBillReportCubit& h, reports::ReportPeriod p) { return h.fetchPurchaseBillReports(p.from, p.to); },
        &PurchaseBillReportRow::billNo);
}

// Uses loadedReport because rows and totals are read straight from the loaded state. The rows have
// their own shape: each names both the return and the invoice it goes back to, so the shared line
// writer does not fit.
QCoro::Task<ReportResult> salesReturn(ReportArgs args)
{
    const auto period = periodOf(args);
    auto task = loadedReport<SaleReturnReportCubit, SaleReturnReportLoaded, SaleReturnReportFailure>(
        [period](SaleReturnReportCubit& h) { return h.fetchSaleReturnReports(period.from, period.to); },
        [](const SaleReturnReportCubit& holder, const SaleReturnReportLoaded& loaded, ReportResult& r) {
            Json rows = Json::array();
            for (const auto& row : loaded.rows)
                rows.push_back(Json{{"srNo", row.srNo},
                                    {"returnDate", when(row.returnDate)},
                                    {"partyName", text(row.partyName)},
                                    {"businessName", optionalText(row.businessName)},
                                    {"returnNo", text(row.returnNo)},
                                    {"originalInvoiceNo", text(row.originalInvoiceNo)},
                                    {"originalInvoiceDate", when(row.originalInvoiceDate)},
                                    {"itemName", text(row.itemName)},
                                    {"description", text(row.description)},
                                    {"quantity", row.quantity},
                                    {"amount", row.amount},
                                    {"gstPercent", row.gstPercent},
                                    {"totalRefund", row.totalRefund}});
            r.json["rows"] = std::move(rows);
            // These totals are the ones the state holds, not sums made here, so they match
            // whatever the holder published.
            r.json["totals"] =
                Json{{"quantity", loaded.totals.quantity}, {"amount", loaded.totals.amount}, {"totalRefund", loaded.totals.totalRefund}};
            r.document = holder.document();
        });
    ReportResult result = co_await std::move(task);
    co_return result;
}

// The only runner here that reads --category. The result repeats the category the state reports,
// so the answer shows which filter was applied.
QCoro::Task<ReportResult> expenseCategoryReport(ReportArgs args)
{
    const auto period = periodOf(args);
    // Without --category the holder is given the word "All". The text is passed on unchecked, so
    // it is up to the holder what an unknown category leads to.
    const QString category = args.category.value_or(QStringLiteral("All"));
    auto task = loadedReport<ExpanseCategoryReportCubit, ExpanseCategoryReportLoaded, ExpanseCategoryReportFailure>(
        [category, period](ExpanseCategoryReportCubit& h) { return h.fetchExpanseCategoryReports(category, period.from, period.to); },
        [](const ExpanseCategoryReportCubit&, const ExpanseCategoryReportLoaded& loaded, ReportResult& r) {
            r.json["categoryType"] = text(loaded.categoryType);
            r.json["categoryId"] = optionalText(loaded.categoryId);
            Json rows = Json::array();
            // The loaded rows are added up here. The running sum stays a plain double, and
            // report_sql::paise is applied once to the finished sum, not to each row. With no rows
            // the sum is 0.
            double total = 0.0;
            for (const auto& row : loaded.rows) {
                rows.push_back(Json{{"categoryName", text(row.categoryName)}, {"totalAmount", row.totalAmount}});
                total += row.totalAmount;
            }
            r.json["rows"] = std::move(rows);
            r.json["totals"] = Json{{"totalAmount", report_sql::paise(total)}};
            // Built from the same loaded rows and period as the JSON above, so the two agree. The
            // holder is not needed for it, which is why its parameter has no name.
            r.document = sales_report_documents::expanseCategoryReport(loaded.rows, loaded.period, loaded.categoryType, loaded.categoryName);
        });
    ReportResult result = co_await std::move(task);
    co_return result;
}

// Reads the period alone; --category and --payment-mode have no effect on it.
QCoro::Task<ReportResult> expenseTransactionReport(ReportArgs args)
{
    const auto period = periodOf(args);
    auto task = loadedReport<ExpanseTransactionReportCubit, ExpanseTransactionReportLoaded, ExpanseTransactionReportFailure>(
        [period](ExpanseTransactionReportCubit& h) { return h.fetchExpanseTransactionReports(period.from, period.to); },
        [](const ExpanseTransactionReportCubit& holder, const ExpanseTransactionReportLoaded& loaded, ReportResult& r) {
            Json rows = Json::array();
            // Three separate sums over the same rows. The balance is added up from the rows' own
            // balances and is not derived as total less paid, so it follows what each row says.
            double total = 0.0, paid = 0.0, balance = 0.0;
            for (const auto& row : loaded.rows) {
                rows.push_back(Json{{"date", when(row.date)},
                                    {"refNo", text(row.refNo)},
                                    {"partyName", text(row.partyName)},
                                    {"categoryName", text(row.categoryName)},
                                    {"totalAmount", row.totalAmount},
                                    {"paymentType", text(row.paymentType)},
                                    {"paidAmount", row.paidAmount},
                                    {"balanceAmount", row.balanceAmount}});
                total += row.totalAmount;
                paid += row.paidAmount;
                balance += row.balanceAmount;
            }
            r.json["rows"] = std::move(rows);
            r.json["totals"] = Json{{"totalAmount", report_sql::paise(total)}, {"paidAmount", report_sql::paise(paid)},
                                    {"balanceAmount", report_sql::paise(balance)}};
            r.document = holder.document();
        });
    ReportResult result = co_await std::move(task);
    co_return result;
}

// Registration is a side effect of initialising this constant, which happens as the program
// starts; no other code has to call it. The runner registry must therefore be usable during static
// initialisation. The chain stops at the first registration that returns false, leaving the later
// reports without a runner. A new report of this group needs its own line here.
const bool kSalesRegistered = report_runner::registerRunner(ReportType::salesReport, salesReport)
                         && report_runner::registerRunner(ReportType::invoiceReport, invoiceReport)
                         && report_runner::registerRunner(ReportType::salesReturn, salesReturn)
                         && report_runner::registerRunner(ReportType::purchaseReport, purchaseReport)
                         && report_runner::registerRunner(ReportType::purchaseBillReport, purchaseBillReport)
                         && report_runner::registerRunner(ReportType::expenseCategoryReport, expenseCategoryReport)
                         && report_runner::registerRunner(ReportType::expenseTransactionReport, expenseTransactionReport);

} // namespace
