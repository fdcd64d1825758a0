/*
 * Builds a document from the stored data and writes it as a PDF, a CSV file or a workbook.
 * documentOf picks a builder by the kind's name, and the builder reads the repositories and
 * returns the document with the row count and totals for the JSON answer. run and runSheet take
 * their arguments apart in the same way, with the kind first and the output path last. Both render
 * to bytes with the session's company and then write those bytes. The PDF side also counts pages
 * and can print the written file, while the sheet side checks the document's right before it
 * renders.
 */
#include "export_pdf_command.h"
#include "command_output.h"

#include "composition/stock_holder_registrations.h"
#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/company_repository.h"
#include "cubit/reports/report_support.h"
#include "repositories/item_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/warehouse_repository.h"
#include "pdf_designs/report/account_statement_pdf_design.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/stock_transfer_pdf_design.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/item_stock_workbook.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_sheet_frame.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "session/session_manager.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <map>

#include <cups/cups.h>

namespace export_pdf_command {

namespace {

using Json = nlohmann::ordered_json;


// What a builder hands back. The rows and totals are kept beside the document because its source
// differs in type from kind to kind, and the commands print them without looking inside it.
struct Built {
    reports::ReportDocument document;
    int rows = 0;
    // Starts as an empty object, so a builder that sets no totals prints {} and not null.
    Json totals = Json::object();
};

// The party's address as the party list shows it.
QString addressLine(const QString& partyId)
{
    return PartyAddressModel::listLineOf(getIt().get<PartyAddressRepository>()->getByParty(partyId));
}

Built partyList()
{
    report_pdf::PartyListPdfInput input;
    // The two types are read one after the other, so all parties of type 1 come before those of
    // type 2. Each is read as a single page of at most 10000.
    for (qint64 type : {qint64(1), qint64(2)}) {
        PartyPageFilter filter;
        filter.type = type;
        for (auto& p : getIt().get<PartyRepository>()->getByTypePaginated(10000, 0, filter)) {
            // The address has to be stored before the next line moves the party away, because its
            // id is read here. Addresses are kept by party id, apart from the parties themselves.
            input.addresses.insert(p.id.value_or(QString()), addressLine(p.id.value_or(QString())));
            input.parties.push_back(std::move(p));
        }
    }
    Built b;
    // Counted before the input is moved into the document; afterwards the list could no longer be
    // relied on. The other builders keep to the same order.
    b.rows = int(input.parties.size());
    b.totals = Json{{"parties", b.rows}};
    b.document.source = std::move(input);
    return b;
}

// Throws for an unknown id, as the other builders that take an id do, so no file is begun for a
// party that is not stored.
Built partyDetails(const QString& id)
{
    const auto party = getIt().get<PartyRepository>()->getById(id);
    if (!party)
        throw DeviceCommandError("Unknown party: " + text(id));
    report_pdf::PartyDetailsPdfInput input;
    input.party = *party;
    input.transactions = getIt().get<TransactionRepository>()->listByParty(id);
    // The balance counts as receivable only for balance type 1. A balance of 250 gives 250 with
    // that type and 0 with any other, and a missing balance gives 0.
    input.receivableBalance = party->typeOfBalance == 1 ? party->totalBalance.value_or(0.0) : 0.0;
    Built b;
    b.rows = int(input.transactions.size());
    // Plain sums over all the listed transactions, whatever their kind: amounts of 100 and 40 with
    // 40 and 0 still open give amount 140 and open 40.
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
    // The current balance comes from the account's record, the other three figures from the
    // export's own methods. They are read before the export is moved into the document.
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
    // The cubit is made for this one call and goes away on return. The preview is a value of its
    // own, so it can be moved into the document.
    StockTransactionHistoryCubit history(stockHistoryStoresOf(getIt()));
    StockTransferPreviewData preview = history.fetchTransferPreviewData(*transfer);
    Built b;
    b.rows = int(preview.rows.size());
    // The total moved is the sum over the preview's rows: two rows with 5 and 3 transferred give
    // 8.
    double moved = 0;
    for (const auto& r : preview.rows)
        moved += r.transferred;
    b.totals = Json{{"transferred", moved}};
    b.document.source = std::move(preview);
    return b;
}

Built itemStock(const QString& id)
{
    const std::optional<ItemModel> item = getIt().get<ItemRepository>()->getSingleItem(id);
    if (!item)
        throw DeviceCommandError("Unknown item: " + text(id));
    ItemWithRelational withRelational;
    // Only the item itself is filled in; the rest of the structure stays at its defaults when the
    // reader gets it.
    withRelational.item = *item;
    report_sheets::ItemStockWorkbook workbook = getIt().get<reports::ItemStockWorkbookReader>()->read(withRelational);
    Built b;
    // The row count of this document is the number of stock movements, so an item that never moved
    // reports 0 rows.
    b.rows = int(workbook.movements.size());
    b.totals = Json{{"stockQuantity", workbook.stockQuantity}, {"stockValue", workbook.stockValue}};
    b.document.source = std::move(workbook);
    return b;
}

// The session's stored company row, else (a device that has not pulled it) its name alone.
CompanyModel sessionCompany()
{
    // An empty company id is treated like a missing one, and both throw. Without a stored row the
    // company has just its id and name, and its other fields stay at their defaults.
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId || companyId->isEmpty())
        throw DeviceCommandError("no company in the session");
    std::optional<CompanyModel> company = getIt().get<CompanyRepository>()->getCompanyById(*companyId);
    if (!company) {
        company = CompanyModel{};
        company->id = *companyId;
        company->businessName = SessionManager::getCompanyName().value_or(QString());
    }
    return *company;
}

// The document of that kind, one of `kinds` (`id` names the party, account, transfer or item);
// none for another kind.
std::optional<Built> documentOf(const QString& kind, const QString& id, std::initializer_list<const char*> kinds)
{
    // Each name in a caller's kinds needs an entry here, because at() throws for a missing key.
    // The party list ignores its id: the callers pass their first remaining argument, which for
    // that kind is the output path or the format.
    static const std::map<QString, std::function<Built(const QString&)>> builders = {
        {QStringLiteral("party-list"), [](const QString&) { return partyList(); }},
        {QStringLiteral("party-details"), &partyDetails},
        {QStringLiteral("account-statement"), &accountStatement},
        {QStringLiteral("stock-transfer"), &stockTransfer},
        {QStringLiteral("item-stock"), &itemStock},
    };
    // The caller's list decides, not the table. The PDF command leaves out item-stock and the
    // sheet command party-details, so each gets no document for that kind although a builder
    // exists.
    for (const char* k : kinds)
        if (kind == QLatin1String(k))
            return builders.at(kind)(id);
    return std::nullopt;
}

int pageCount(const QByteArray& pdf)
{
    // Counts the page objects in the raw file. The last character class keeps out the page tree,
    // whose type is /Pages: a tree with two pages gives 2, not 3. Latin-1 turns every byte into
    // one character, so binary parts do no harm to the search. The count relies on the page
    // objects standing uncompressed in the file.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Sends the file to the default printer as it is; the job's id.
int printToDefault(const QString& path)
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    // With no name and no instance given, CUPS returns the default destination. The pointer leads
    // into the list, so the list may be freed only after the print call, and it is freed on the
    // failing path too.
    cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
    if (!dest) {
        cupsFreeDests(count, dests);
        throw DeviceCommandError("Failed to print PDF: no default printer");
    }
    // The job is titled with the bare file name and sent without options. CUPS returns 0 for a job
    // it could not create, which becomes an error with its last message.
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
    // Taking the flag out wherever it stands leaves just the kind, the id and the path to be told
    // apart by position: "party-details P1 out.pdf --print" leaves P1 and out.pdf after the kind
    // is taken.
    const bool print = args.removeAll(QStringLiteral("--print")) > 0;
    if (args.isEmpty())
        throw DeviceCommandError("export-pdf needs <party-list|party-details|account-statement|stock-transfer> [id] <out.pdf>");
    const QString kind = args.takeFirst();
    // Every kind but the party list is expected to have an id, even a name that is not known. A
    // misspelt kind with too few arguments is therefore reported for its arguments first.
    const bool withId = kind != QLatin1String("party-list");
    if (args.size() != (withId ? 2 : 1))
        throw DeviceCommandError(withId ? "export-pdf " + text(kind) + " needs <id> <out.pdf>" : std::string("export-pdf party-list needs <out.pdf>"));
    std::optional<Built> document = documentOf(kind, args[0], {"party-list", "party-details", "account-statement", "stock-transfer"});
    if (!document)
        throw DeviceCommandError("the document must be party-list, party-details, account-statement or stock-transfer");
    const Built built = std::move(*document);
    const CompanyModel company = sessionCompany();
    reports::ReportPdfWriter writer(nullptr);
    // Rendered once: the same bytes are written to the file and searched for the page count.
    const QByteArray bytes = writer.render(company, built.document, reports::ReportFileFormat::pdf);
    const QString path = writer.writeRendered(built.document, reports::ReportFileFormat::pdf, bytes, args.back());
    Json out{{"ok", true}, {"file", text(path)}, {"pages", pageCount(bytes)}, {"rows", built.rows}, {"totals", built.totals}};
    // Printing needs the written file, so it comes last. If it fails, the exception replaces the
    // whole answer, but the PDF stays on disk.
    if (print)
        out["job"] = printToDefault(path);
    co_return out;
}

bool isExportSheetCommand(const QString& name)
{
    return name == QLatin1String("export-sheet");
}

QCoro::Task<nlohmann::ordered_json> runSheet(DeviceCommand command)
{
    QStringList args = command.arguments;
    if (args.isEmpty())
        throw DeviceCommandError("export-sheet needs <party-list|account-statement|stock-transfer|item-stock> [id] <csv|xlsx> <out>");
    const QString kind = args.takeFirst();
    const bool withId = kind != QLatin1String("party-list");
    // The kind is already taken off, so "item-stock I1 xlsx out" leaves three arguments and
    // "party-list csv out" leaves two.
    if (args.size() != (withId ? 3 : 2))
        throw DeviceCommandError(withId ? "export-sheet " + text(kind) + " needs <id> <csv|xlsx> <out>"
                                        : std::string("export-sheet party-list needs <csv|xlsx> <out>"));
    // Counted from the end, the format is in the same place with or without an id: index 1 of
    // three arguments, index 0 of two.
    const QString formatName = args[args.size() - 2];
    if (formatName != QLatin1String("csv") && formatName != QLatin1String("xlsx"))
        throw DeviceCommandError("the format must be csv or xlsx, not " + text(formatName));
    // The check above has left only two names, so whatever is not csv is xlsx.
    const reports::ReportFileFormat format = formatName == QLatin1String("csv") ? reports::ReportFileFormat::csv : reports::ReportFileFormat::xlsx;
    std::optional<Built> document = documentOf(kind, args[0], {"party-list", "account-statement", "stock-transfer", "item-stock"});
    if (!document)
        throw DeviceCommandError("the document must be party-list, account-statement, stock-transfer or item-stock");
    const Built built = std::move(*document);
    // The entry is looked up from the built document, not from the kind's name. It also carries
    // the keys of the right asked for next.
    const reports::ReportSheetEntry* entry = reports::reportSheetEntry(built.document);
    if (!entry)
        throw DeviceCommandError("no spreadsheet design for " + text(kind));
    // The right of the document, as the screens' export asks it.
    auto rightTask = reports::mayUseAny(entry->rightKeys);
    // A refusal is a normal answer with ok false and a text, not an exception. By then the
    // document has been built in memory, but nothing has been rendered or written.
    if (!co_await std::move(rightTask))
        co_return Json{{"ok", false}, {"error", reports::refusedText().toStdString()}};
    reports::ReportSheetWriter writer(std::make_shared<reports::GenericReportFileWriter>());
    const QByteArray bytes = writer.render(sessionCompany(), built.document, format);
    // The answer names the path the writer returns, not the argument as it was typed.
    const QString path = writer.writeRendered(built.document, format, bytes, args.back());
    co_return Json{{"ok", true}, {"file", text(path)}, {"rows", built.rows}, {"totals", built.totals}};
}

QString usage()
{
    return QStringLiteral("  export-sheet <party-list|account-statement|stock-transfer|item-stock> [id] <csv|xlsx> <out>\n"
                          "                                     the same documents (and an item's stock workbook, xlsx\n"
                          "                                     only) as a CSV file or a workbook\n")
        + QStringLiteral("  export-pdf <party-list|party-details|account-statement|stock-transfer> [id] <out.pdf> [--print]\n"
                          "                                     the party list, a party's or account's statement or a stock\n"
                          "                                     transfer as its PDF (--print: also to the default printer)\n");
}

// The command line parser takes a declared option out of the positional arguments, while run looks
// for --print among its arguments. This turns the option back into such an argument, or into an
// empty list when it was not given.
QStringList optionArguments(const QCommandLineParser& parser)
{
    return parser.isSet(QStringLiteral("print")) ? QStringList{QStringLiteral("--print")} : QStringList{};
}

} // namespace export_pdf_command
