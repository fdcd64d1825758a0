// The driver's runners of the day book, the party statement and the party report: each drives the
// program's own state holder as its screen would and answers what it published.
#include "report_runner.h"

#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/party_report_cubit.h"
#include "cubit/reports/party_statement_report_cubit.h"
#include "cubit/reports/report_presets.h"
#include "repositories/party_statement_report_repository.h"
#include "composition/service_locator.h"

#include <QTime>

namespace {

using Json = nlohmann::ordered_json;
using report_runner::ReportArgs;
using report_runner::ReportResult;

Json jsonText(const QString& s)
{
    return s.toStdString();
}
// An absent text becomes JSON null, while one that is present but empty stays "", so the output
// keeps the two apart.
Json jsonText(const std::optional<QString>& s)
{
    return s ? Json(s->toStdString()) : Json();
}
// Both a missing and an invalid date become null; a valid one is written in ISO form without
// milliseconds.
Json dateTime(const std::optional<QDateTime>& d)
{
    return d && d->isValid() ? Json(d->toString(Qt::ISODate).toStdString()) : Json();
}
Json periodJson(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    return Json{{"from", dateTime(from)}, {"to", dateTime(to)}};
}

// The result keeps its defaults apart from the text: ok stays false, the JSON is an empty object
// and there is no document.
ReportResult failed(const QString& message)
{
    ReportResult r;
    r.error = message;
    return r;
}

// The statement filter's own period: this month.
reports::ReportPeriod currentMonth()
{
    return reports::datePresetPeriod(reports::DatePreset::thisMonth, QDate::currentDate());
}

// Loads one day, then narrows it by the search text if there is one, and prints the entries with
// the totals the report itself carries; nothing is summed here.
QCoro::Task<ReportResult> runDayBook(ReportArgs args)
{
    // The start of the worked-out period wins over --day, and today is the last resort. With a
    // period from 2026-04-10 to 2026-04-20 only 2026-04-10 is loaded.
    QDate day = QDate::currentDate();
    if (args.period && args.period->from)
        day = args.period->from->date();
    else if (args.day)
        day = QDate::fromString(*args.day, Qt::ISODate);
    // Text that is not an ISO date, such as 15/04/2026, parses to an invalid QDate and is refused
    // here, before a holder is created.
    if (!day.isValid())
        co_return failed(reports::periodRefusedText());
    auto cubit = getIt().create<DayBookReportCubit>();
    auto load = cubit->updateDate(QDateTime(day, QTime(0, 0)));
    co_await std::move(load);
    // A blank search is treated as none. Any other text goes to the holder as typed, untrimmed,
    // and only after the day has been loaded.
    if (args.search && !args.search->trimmed().isEmpty()) {
        auto search = cubit->updateSearchQuery(*args.search);
        co_await std::move(search);
    }
    // The state is read once both calls have finished, so it is the one left by the last of them.
    if (const auto* e = std::get_if<DayBookReportError>(&cubit->state()))
        co_return failed(e->message);
    const auto* loaded = std::get_if<DayBookReportLoaded>(&cubit->state());
    if (!loaded)
        co_return failed(QStringLiteral("The day book did not load"));
    // This refers into the holder's own state, so the holder must not be asked to load again until
    // the document below has been built.
    const DayBookReport& r = loaded->report;
    Json entries = Json::array();
    for (const DayBookTransactionItem& e : r.entries)
        entries.push_back(Json{{"sourceId", jsonText(e.sourceId)}, {"date", dateTime(e.date)}, {"voucherType", jsonText(e.voucherType)},
                               {"voucherNo", jsonText(e.voucherNo)}, {"partyName", jsonText(e.partyName)}, {"businessName", jsonText(e.businessName)},
                               {"billAmount", e.billAmount}, {"totalAmount", e.totalAmount}, {"moneyIn", e.moneyIn},
                               {"moneyOut", e.moneyOut}, {"paymentMode", jsonText(e.paymentMode)}});
    ReportResult result;
    result.ok = true;
    // The period is built from the chosen day, for example 2026-04-15T00:00:00 to
    // 2026-04-15T23:59:59, while the search text is the one the holder reports back.
    result.json = Json{{"period", periodJson(QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)))},
                       {"search", jsonText(loaded->searchQuery)},
                       {"entries", entries},
                       {"totals", Json{{"totalMoneyIn", r.totalMoneyIn}, {"totalMoneyOut", r.totalMoneyOut}, {"totalAmount", r.totalAmount},
                                       {"salePaymentTotal", r.salePaymentTotal}, {"saleReturnTotal", r.saleReturnTotal},
                                       {"saleSideTotal", r.saleSideTotal}, {"purchasePaymentTotal", r.purchasePaymentTotal},
                                       {"purchaseReturnTotal", r.purchaseReturnTotal}, {"purchaseSideTotal", r.purchaseSideTotal}}}};
    result.document = DayBookReportCubit::document(*loaded);
    co_return result;
}

