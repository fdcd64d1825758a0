/*
 * Turns one day's account entries into the payment mode report. A load reads the rows through the
 * shared day steps and keeps them in the Loaded state; documentOf later builds the table, totals
 * and summary from that state alone, so building a document queries nothing. The rows are maps, so
 * the keys read here must match the names the repository gives its columns.
 */
#include "cubit/reports/payment_mode_report/payment_mode_report_cubit.h"

#include "cubit/reports/pos_report_support.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "repositories/account_transaction_repository.h"
#include "generated/app_localizations.h"
#include "utils/amounts/amount_text.h"

PaymentModeReportCubit::PaymentModeReportCubit(std::shared_ptr<AccountTransactionRepository> repository, QObject* parent)
    : PosDayReportCubit(std::move(repository), parent)
{
}

QCoro::Task<void> PaymentModeReportCubit::fetchPaymentModeReport()
{
    DayTexts texts{loc("posRptCompanyNotFound"), QStringLiteral("[PaymentModeReportCubit] Error fetching payment mode report"),
                   loc("posRptPaymentModeFailed") + QStringLiteral(": ")};
    // The date is the copy loadDay took at its start, so a day chosen while this load waits
    // changes neither the rows read nor the day stored with them.
    const ReadDay read = [this](const QString& company, const QDateTime& date) {
        std::vector<QVariantMap> rows = m_repository->getPaymentModeReport(company, date);
        return PaymentModeReportLoaded{std::move(rows), pos_reports::dayOf(date)};
    };
    auto load = loadDay(std::move(texts), read);
    co_await std::move(load);
}

namespace {

// The mode as the query names it, in the language on screen.
QString modeText(const QString& mode)
{
    if (mode == QLatin1String("Cash"))
        return loc("posRptModeCash");
    if (mode == QLatin1String("Cheque"))
        return loc("posRptModeCheque");
    if (mode == QLatin1String("Bank"))
        return loc("rssModeBank");
    if (mode == QLatin1String("Internal"))
        return loc("rssModeInternal");
    if (mode == QLatin1String("UPI"))
        return loc("posRptModeUpi");
    // An unlisted mode is shown as stored. The comparisons are case-sensitive, so "cash" would
    // also end up here, untranslated.
    return mode;
}

} // namespace

reports::ReportDocument PaymentModeReportCubit::documentOf(const PaymentModeReportLoaded& loaded)
{
    using reports::ColumnKind;
    reports::ReportDocument d = pos_reports::documentFor(ReportType::paymentModeReport, loc("posRptPaymentModeTitle"),
                                                         QStringLiteral("payment_mode_report_"), loaded.date);
    reports::ReportTable table;
    // The cells of each row and of the totals below are matched to these six columns by position,
    // so a change here needs the same change in both.
    table.columns = {{loc("posRptColDate"), ColumnKind::date},      {loc("posRptColPaymentMode"), ColumnKind::text},
                     {loc("rssPmReference"), ColumnKind::text},     {loc("rssPmCollected"), ColumnKind::amount},
                     {loc("rssPmRefund"), ColumnKind::amount},      {loc("rssPmNet"), ColumnKind::amount}};
    for (const QVariantMap& row : loaded.data) {
        const double collected = row.value(QStringLiteral("totalCollected")).toDouble();
        const double refunded = row.value(QStringLiteral("refundAmount")).toDouble();
        const QString mode = row.value(QStringLiteral("paymentMode")).toString();
        const QString reference = row.value(QStringLiteral("referenceId")).toString();
        // A row without a mode counts as cash, and an amount missing from the map reads as 0.
        // Rounding the net removes the binary residue of the subtraction: 0.3 - 0.1 gives
        // 0.19999999999999998 and is stored as 0.2.
        table.rows.push_back({row.value(QStringLiteral("date")), modeText(mode.isEmpty() ? QStringLiteral("Cash") : mode),
                              reference.isEmpty() ? QStringLiteral("-") : reference, collected, refunded,
                              amounts::roundTo(collected - refunded, 2)});
    }
    const double collected = pos_reports::columnTotal(loaded.data, QStringLiteral("totalCollected"));
    const double refunded = pos_reports::columnTotal(loaded.data, QStringLiteral("refundAmount"));
    // Taken from the two rounded totals and not by adding up the net column, so it agrees with the
    // figures shown beside it.
    const double net = amounts::roundTo(collected - refunded, 2);
    table.totals = {loc("posRptTotal"), QVariant(), QVariant(), collected, refunded, net};
    d.tables.push_back(std::move(table));
    d.summary.emplace_back(loc("rssTotalTransactions"), qint64(loaded.data.size()));
    d.summary.emplace_back(loc("posRptTotalCollected"), collected);
    d.summary.emplace_back(loc("posRptTotalRefunds"), refunded);
    d.summary.emplace_back(loc("posRptNetAmount"), net);
    d.source = report_pdf::PosDayRows{loaded.data, loaded.date};
    return d;
}

std::optional<reports::ReportDocument> PaymentModeReportCubit::document() const
{
    // A loaded day without rows still gives a document here; only the export refuses it.
    if (const auto* loaded = std::get_if<PaymentModeReportLoaded>(&state()))
        return documentOf(*loaded);
    return std::nullopt;
}

QCoro::Task<void> PaymentModeReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    // The true makes a day without rows count as no data, just like a report that was not loaded.
    auto run = exportLoaded(flags, screen, QStringLiteral("[PaymentModeReport]"), true, &documentOf);
    co_await std::move(run);
}
