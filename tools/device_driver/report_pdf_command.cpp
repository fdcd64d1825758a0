/*
 * Turns a JSON file of report inputs into a PDF and answers with an exit code and one JSON object.
 * The command picks a reader by the report's name, first among the document readers and then by
 * report type. The reader fills a Built with the document to draw, its row count and its totals.
 * The PDF entry found for that document decides which right is asked, and only then are the bytes
 * rendered and written. Code 2 stands for wrong arguments or inputs, code 1 for a refused right or
 * a failed export.
 */
#include "report_pdf_command.h"
#include "report_pdf_inputs.h"

#include "cubit/reports/report_support.h"
#include "repositories/company_repository.h"
#include "models/report_models/gst_rate_report.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "session/session_manager.h"
#include "session_company.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <stdexcept>

namespace report_pdf_command {

namespace {


// Shared by the three reports whose inputs are one day and a list of rows; only the type differs
// between them. Rows are passed on as key maps, so the keys are not checked here against what the
// report expects.
Built dayRows(ReportType type, const Json& inputs)
{
    Built b;
    b.document.type = type;
    report_pdf::PosDayRows day;
    day.date = dayOf(inputs);
    for (const Json& r : rowsOf(inputs))
        day.rows.push_back(mapOf(r));
    // The count has to be taken before day is moved into the document below. The totals are summed
    // from the JSON rows, not from the converted maps.
    b.rows = int(day.rows.size());
    b.totals = numberSums(rowsOf(inputs));
    b.document.source = std::move(day);
    return b;
}

// The table is built once, on the first call, and is const afterwards, so iterators and references
// into it stay valid for the rest of the run.
const std::map<ReportType, Reader>& readers()
{
    static const std::map<ReportType, Reader> table = [] {
    std::map<ReportType, Reader> table = {
        {ReportType::gstrRateReport,
         [](const Json& inputs) {
             Built b;
             b.document.type = ReportType::gstrRateReport;
             GstRateReport report;
             // When no date can be had for an end of the period, that end stays a null QDateTime
             // and the report is still built.
             report.fromDate = date(inputs, "from").value_or(QDateTime());
             report.toDate = date(inputs, "to").value_or(QDateTime());
             for (const Json& j : rowsOf(inputs)) {
                 GstRateItem item;
                 item.taxName = text(j, "taxName");
                 item.rate = number(j, "rate");
                 item.sale.taxableAmount = number(j, "saleTaxableAmount");
                 // The inputs carry one tax figure per side with no split, and the whole of it
                 // goes into igst: a saleTax of 180 becomes a sale igst of 180. The purchase side
                 // does the same.
                 item.sale.igst = number(j, "saleTax");
                 item.purchase.taxableAmount = number(j, "purchaseTaxableAmount");
                 item.purchase.igst = number(j, "purchaseTax");
                 // The key may be left out, which leaves the list empty. If it is there it must be
                 // an array; even null is refused.
                 if (j.contains("invoiceNumbers")) {
                     if (!j["invoiceNumbers"].is_array())
                         throw BadInput("\"invoiceNumbers\" must be a list of texts");
                     // Texts are taken through get because dump would keep the JSON quotes around
                     // them. Other values use dump, so the number 42 becomes the text 42.
                     for (const Json& n : j["invoiceNumbers"])
                         item.invoiceNumbers << QString::fromStdString(n.is_string() ? n.get<std::string>() : n.dump());
                 }
                 // The report's totals are kept up row by row, since nothing else in this reader
                 // fills them. Rows with taxable sales of 1000 and 500 and taxes of 180 and 25
                 // leave 1500 and 205. A new summed field on the item needs its own line here,
                 // ahead of the move of item.
                 report.totalSale.taxableAmount += item.sale.taxableAmount;
                 report.totalSale.igst += item.sale.igst;
                 report.totalPurchase.taxableAmount += item.purchase.taxableAmount;
                 report.totalPurchase.igst += item.purchase.igst;
                 report.rateItems.push_back(std::move(item));
             }
             // The row count and the totals are read from the report while it still holds them;
             // the move into the document comes last.
             b.rows = int(report.rateItems.size());
             b.totals = Json{{"saleTaxableAmount", report.totalSaleTaxableAmount()},
                             {"saleTax", report.totalSaleTax()},
                             {"purchaseTaxableAmount", report.totalPurchaseTaxableAmount()},
                             {"purchaseTax", report.totalPurchaseTax()}};
             b.document.source = std::move(report);
             return b;
         }},
        {ReportType::counterWiseSales, [](const Json& inputs) { return dayRows(ReportType::counterWiseSales, inputs); }},
        {ReportType::taxSummaryReport, [](const Json& inputs) { return dayRows(ReportType::taxSummaryReport, inputs); }},
        {ReportType::paymentModeReport, [](const Json& inputs) { return dayRows(ReportType::paymentModeReport, inputs); }},
        {ReportType::dailySalesSummary,
         [](const Json& inputs) {
             Built b;
             b.document.type = ReportType::dailySalesSummary;
             // The test for the key must come first: operator[] on a const JSON object has
             // undefined behaviour when the key is absent.
             if (!inputs.contains("summary") || !inputs["summary"].is_object())
                 throw BadInput("the inputs need \"summary\": the day's figures");
             report_pdf::PosDaySummary day{mapOf(inputs["summary"]), dayOf(inputs)};
             // A summary has no row list, so it counts as one row, and its figures are handed back
             // as totals just as they were given.
             b.rows = 1;
             b.totals = inputs["summary"];
             b.document.source = std::move(day);
             return b;
         }},
    };
    // The remaining readers are added while the table is still a mutable local; the outer static
    // of the same name is const once this lambda returns.
    addReportReaders(table);
    return table;
    }();
    return table;
}

// Counts pages by searching the PDF's bytes for page objects, so these have to stand uncompressed
// in the file to be counted.
int reportPageCount(const QByteArray& pdf)
{
    // The lookahead keeps the page tree node, /Type /Pages, out of the count: one such node with
    // three /Type /Page objects gives 3. Latin-1 maps each byte to one character, so binary
    // streams pass through the conversion unharmed.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

} // namespace

Output failure(int code, const std::string& message)
{
    return Output{code, Json{{"ok", false}, {"error", message}}};
}

// The result is the failure, not the success: an empty optional means that inputs now holds a JSON
// object.
std::optional<Output> readInputsFile(const QString& path, Json& inputs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(2, "cannot read " + path.toStdString());
    // With exceptions off, malformed text gives a discarded value, for which is_object is false.
    // An empty file, broken JSON and a top-level array therefore all end in the same message.
    inputs = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!inputs.is_object())
        return failure(2, path.toStdString() + " holds no JSON object");
    return std::nullopt;
}

// An empty result means only that the table has no reader for the type. Unlike run, this lets
// whatever the reader throws on bad inputs reach the caller.
std::optional<ReportInputs> readInputs(ReportType type, const nlohmann::ordered_json& inputs)
{
    const auto reader = readers().find(type);
    if (reader == readers().end())
        return std::nullopt;
    return reader->second(inputs);
}

bool isCommand(const QString& name)
{
    return name == QLatin1String("report-pdf");
}

// The arguments are taken by value, so they live in the coroutine's frame and can still be read
// after the awaits below.
QCoro::Task<Output> run(QStringList arguments)
{
    // The command's own name is not among the three arguments.
    if (arguments.size() != 3)
        co_return failure(2, "report-pdf needs <report> <inputs.json> <out.pdf>");
    Reader reader;
    // Document names are tried first, so a name known to both tables gets the document reader and
    // skips the checks by report type.
    if (const auto document = documentReaders().find(arguments[0]); document != documentReaders().end()) {
        reader = document->second;
    } else {
        const std::optional<ReportType> type = reportTypeFromName(arguments[0]);
        if (!type)
            co_return failure(2, "Unknown report type: " + arguments[0].toStdString());
        const auto found = readers().find(*type);
        // A type needs both a reader and a PDF entry; lacking either, it is turned down before the
        // inputs file is opened.
        if (found == readers().end() || !reports::reportPdfEntry(*type))
            co_return failure(2, "report-pdf has no JSON inputs for the report " + arguments[0].toStdString());
        reader = found->second;
    }
    Json inputs;
    if (std::optional<Output> unread = readInputsFile(arguments[1], inputs))
        co_return *unread;
    Built built;
    try {
        // Inputs the reader rejects count as a wrong invocation, hence code 2, with the
        // exception's text as the error.
        built = reader(inputs);
    } catch (const std::exception& e) {
        co_return failure(2, e.what());
    }
    // This lookup goes by the built document instead of the type. For names taken from the
    // document readers it is the first check that an entry exists.
    const reports::ReportPdfEntry* entry = reports::reportPdfEntry(built.document);
    if (!entry)
        co_return failure(2, "report-pdf has no design for the inputs of " + arguments[0].toStdString());
    // The right the export asks: the entry's own keys, else the report's section.
    const QStringList keys = entry->rightsOf ? entry->rightsOf(built.document) : entry->rightKeys;
    // Stays false until one of the two checks answers. An entry that yields no keys falls back to
    // the right for its module.
    bool allowed = false;
    if (keys.isEmpty()) {
        auto rightTask = reports::mayOpen(entry->module);
        allowed = co_await std::move(rightTask);
    } else {
        auto rightTask = reports::mayUseAny(keys);
        allowed = co_await std::move(rightTask);
    }
    // The refusal comes before rendering, so nothing has been written to the output path at this
    // point.
    if (!allowed)
        co_return failure(1, reports::refusedText().toStdString());
    // From here on the invocation has been accepted, so an exception in rendering or writing gives
    // code 1.
    try {
        reports::ReportPdfWriter writer(std::make_shared<reports::GenericReportFileWriter>());
        // Rendering and writing are separate steps so that the same bytes go to the file and to
        // the page count.
        const QByteArray bytes = writer.render(sessionCompany(), built.document, reports::ReportFileFormat::pdf);
        // The path reported to the caller is the one the writer returns, not the argument as
        // typed.
        const QString path = writer.writeRendered(built.document, reports::ReportFileFormat::pdf, bytes, arguments[2]);
        co_return Output{0, Json{{"ok", true},
                                 {"file", path.toStdString()},
                                 {"pages", reportPageCount(bytes)},
                                 {"rows", built.rows},
                                 {"totals", built.totals}}};
    } catch (const std::exception& e) {
        co_return failure(1, e.what());
    }
}

QString usage()
{
    // This text is not derived from the readers: when a reader gains, loses or renames a key, the
    // matching entry here has to be changed by hand.
    return QStringLiteral(
        "  report-pdf <report> <inputs.json> <out.pdf>   a report's PDF from the inputs of its PDF entry, as JSON:\n"
        "         salesReturn: {\"from\", \"to\", \"rows\": [{serialNo, returnDate, partyName, businessName, returnNo,\n"
        "           originalInvoiceNo, originalInvoiceDate, itemName, description, quantity, amount, gstPercent, refundAmount}]}\n"
        "         productPLReport: {\"from\", \"to\", \"rows\": [{itemName, currentStock, purchaseCost, discount, totalTax,\n"
        "           saleAmount, saleQuantity, profit}]}\n"
        "         expenseCategoryReport: {\"from\", \"to\", \"rows\": [{categoryName, amount}]}\n"
        "         expenseTransactionReport: {\"from\", \"to\", \"rows\": [{date, referenceNo, partyName, category, totalAmount,\n"
        "           paymentType, paidAmount, balanceAmount}]}\n"
        "         gstrRateReport: {\"from\", \"to\", \"rows\": [{taxName, rate, saleTaxableAmount, saleTax,\n"
        "           purchaseTaxableAmount, purchaseTax, invoiceNumbers: [..]}]}\n"
        "         counterWiseSales, taxSummaryReport, paymentModeReport: {\"date\", \"rows\": [{the report's keys}]}\n"
        "         dailySalesSummary: {\"date\", \"summary\": {the eleven keys}}\n"
        "         invoiceReport, purchaseBillReport: {\"from\", \"to\", \"rows\": [{srNo, invoiceNo (billNo), date, partyName,\n"
        "           businessName, quantity, subtotal, cgst, sgst, igst, cess, additionalCharges, chargesCgst, chargesSgst,\n"
        "           chargesIgst, discount, taxableValue, totalTax, totalValue, roundOff, grandTotal}]}\n"
        "         salesReport, purchaseReport: {\"from\", \"to\", \"rows\": [{srNo, invoiceNo (billNo), date, partyName,\n"
        "           businessName, itemName, description, quantity, rate, discount, taxableAmount, gstPercent, cgst, sgst, igst,\n"
        "           cess, totalAmount, paymentMode}]}\n"
        "         dayBook: {\"date\", \"rows\": [{sourceId, partyName, businessName, voucherType, voucherNo, totalAmount,\n"
        "           billAmount, moneyIn, moneyOut, date, paymentMode}]}\n"
        "         gstr1: {gstin, legalName, tradeName, fromMonth, fromYear, toMonth, toYear, \"saleLines\": [{customerName,\n"
        "           customerBusinessName, gstin, placeOfSupply, invoiceNo, invoiceDate, value, hsnCode, itemName, description,\n"
        "           unitName, quantity, taxableValue, rate, igst, cgst, sgst, cess, isAdditionalCharge}],\n"
        "           \"saleReturnLines\": [{the same with returnNo, returnDate and the bill's invoiceNo, invoiceDate}]}\n"
        "         stockSummary: {\"rows\": [{itemId, itemName, description, itemCode, category, openingStock, currentStock,\n"
        "           stockValue, minStock, salePrice, purchasePrice}]}\n"
        "         stockDetail: {\"from\", \"to\", \"rows\": [{itemId, itemName, description, serialNo, beginningQuantity,\n"
        "           quantityIn, quantityOut, closingQuantity, categoryName, minStock, stockValue, salePrice, purchasePrice}]}\n"
        "         lowStock: {\"from\", \"to\", \"rows\": [{srNo, itemName, description, category, currentStock, minStockLevel,\n"
        "           shortage, unit, lastPurchaseRate, lastPurchaseDate}]}\n"
        "         todaysStockReport: {\"date\", \"rows\": [{srNo, itemName, itemCode, description, category, unit,\n"
        "           openingBalance, purchaseQuantity, saleQuantity}]}\n"
        "         itemDetail: {\"from\", \"to\", \"itemName\", \"rows\": [{date, itemName, itemCode, saleQuantity,\n"
        "           purchaseQuantity, adjustmentQuantity, closingQuantity}]}\n"
        "         partyStatementReport: {\"from\", \"to\", \"partyName\", \"rows\": [{date, particulars, voucherType,\n"
        "           voucherNo, gstNo, debit, credit, balance, paymentMode, paymentRefNo}]}\n"
        "         allPartyReport: {\"filterLabel\", \"generatedAt\", \"rows\": [{id, name, businessName, mobileNo, type,\n"
        "           groupName, totalBalance, typeOfBalance, creditLimit, gstin, gstType, createdAt, totalTransactions,\n"
        "           totalSales, totalPurchases}]}\n"
        "         partyList: {\"filterLabel\", \"rows\": [{id, name, businessName, mobileNo, email, gstin, type,\n"
        "           totalBalance, typeOfBalance, address}]}\n"
        "         partyDetails: {\"party\": {the party list's keys}, \"receivableBalance\", \"rows\": [{receiptNo, prefix,\n"
        "           typeName, transactionType, amount, balanceAmount, transactionDate}]}\n"
        "         accountStatement: {\"account\": {name, type, currentBalance}, \"from\", \"to\", \"rows\": [{date, type,\n"
        "           amount, narration, isOpeningBalance, referenceType, referenceNo, partyName, partyBusinessName,\n"
        "           billAmount, balance}]}\n"
        "         stockTransfer: {fromWarehouseName, toWarehouseName, transferDate, \"rows\": [{itemCode, itemName,\n"
        "           description, unit, available, transferred, balance}]}\n"
        "         paymentReceipt: {\"paymentType\": 1 in or 2 out, \"payment\": {partyName, partyMobileNo, amount,\n"
        "           transactionDate}}\n"
        "         dates as yyyy-MM-dd; prints {\"ok\", \"file\", \"pages\", \"rows\", \"totals\"}\n");
}

} // namespace report_pdf_command
