#pragma once

#include "pos_report_fixture.h"

#include <functional>
#include <memory>

namespace pos_report_test {

// One of the four point-of-sale report holders behind a common face, so that one table of cases
// runs through all four.
struct DrivenReport {
    const char* name = "";
    std::shared_ptr<CubitBase> holder;
    std::function<void(QDateTime)> updateDate;
    // Starts a day's load and gives its task without waiting for it.
    std::function<QCoro::Task<void>(QDateTime)> startDate;
    std::function<void(reports::ExportFlags)> exportReport;
    // 0 initial, 1 loading, 2 loaded, 3 error.
    std::function<int()> kind;
    std::function<QString()> message;
    // The day of the loaded state (invalid unless loaded).
    std::function<QDate()> loadedDay;
    // The number of rows loaded (the summary counts as one).
    std::function<int()> rows;
    // The text shown without a company in the session.
    QString noCompanyText;
    // The text put before a failed read's error.
    QString failurePrefix;
    // A table the report's query reads.
    QString readsTable;
};

template <typename Holder, typename Loaded, typename Error>
DrivenReport drive(const char* name, const char* noCompany, const char* failure, const char* table)
{
    auto h = std::shared_ptr<Holder>(getIt().create<Holder>().release());
    DrivenReport d;
    d.name = name;
    d.holder = h;
    d.updateDate = [h](QDateTime day) { waitForTask(h->updateDate(std::move(day))); };
    d.startDate = [h](QDateTime day) { return h->updateDate(std::move(day)); };
    d.exportReport = [h](reports::ExportFlags flags) { waitForTask(h->generateExport(flags)); };
    d.kind = [h] { return int(h->state().index()); };
    d.message = [h] {
        const auto* e = std::get_if<Error>(&h->state());
        return e ? e->message : QString();
    };
    d.loadedDay = [h] {
        const auto* l = std::get_if<Loaded>(&h->state());
        return l ? l->date : QDate();
    };
    d.rows = [h] {
        const auto* l = std::get_if<Loaded>(&h->state());
        if (!l)
            return -1;
        if constexpr (std::is_same_v<decltype(l->data), QVariantMap>)
            return 1;
        else
            return int(l->data.size());
    };
    d.noCompanyText = QString::fromUtf8(noCompany);
    d.failurePrefix = QString::fromUtf8(failure);
    d.readsTable = QString::fromLatin1(table);
    return d;
}

inline std::vector<DrivenReport> allPosReports()
{
    return {
        drive<CounterWiseSalesReportCubit, CounterWiseSalesReportLoaded, CounterWiseSalesReportError>(
            "counter-wise", "Company ID not found", "Failed to fetch counter wise sales report: ", "sales"),
        drive<DailySalesReportCubit, DailySalesReportLoaded, DailySalesReportError>(
            "daily summary", "Company information not found", "Failed to load daily sales report: ", "sales"),
        drive<TaxSummaryReportCubit, TaxSummaryReportLoaded, TaxSummaryReportError>(
            "tax summary", "Company ID not found", "Failed to fetch tax summary report: ", "sale_items"),
        drive<PaymentModeReportCubit, PaymentModeReportLoaded, PaymentModeReportError>(
            "payment mode", "Company not found", "Failed to load payment mode report: ", "account_transactions"),
    };
}

} // namespace pos_report_test