QCoro::Task<ReportResult> runPartyStatement(ReportArgs args)
{
    // A missing --party is not refused here: it goes to the holder as an empty id, and the
    // holder's answer decides the outcome.
    const QString partyId = args.party.value_or(QString());
    // The default replaces a missing period as a whole. A period with only one end given keeps its
    // other end open and is not filled from this month.
    const reports::ReportPeriod period = args.period.value_or(currentMonth());
    auto cubit = getIt().create<PartyStatementReportCubit>();
    auto load = cubit->fetchPartyStatementReport(period.from, partyId, period.to);
    co_await std::move(load);
    if (const auto* f = std::get_if<PartyStatementReportFailure>(&cubit->state()))
        co_return failed(f->message);
    const auto* loaded = std::get_if<PartyStatementReportLoaded>(&cubit->state());
    if (!loaded)
        co_return failed(QStringLiteral("The party statement did not load"));
    // The name is looked up separately and falls back in steps: a non-empty business name, then
    // the party's name, then the bare id when no party is found.
    const auto party = getIt().get<PartyStatementReportRepository>()->findParty(partyId);
    const QString name = party ? (party->businessName && !party->businessName->isEmpty() ? *party->businessName : party->name) : partyId;
    Json rows = Json::array();
    double debit = 0.0, credit = 0.0;
    for (const PartyStatementReportRow& r : loaded->rows) {
        debit += r.debit;
        credit += r.credit;
        rows.push_back(Json{{"date", dateTime(r.date)}, {"particulars", jsonText(r.particulars)}, {"voucherType", jsonText(r.voucherType)},
                            {"voucherNo", jsonText(r.voucherNo)}, {"gstNo", jsonText(r.gstNo)}, {"debit", r.debit}, {"credit", r.credit},
                            {"balance", r.balance}, {"paymentMode", jsonText(r.paymentMode)}, {"paymentRefNo", jsonText(r.paymentRefNo)}});
    }
    // Built before the JSON because the printed totals are read back from its summary, which keeps
    // them equal to the figures in the exported document.
    const reports::ReportDocument document = PartyStatementReportCubit::document(*loaded, name);
    ReportResult result;
    result.ok = true;
    result.json = Json{{"period", periodJson(loaded->from, loaded->to)},
                       {"party", Json{{"id", jsonText(partyId)}, {"name", jsonText(name)}}},
                       {"rows", rows},
                       {"totalCount", loaded->totalCount},
                       {"totals", Json{{"debit", document.summary.at(0).second.toDouble()},
                                       {"credit", document.summary.at(1).second.toDouble()},
                                       {"closingBalance", document.summary.at(2).second.toDouble()}}}};
    result.document = document;
    co_return result;
}

