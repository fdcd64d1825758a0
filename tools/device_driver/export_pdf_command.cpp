#include "export_pdf_command.h"

#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"
#include "db/app_database.h"
#include "db/repositories/account_repository.h"
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/company_repository.h"
#include "db/repositories/party_address_repository.h"
#include "db/repositories/party_repository.h"
#include "db/repositories/stock_internal_transfer_repository.h"
#include "db/repositories/transaction_repository.h"
#include "db/repositories/warehouse_repository.h"
#include "pdf_designs/report/account_statement_pdf_design.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/stock_transfer_pdf_design.h"
#include "service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_pdf_frame.h"
#include "services/session_manager.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cups/cups.h>

namespace export_pdf_command {

namespace {

using Json = nlohmann::ordered_json;

std::string text(const QString& s) { return s.toStdString(); }

struct Built {
    reports::ReportDocument document;
    int rows = 0;
    Json totals = Json::object();
};

// The first billing address of the party (else its first one) as "address, city, pincode", or "-".
QString addressLine(const QString& partyId)
{
    const auto list = getIt().get<PartyAddressRepository>()->getByParty(partyId);
    const PartyAddressModel* chosen = nullptr;
    for (const auto& a : list)
        if (a.addressType == 1 && !chosen)
            chosen = &a;
    if (!chosen && !list.empty())
        chosen = &list.front();
    if (!chosen)
        return QStringLiteral("-");
    QStringList parts;
    for (const QString& s : {chosen->address, chosen->city.value_or(QString()), chosen->pincode.value_or(QString())})
        if (!s.trimmed().isEmpty())
            parts << s.trimmed();
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(", "));
}

Built partyList()
{
    report_pdf::PartyListPdfInput input;
    for (qint64 type : {qint64(1), qint64(2)}) {
        PartyPageFilter filter;
        filter.type = type;
        for (auto& p : getIt().get<PartyRepository>()->getByTypePaginated(10000, 0, filter)) {
            input.addresses.insert(p.id.value_or(QString()), addressLine(p.id.value_or(QString())));
            input.parties.push_back(std::move(p));
        }
    }
    Built b;
    b.rows = int(input.parties.size());
    b.totals = Json{{"parties", b.rows}};
    b.document.source = std::move(input);
    return b;
}

Built partyDetails(const QString& id)
{
    const auto party = getIt().get<PartyRepository>()->getById(id);
    if (!party)
        throw DeviceCommandError("Unknown party: " + text(id));
    report_pdf::PartyDetailsPdfInput input;
    input.party = *party;
    input.transactions = getIt().get<TransactionRepository>()->listByParty(id);
    input.receivableBalance = party->typeOfBalance == 1 ? party->totalBalance.value_or(0.0) : 0.0;
    Built b;
    b.rows = int(input.transactions.size());
    double amount = 0, open = 0;
    for (const auto& t : input.transactions) {
        amount += t.amount;
        open += t.balanceAmount;
    }
    b.totals = Json{{"amount", amount}, {"open", open}, {"receivable", input.receivableBalance}};
    b.document.source = std::move(input);
    return b;
}

Built accountStatement(const QString& id)
{
    const auto account = getIt().get<AccountRepository>()->getById(id);
    if (!account)
        throw DeviceCommandError("Unknown account: " + text(id));
    AccountStatementExport s;
    s.account = *account;
    s.rows = getIt().get<AccountTransactionRepository>()->getAllForExportByAccountId(id, std::nullopt, std::nullopt);
    Built b;
    b.rows = int(s.rows.size());
    b.totals = Json{{"credit", s.totalCredit()}, {"debit", s.totalDebit()}, {"net", s.netAmount()}, {"currentBalance", s.account.currentBalance}};
    b.document.source = std::move(s);
    return b;
}

Built stockTransfer(const QString& id)
{
    auto transfers = getIt().get<StockInternalTransferRepository>();
    const auto transfer = transfers->getTransferById(id);
    if (!transfer)
        throw DeviceCommandError("Unknown stock transfer: " + text(id));
    StockTransactionHistoryCubit history(transfers, getIt().get<WarehouseRepository>());
    StockTransferPreviewData preview = history.fetchTransferPreviewData(*transfer);
    Built b;
    b.rows = int(preview.rows.size());
    double moved = 0;
    for (const auto& r : preview.rows)
        moved += r.transferred;
    b.totals = Json{{"transferred", moved}};
    b.document.source = std::move(preview);
    return b;
}

int pageCount(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Sends the file to the default printer as it is; the job's id.
int printToDefault(const QString& path)
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
    if (!dest) {
        cupsFreeDests(count, dests);
        throw DeviceCommandError("Failed to print PDF: no default printer");
    }
    const int job = cupsPrintFile(dest->name, path.toUtf8().constData(), QFileInfo(path).fileName().toUtf8().constData(), 0, nullptr);
    cupsFreeDests(count, dests);
    if (job <= 0)
        throw DeviceCommandError(std::string("Failed to print PDF: ") + cupsLastErrorString());
    return job;
}

} // namespace

