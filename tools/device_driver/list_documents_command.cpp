/*
 * Answers the `list-documents` command: one JSON object of filters goes in, one JSON object with
 * the rows and their summary comes out. The small helpers read the input members and throw
 * DeviceCommandError on a wrong one, while run() drives a DocumentListController through start,
 * search, filters and further pages. The view is read only after that sequence, so rows, totals
 * and the echoed filters describe the same final state. Failures take two forms: main turns a
 * DeviceCommandError into exit code 2, and a result with "ok" false into 1.
 */
#include "list_documents_command.h"
#include "composition/service_locator.h"

#include "utils/bounded_json.h"
#include "cubit/document_list/document_list_controller.h"
#include "cubit/document_list/sale_time_filter.h"

#include <QCoreApplication>

namespace {

using Json = nlohmann::ordered_json;

std::optional<DocumentKind> kindNamed(const std::string& name)
{
    static const std::pair<const char*, DocumentKind> kinds[] = {
        {"sale_orders", DocumentKind::saleOrder},     {"sale_bills", DocumentKind::saleBill},
        {"sale_returns", DocumentKind::saleReturn},   {"quotations", DocumentKind::quotation},
        {"purchase_orders", DocumentKind::purchaseOrder}, {"purchase_bills", DocumentKind::purchaseBill},
        {"purchase_returns", DocumentKind::purchaseReturn}};
    // Exact, case-sensitive match: "sale_bills" is found, "Sale_Bills" is not and ends as the
    // unknown kind error in run().
    for (const auto& [n, k] : kinds)
        if (name == n)
            return k;
    return std::nullopt;
}

// An absent member and an explicit null both mean "not given"; any other non-text value is refused
// rather than converted.
std::optional<QString> optionalTextMember(const Json& j, const char* key)
{
    // The contains test has to come first: operator[] on a const JSON object requires the key to
    // exist.
    if (!j.contains(key) || j[key].is_null())
        return std::nullopt;
    if (!j[key].is_string())
        throw DeviceCommandError(std::string("\"") + key + "\" must be a text");
    return QString::fromStdString(j[key].get<std::string>());
}

std::optional<QDate> day(const Json& j, const char* key)
{
    const auto t = optionalTextMember(j, key);
    if (!t)
        return std::nullopt;
    const QDate d = QDate::fromString(*t, Qt::ISODate);
    // A well-formed text can still name no day: "2024-02-30" parses to an invalid date and is
    // refused here.
    if (!d.isValid())
        throw DeviceCommandError(std::string("\"") + key + "\" must be a date as yyyy-MM-dd");
    return d;
}

Json dayJson(const std::optional<QDate>& d)
{
    return d ? Json(d->toString(Qt::ISODate).toStdString()) : Json(nullptr);
}

} // namespace

bool list_documents_command::handles(const QString& name)
{
    return name == QLatin1String("list-documents");
}

QString list_documents_command::usage()
{
    return QStringLiteral(
        "  list-documents '<json>'            a phone list as its screen loads it: {\"kind\": sale_orders|sale_bills|\n"
        "                                     sale_returns|quotations|purchase_..., \"pages\": 1, \"search\", \"status\",\n"
        "                                     \"firm\", \"warehouse\", \"from\", \"to\" (yyyy-MM-dd) or \"period\":\n"
        "                                     today|thisWeek|thisMonth with \"today\"}; the rows of the pages appended\n"
        "                                     and the summary of the loaded rows\n");
}

QCoro::Task<nlohmann::ordered_json> list_documents_command::run(DeviceCommand command)
{
    // value(0) yields an empty text when the argument is missing, where an index would run out of
    // range.
    const auto parsed = bounded_json::parse(command.arguments.value(0).toStdString());
    if (!parsed || !parsed->is_object())
        throw DeviceCommandError("list-documents takes one JSON object");
    const Json& in = *parsed;
    const auto kind = kindNamed(in.value("kind", std::string("sale_orders")));
    if (!kind)
        throw DeviceCommandError("unknown \"kind\"");
    // Anything but a whole number counts as one page, and so do 0 and negative numbers.
    const int pages = in.contains("pages") && in["pages"].is_number_integer() ? std::max(1, in["pages"].get<int>()) : 1;
    std::optional<qint64> status;
    if (in.contains("status") && !in["status"].is_null()) {
        if (!in["status"].is_number_integer())
            throw DeviceCommandError("\"status\" must be a whole number");
        status = in["status"].get<qint64>();
    }
    std::optional<QDate> from = day(in, "from");
    std::optional<QDate> to = day(in, "to");
    // A period replaces "from" and "to" with the days it resolves to. The days given beside it are
    // checked first, so a refused combination never reaches applySaleFilter.
    if (const auto period = optionalTextMember(in, "period")) {
        // Passing "today" makes the result independent of the computer's clock, which is used only
        // without it.
        const QDate today = day(in, "today").value_or(QDate::currentDate());
        const SaleTimeFilter p = saleTimeFilterFromId(*period);
        if (const auto problem = saleFilterProblem(p, from, to))
            co_return Json{{"ok", false}, {"error", problem->toStdString()}};
        const SaleFilterResult r = applySaleFilter(p, from, to, std::nullopt, today);
        from = r.fromDay;
        to = r.toDay;
    }

    DocumentListController list(*kind, std::move(*getIt().create<DocumentListController::Parts>()));
    list.setAppending(true);
    list.start();
    if (const auto search = optionalTextMember(in, "search"))
        list.setSearchText(*search);
    list.applySheetFilters(status, optionalTextMember(in, "firm"), optionalTextMember(in, "warehouse"), from, to);
    // The first page does not count here: "pages" 3 calls loadMore at most twice, fewer when the
    // list ends earlier.
    for (int p = 1; p < pages && list.hasMorePages(); ++p)
        list.loadMore();
    // Lets events already posted to this thread run before the view is copied.
    QCoreApplication::processEvents();
    const DocumentListView v = list.view();
    if (v.phase == DocumentListView::Phase::failure)
        co_return Json{{"ok", false}, {"error", v.error.toStdString()}};
    Json rows = Json::array();
    for (const DocumentListRow& r : v.rows) {
        rows.push_back({{"id", r.documentId().toStdString()},
                        {"number", r.formattedNumber().toStdString()},
                        {"party", r.partyName().toStdString()},
                        {"date", r.orderDate().toString(Qt::ISODate).toStdString()},
                        {"status", r.status()},
                        {"total", r.totalAmount()},
                        {"total_with_tax", r.totalAmountWithTax()},
                        {"balance", r.documentBalance()}});
    }
    const LoadedRowsSummary s = list.loadedSummary();
    // Taken from the controller, not from the local variables, so the answer shows the days it
    // really filters by, a resolved period included.
    const DocumentListFilters& f = list.filters();
    co_return Json{{"ok", true},
                   {"kind", in.value("kind", std::string("sale_orders"))},
                   {"page_size", DocumentListController::appendingPageSize},
                   {"pages_loaded", v.page + 1},
                   {"total_count", v.totalCount},
                   {"has_more", list.hasMorePages()},
                   {"filters", {{"from", dayJson(f.fromDay)}, {"to", dayJson(f.toDay)}}},
                   {"summary", {{"count", s.count}, {"total_with_tax", s.totalWithTax}, {"total_amount", s.totalAmount}, {"balance", s.balance}}},
                   {"rows", rows}};
}
