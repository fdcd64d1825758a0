/*
 * Loads the statement of one party over a period and turns the loaded rows into a document for
 * export. A load checks its input and the party's ownership before reading any rows, then stores
 * them with the party and period they were read for. The export works from that loaded state alone
 * and does not go back to the repository. Loading and clearing share one sequence, which decides
 * whose result may still be shown.
 */
#include "cubit/reports/party_statement_report_cubit.h"

#include "cubit/reports/report_support.h"
#include "repositories/party_statement_report_repository.h"
#include "repositories/report_amounts.h"
#include "generated/app_localizations.h"
#include "pdf_designs/report/party_statement_report_pdf_design.h"
#include "services/pdf/pdf_repository.h"

PartyStatementReportCubit::PartyStatementReportCubit(std::shared_ptr<PartyStatementReportRepository> repository)
    : Cubit<PartyStatementReportState>(PartyStatementReportInitial{})
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> PartyStatementReportCubit::fetchPartyStatementReport(std::optional<QDateTime> from, QString partyId,
                                                                       std::optional<QDateTime> to)
{
    reports::LoadSteps steps;
    steps.section = ModuleKey::partyReport;
    steps.loading = [this] { emitState(PartyStatementReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(PartyStatementReportFailure{message}, true); };
    // The checks run in order: company, a chosen party, the period, then the party itself. Each
    // refusal leaves the run step by an exception, so the statement is read only when all have
    // passed.
    steps.run = [this, from, partyId, to] {
        const QString company = reports::requireCompanyId(loc("rpCompanyNotFound"));
        if (partyId.trimmed().isEmpty())
            throw reports::ReportRefusal(loc("rpChooseParty"));
        reports::checkPeriod(from, to);
        const auto party = m_repository->findParty(partyId);
        // A party that does not exist and one of another company get the same refusal, so the
        // message does not tell the two apart.
        if (!party || party->companyId != company)
            throw reports::ReportRefusal(reports::notOfCompanyText());
        std::vector<PartyStatementReportRow> rows = m_repository->getPartyStatementReport(company, partyId, from, to);
        // Counted before the rows are moved into the state; afterwards the vector could no longer
        // be relied on for its size.
        const auto count = qint64(rows.size());
        emitState(PartyStatementReportLoaded{std::move(rows), count, partyId, from, to}, true);
    };
    steps.logTag = QStringLiteral("[Report] PartyStatementReportCubit fetchPartyStatementReport");
    auto task = reports::runLoad(this, &m_sequence, std::move(steps));
    co_await std::move(task);
}

void PartyStatementReportCubit::clearReport()
{
    // Moving the sequence on makes a load still in progress outdated, so its rows do not replace
    // the cleared state when they arrive.
    m_sequence.next();
    emitState(PartyStatementReportInitial{}, true);
}

reports::ReportDocument PartyStatementReportCubit::document(const PartyStatementReportLoaded& loaded, const QString& partyName)
{
    using reports::ColumnKind;
    // Spaces left in the cleaned name become underscores: a name cleaned to "A B" gives the stem
    // "party_statement_A_B_".
    const QString stem = QStringLiteral("party_statement_")
                         + PdfRepository::safeFileComponent(partyName).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('_');
    reports::ReportDocument doc =
        reports::documentHead(ReportType::partyStatementReport, QStringLiteral("Party Statement"), stem, false, loaded.from, loaded.to);
    doc.subtitleLines << QStringLiteral("Party: ") + partyName;
    // The GSTIN is taken from the first row, so a statement without rows, or whose first row has
    // none, gets no such line.
    if (!loaded.rows.empty() && loaded.rows.front().gstNo)
        doc.subtitleLines << QStringLiteral("GSTIN: ") + *loaded.rows.front().gstNo;
    reports::ReportTable table;
    table.columns = {{QStringLiteral("Date"), ColumnKind::date},        {QStringLiteral("Particulars"), ColumnKind::text},
                     {QStringLiteral("Voucher Type"), ColumnKind::text}, {QStringLiteral("Voucher No"), ColumnKind::text},
                     {QStringLiteral("Debit"), ColumnKind::amount},      {QStringLiteral("Credit"), ColumnKind::amount},
                     {QStringLiteral("Balance"), ColumnKind::amount},    {QStringLiteral("Payment Mode"), ColumnKind::text},
                     {QStringLiteral("Payment Ref no"), ColumnKind::text}};
    // Debit and credit are summed separately and never netted; the same sums serve the totals row
    // and the summary.
    report_amounts::Paise debit, credit;
    for (const PartyStatementReportRow& r : loaded.rows) {
        debit += r.debit;
        credit += r.credit;
        // A row without a payment mode or reference gets an empty text, which keeps its nine cells
        // in line with the columns.
        table.rows.push_back({r.date, r.particulars, r.voucherType, r.voucherNo, r.debit, r.credit, r.balance,
                              r.paymentMode.value_or(QString()), r.paymentRefNo.value_or(QString())});
    }
    // The closing balance is the last row's own balance, not a sum, so it depends on the order of
    // the rows: balances of 100, 250 and 180 close at 180. Without rows it is 0.
    const double closing = loaded.rows.empty() ? 0.0 : loaded.rows.back().balance;
    table.totals = {QStringLiteral("Total"), QVariant(), QVariant(), QVariant(), debit.rupees(), credit.rupees(), closing, QVariant(), QVariant()};
    doc.tables.push_back(std::move(table));
    doc.source = report_pdf::PartyStatementPdfInput{partyName, loaded.rows};
    doc.summary = {{QStringLiteral("Total Debit"), debit.rupees()},
                   {QStringLiteral("Total Credit"), credit.rupees()},
                   {QStringLiteral("Closing Balance"), closing}};
    return doc;
}

QCoro::Task<void> PartyStatementReportCubit::generateExports(QString partyName, reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts = reports::quietExportTexts(QStringLiteral("[Report] PartyStatementReportCubit generateExports"));
    // The document is built before the export starts, so the file shows the statement as loaded at
    // that moment even if another is loaded meanwhile. It stays empty when nothing is loaded. The
    // name comes from the caller because the loaded state holds only the party's id.
    std::optional<reports::ReportDocument> loaded;
    if (const auto* state = std::get_if<PartyStatementReportLoaded>(&this->state()))
        loaded = document(*state, partyName);
    auto documentOf = [loaded] { return loaded; };
    auto task = reports::runExport(this, ModuleKey::partyReport, std::move(documentOf), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}