bool isExportPdfCommand(const QString& name)
{
    return name == QLatin1String("export-pdf");
}

QCoro::Task<nlohmann::ordered_json> run(DeviceCommand command)
{
    QStringList args = command.arguments;
    const bool print = args.removeAll(QStringLiteral("--print")) > 0;
    if (args.isEmpty())
        throw DeviceCommandError("export-pdf needs <party-list|party-details|account-statement|stock-transfer> [id] <out.pdf>");
    const QString kind = args.takeFirst();
    const bool withId = kind != QLatin1String("party-list");
    if (args.size() != (withId ? 2 : 1))
        throw DeviceCommandError(withId ? "export-pdf " + text(kind) + " needs <id> <out.pdf>" : std::string("export-pdf party-list needs <out.pdf>"));
    Built built;
    if (kind == QLatin1String("party-list"))
        built = partyList();
    else if (kind == QLatin1String("party-details"))
        built = partyDetails(args[0]);
    else if (kind == QLatin1String("account-statement"))
        built = accountStatement(args[0]);
    else if (kind == QLatin1String("stock-transfer"))
        built = stockTransfer(args[0]);
    else
        throw DeviceCommandError("the document must be party-list, party-details, account-statement or stock-transfer");
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId || companyId->isEmpty())
        throw DeviceCommandError("no company in the session");
    // The stored company row, else (a device that has not pulled it) the session's company name.
    std::optional<CompanyModel> company = getIt().get<CompanyRepository>()->getCompanyById(*companyId);
    if (!company) {
        company = CompanyModel{};
        company->id = *companyId;
        company->businessName = SessionManager::getCompanyName().value_or(QString());
    }
    const QByteArray bytes = reports::ReportPdfWriter(nullptr).render(*company, built.document, reports::ReportFileFormat::pdf);
    const QFileInfo target(args.back());
    const QString path = PdfRepository::writeFileIn(target.absolutePath(), target.fileName(), bytes);
    Json out{{"ok", true}, {"file", text(path)}, {"pages", pageCount(bytes)}, {"rows", built.rows}, {"totals", built.totals}};
    if (print)
        out["job"] = printToDefault(path);
    co_return out;
}

QString usage()
{
    return QStringLiteral("  export-pdf <party-list|party-details|account-statement|stock-transfer> [id] <out.pdf> [--print]\n"
                          "                                     the party list, a party's or account's statement or a stock\n"
                          "                                     transfer as its PDF (--print: also to the default printer)\n");
}

QList<QCommandLineOption> commandOptions()
{
    return {QCommandLineOption(QStringLiteral("print"), QStringLiteral("export-pdf: also send the PDF to the default printer."))};
}

QStringList optionArguments(const QCommandLineParser& parser)
{
    return parser.isSet(QStringLiteral("print")) ? QStringList{QStringLiteral("--print")} : QStringList{};
}

} // namespace export_pdf_command
