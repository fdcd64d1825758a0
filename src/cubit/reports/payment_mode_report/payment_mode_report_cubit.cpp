#include "cubit/reports/payment_mode_report/payment_mode_report_cubit.h"

#include "cubit/reports/pos_report_support.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "db/repositories/account_transaction_repository.h"
#include "generated/app_localizations.h"
#include "utils/amounts/amount_text.h"

PaymentModeReportCubit::PaymentModeReportCubit(std::shared_ptr<AccountTransactionRepository> repository, QObject* parent)
    : Cubit(PaymentModeReportInitial{}, parent)
    , m_repository(std::move(repository))
    , m_selectedDate(QDateTime::currentDateTime())
{
}

QCoro::Task<void> PaymentModeReportCubit::fetchPaymentModeReport()
{
    const QDateTime date = m_selectedDate;
    reports::LoadSteps steps;
    steps.section = ModuleKey::posReports;
    // The company is read with the loading state, before the right is asked: without a company
    // the permission service grants nothing, and the missing company is what the user must hear.
    auto company = std::make_shared<QString>();
    steps.loading = [this, company] {
        emitState(PaymentModeReportLoading{}, true);
        *company = reports::requireCompanyId(loc("posRptCompanyNotFound"));
    };
    steps.failed = [this](const QString& message) { emitState(PaymentModeReportError{message}); };
    steps.run = [this, date, company] {
        pos_reports::checkDay(date);
        std::vector<QVariantMap> rows = m_repository->getPaymentModeReport(*company, date);
        emitState(PaymentModeReportLoaded{std::move(rows), pos_reports::dayOf(date)});
    };
    steps.logTag = QStringLiteral("[PaymentModeReportCubit] Error fetching payment mode report");
    steps.errorPrefix = loc("posRptPaymentModeFailed") + QStringLiteral(": ");
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

QCoro::Task<void> PaymentModeReportCubit::updateDate(QDateTime date)
{
    m_selectedDate = std::move(date);
    auto load = fetchPaymentModeReport();
    co_await std::move(load);
}

namespace {

QString modeText(const QString& mode)
{
    if (mode == QLatin1String("Cash"))
        return loc("posRptModeCash");
    if (mode == QLatin1String("Cheque"))
        return loc("posRptModeCheque");
    return loc("posRptModeUpi");
}

} // namespace

reports::ReportDocument PaymentModeReportCubit::documentOf(const PaymentModeReportLoaded& loaded)
{
    using reports::ColumnKind;
    reports::ReportDocument d = pos_reports::documentFor(ReportType::paymentModeReport, loc("posRptPaymentModeTitle"),
                                                         QStringLiteral("payment_mode_report_"), loaded.date);
    reports::ReportTable table;
    table.columns = {{loc("posRptColDate"), ColumnKind::date},          {loc("posRptColPaymentMode"), ColumnKind::text},
                     {loc("posRptColAccount"), ColumnKind::text},       {loc("posRptColReference"), ColumnKind::text},
                     {loc("posRptColType"), ColumnKind::text},          {loc("posRptColAmount"), ColumnKind::amount},
                     {loc("posRptColCollected"), ColumnKind::amount},   {loc("posRptColRefund"), ColumnKind::amount}};
    for (const QVariantMap& row : loaded.data)
        table.rows.push_back({row.value(QStringLiteral("date")), modeText(row.value(QStringLiteral("paymentMode")).toString()),
                              row.value(QStringLiteral("accountName")), row.value(QStringLiteral("referenceId")),
                              row.value(QStringLiteral("type")).toLongLong() == 1 ? loc("posRptMoneyIn") : loc("posRptMoneyOut"),
                              row.value(QStringLiteral("amount")), row.value(QStringLiteral("totalCollected")),
                              row.value(QStringLiteral("refundAmount"))});
    const double collected = pos_reports::columnTotal(loaded.data, QStringLiteral("totalCollected"));
    const double refunded = pos_reports::columnTotal(loaded.data, QStringLiteral("refundAmount"));
    table.totals = {loc("posRptTotal"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), collected, refunded};
    d.tables.push_back(std::move(table));
    d.summary.emplace_back(loc("posRptTotalCollected"), collected);
    d.summary.emplace_back(loc("posRptTotalRefunds"), refunded);
    d.summary.emplace_back(loc("posRptNetAmount"), amounts::roundTo(collected - refunded, 2));
    d.source = report_pdf::PosDayRows{loaded.data, loaded.date};
    return d;
}

std::optional<reports::ReportDocument> PaymentModeReportCubit::document() const
{
    if (const auto* loaded = std::get_if<PaymentModeReportLoaded>(&state()))
        return documentOf(*loaded);
    return std::nullopt;
}

QCoro::Task<void> PaymentModeReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    const PaymentModeReportState taken = state();
    auto document = [taken]() -> std::optional<reports::ReportDocument> {
        const auto* loaded = std::get_if<PaymentModeReportLoaded>(&taken);
        if (!loaded || loaded->data.empty())
            return std::nullopt;
        return documentOf(*loaded);
    };
    auto run = reports::runExport(this, ModuleKey::posReports, document, flags,
                                  pos_reports::exportTexts(QStringLiteral("[PaymentModeReport]")), screen);
    co_await std::move(run);
}