// Sets the search, fetches by type, then keeps loading pages until the list is complete or stops
// growing, and prints the whole list with the holder's summary.
QCoro::Task<ReportResult> runPartyReport(ReportArgs args)
{
    std::optional<qint64> type;
    // A blank --party-type counts as absent, so the fetch gets no type at all.
    if (args.partyType && !args.partyType->trimmed().isEmpty()) {
        bool number = false;
        // " 2 " gives 2. Text such as "abc" gives 0 with the flag false, and the flag is what
        // tells it from a typed 0.
        type = args.partyType->trimmed().toLongLong(&number);
        if (!number)
            type = -1; // refused by the holder as an unknown type
    }
    auto cubit = getIt().create<PartyReportCubit>();
    // Here the search goes in before the fetch, the reverse of the day book, so this relies on the
    // holder keeping the text while it fetches.
    if (args.search && !args.search->trimmed().isEmpty()) {
        auto search = cubit->updateSearchQuery(*args.search);
        co_await std::move(search);
    }
    auto load = cubit->fetchPartyReport(type);
    co_await std::move(load);
    // Every page, as a screen scrolled to the end would hold.
    while (true) {
        const auto* loaded = std::get_if<PartyReportLoaded>(&cubit->state());
        // The count held is compared with the full count. With 120 parties in pages of 50 the list
        // grows 50, 100, 120, and the loop ends without a further request.
        if (!loaded || qint64(loaded->parties.size()) >= loaded->totalCount)
            break;
        // Kept as a number because loadMore may replace the state that the pointer above refers
        // to.
        const std::size_t before = loaded->parties.size();
        auto more = cubit->loadMore();
        co_await std::move(more);
        const auto* after = std::get_if<PartyReportLoaded>(&cubit->state());
        // A page that adds nothing ends the loop, which would otherwise ask for ever when the full
        // count is never reached. The printed totalCount then shows the shortfall beside the
        // shorter list.
        if (!after || after->parties.size() == before)
            break;
    }
    // An error in any page also ends the loop and arrives here, so the whole report fails and the
    // pages already loaded are not printed.
    if (const auto* e = std::get_if<PartyReportError>(&cubit->state()))
        co_return failed(e->message);
    const auto* loaded = std::get_if<PartyReportLoaded>(&cubit->state());
    if (!loaded)
        co_return failed(QStringLiteral("The party report did not load"));
    Json parties = Json::array();
    for (const PartyReport& p : loaded->parties)
        parties.push_back(Json{{"id", jsonText(p.id)}, {"name", jsonText(p.name)}, {"businessName", jsonText(p.businessName)},
                               {"mobileNo", jsonText(p.mobileNo)}, {"type", p.type}, {"groupName", jsonText(p.groupName)},
                               {"totalBalance", p.totalBalance}, {"typeOfBalance", p.typeOfBalance}, {"creditLimit", p.creditLimit},
                               {"gstin", jsonText(p.gstin)}, {"gstType", p.gstType ? Json(*p.gstType) : Json()},
                               {"createdAt", dateTime(p.createdAt)}, {"totalTransactions", p.totalTransactions},
                               {"totalSales", p.totalSales}, {"totalPurchases", p.totalPurchases}});
    const PartyReportSummary& s = loaded->summary;
    ReportResult result;
    result.ok = true;
    // The period argument is not used by this report, so both ends are printed as null and the
    // JSON keeps the same shape as its neighbours. The party type is the one the holder loaded
    // with.
    result.json = Json{{"period", periodJson(std::nullopt, std::nullopt)},
                       {"partyType", loaded->partyType ? Json(*loaded->partyType) : Json()},
                       {"parties", parties},
                       {"totalCount", loaded->totalCount},
                       {"summary", Json{{"totalParties", s.totalParties}, {"totalReceivable", s.totalReceivable},
                                        {"totalPayable", s.totalPayable}, {"totalCustomers", s.totalCustomers},
                                        {"totalSuppliers", s.totalSuppliers}}}};
    result.document = PartyReportCubit::document(loaded->parties, s, loaded->partyType);
    co_return result;
}

// Runs during static initialisation. The chain would stop at a false answer, but registerRunner
// returns true each time, so all three are registered.
[[maybe_unused]] const bool kPartyRegistered = report_runner::registerRunner(ReportType::dayBook, runDayBook)
                                          && report_runner::registerRunner(ReportType::partyStatementReport, runPartyStatement)
                                          && report_runner::registerRunner(ReportType::allPartyReport, runPartyReport);

} // namespace
