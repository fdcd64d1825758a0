/*
 * Times three report jobs against plain equivalents: the invoice register as xlsx, the same
 * register as CSV, and the read of one item's stock workbook. A static initialiser hands
 * addReportSheetPaths to the report bench, and the context it receives carries the database and
 * the bounds of the year. The register rows are read once there and feed both the report document
 * and the two floor functions, so each pair works from the same figures. The service locator is
 * filled just before the item path, since the register paths are built without looking anything up
 * in it.
 */
#include "bench_memory.h"
#include "bench_paths.h"
#include "report_bench.h"

#include "report_shop_data.h"
#include "shop_data.h"

#include "composition/api_registrations.h"
#include "composition/stock_report_registrations.h"
#include "repositories/item_repository.h"
#include "repositories/reports/invoice_report_repository.h"
#include "composition/service_locator.h"
#include "composition/master_data_registrations.h"
#include "services/reports/item_stock_workbook.h"
#include "services/reports/report_sheet_frame.h"
#include "composition/sync_services.h"
#include "composition/transaction_registrations.h"
#include "utils/utills.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <xlsxwriter.h>

#include <cstdio>
#include <stdexcept>

// The invoice register of every bill of the year as a workbook (design, sheet model, serialiser)
// against the same cells written straight through libxlsxwriter, and as CSV against a plain byte
// build of the same cells; and the reads of an item's stock workbook against the same statements
// run plainly. The rows are read before the timing.
namespace {

using bench_memory::memoryKb;
using bench_memory::resetPeak;

// The figures of one register row, in column order after the number, bill, date and party.
std::vector<double> figuresOf(const InvoiceReportRow& r)
{
    // The order here sets the columns of both floors, which walk the vector by position: in the
    // sheet, quantity lands in column 4 and totalValue in column 16, counted from 0.
    return {r.quantity,    r.subtotal,   r.cgst,     r.sgst,         r.igst,     r.additionalCharges, r.chargesCgst,
            r.chargesSgst, r.chargesIgst, r.discount, r.taxableValue, r.totalTax, r.totalValue};
}

double daySerial(const QDateTime& d)
{
    // A spreadsheet date is a count of days from 30 December 1899, so 1 January 2024 becomes
    // 45292. The time of day is dropped.
    return double(QDate(1899, 12, 30).daysTo(d.date()));
}

// The same cells (a number, two texts, a date, a text and thirteen amounts per row) written
// straight through libxlsxwriter into a temporary file, read back and removed.
QByteArray floorXlsx(const std::vector<InvoiceReportRow>& rows)
{
    const QString path = QDir(Utils::fileTempPath()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".xlsx"));
    const QByteArray name = path.toUtf8();
    lxw_workbook* book = workbook_new(name.constData());
    if (!book)
        throw std::runtime_error("no workbook");
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* amount = workbook_add_format(book);
    format_set_num_format(amount, "\"₹\"#,##0.00;-\"₹\"#,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    // Rows count from 0, so the first ten stay empty and the data starts on the sheet's eleventh
    // row.
    lxw_row_t row = 10;
    for (const InvoiceReportRow& r : rows) {
        worksheet_write_number(sheet, row, 0, double(r.srNo), nullptr);
        // The UTF-8 buffer is a temporary that lives until this call ends, which is long enough
        // because libxlsxwriter keeps its own copy of the text.
        worksheet_write_string(sheet, row, 1, r.invoiceNo.toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, 2, daySerial(r.date), date);
        worksheet_write_string(sheet, row, 3, r.displayName().toUtf8().constData(), nullptr);
        lxw_col_t col = 4;
        for (double v : figuresOf(r))
            worksheet_write_number(sheet, row, col++, v, amount);
        ++row;
    }
    // libxlsxwriter assembles and writes the file in this call and then frees the workbook with
    // its sheets and formats, so the file can be read back only after it and none of those
    // pointers may be used again.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("workbook not written");
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(path);
    return bytes;
}

// The same cells' texts joined by commas, one line each.
QByteArray floorCsv(const std::vector<InvoiceReportRow>& rows)
{
    QString text;
    for (const InvoiceReportRow& r : rows) {
        text += QString::number(r.srNo) + QLatin1Char(',') + r.invoiceNo + QLatin1Char(',') + r.date.toString(QStringLiteral("dd/MM/yyyy"))
              + QLatin1Char(',') + r.displayName();
        // Each amount is quoted so that a comma inside the formatted text does not split it into
        // two fields.
        for (double v : figuresOf(r))
            text += QStringLiteral(",\"") + Utils::formatAmount(v) + QLatin1Char('"');
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

// Each registration is guarded by a check, so services already in the locator are kept.
// ItemRepository stands for all four groups registered under its check: when it is present, none
// of them is registered again.
void ensureServices(const std::shared_ptr<AppDatabase>& db)
{
    auto& locator = getIt();
    if (!locator.isRegistered<AppDatabase>())
        locator.registerLazySingleton<AppDatabase>([db] { return db; });
    if (!locator.isRegistered<ItemRepository>()) {
        registerApiServices(locator);
        registerSyncServices(locator);
        registerMasterDataServices(locator);
        registerTransactionServices(locator);
    }
    if (!locator.isRegistered<reports::ItemStockWorkbookReader>())
        registerStockReportServices(locator);
}

void addReportSheetPaths(report_bench::Context& context)
{
    auto invoices = std::make_shared<InvoiceReportRepository>(context.db);
    auto rows = std::make_shared<std::vector<InvoiceReportRow>>(
        invoices->getInvoiceReport(shop::kCompany, reports::ReportPeriod{context.start, context.today}));
    auto document = std::make_shared<reports::ReportDocument>();
    document->type = ReportType::invoiceReport;
    document->from = context.start;
    document->to = context.today;
    document->source = *rows;
    sheets::SheetContext sheetContext;
    sheetContext.company.businessName = QStringLiteral("Bench Traders");
    sheetContext.company.location = QStringLiteral("Station Road, Surat");
    sheetContext.company.gstin = QStringLiteral("24ABCDE1234F1Z5");
    sheetContext.stateName = QStringLiteral("Gujarat");
    sheetContext.now = context.today;
    sheetContext.from = context.start;
    sheetContext.to = context.today;
    // The lambdas below copy this pointer and not the entry, so the entry has to outlive the
    // registered paths.
    const reports::ReportSheetEntry* entry = reports::reportSheetEntry(ReportType::invoiceReport);
    const std::string rowCount = std::to_string(rows->size());
    benchpaths::addPath(
        "report-xlsx/invoice-100k", 3,
        [entry, sheetContext, document, rowCount] {
            // The peak is reset first so that the high-water mark read afterwards belongs to this
            // build. Growth is that mark less the resident size at the start, both in kB: from
            // 204800 to a peak of 512000 is 307200, printed as 300 MB.
            resetPeak();
            const long before = memoryKb("VmRSS:");
            // Declared outside the timed call so that its size can be printed and its release is
            // not timed.
            QByteArray bytes;
            const double seconds = benchpaths::timed(
                [&] { bytes = reports::ReportSheetWriter::build(*entry, sheetContext, *document, reports::ReportFileFormat::xlsx); });
            std::fprintf(stderr, "report-xlsx/invoice-100k: %s rows, %lld bytes, peak memory growth %ld MB\n", rowCount.c_str(),
                         static_cast<long long>(bytes.size()), (memoryKb("VmHWM:") - before) / 1024);
            return seconds;
        },
        [rows] {
            // Measured as in the build above, except that the returned bytes are released inside
            // the timed call.
            resetPeak();
            const long before = memoryKb("VmRSS:");
            const double seconds = benchpaths::timed([&] { floorXlsx(*rows); });
            std::fprintf(stderr, "report-xlsx/invoice-100k floor: peak memory growth %ld MB\n", (memoryKb("VmHWM:") - before) / 1024);
            return seconds;
        });
    benchpaths::addPath(
        "report-csv/invoice-100k", 5,
        [entry, sheetContext, document] {
            return benchpaths::timed([&] { reports::ReportSheetWriter::build(*entry, sheetContext, *document, reports::ReportFileFormat::csv); });
        },
        [rows] { return benchpaths::timed([&] { floorCsv(*rows); }); });

    ensureServices(context.db);
    const std::optional<ItemModel> item = getIt().get<ItemRepository>()->getSingleItem(shop::itemId(0));
    // Both register paths are already added at this point, so a shop without the item loses just
    // the item path.
    if (!item) {
        std::fprintf(stderr, "item-stock-workbook/500: the shop has no first item\n");
        return;
    }
    ItemWithRelational withRelational;
    withRelational.item = *item;
    // Resolved once here, so that the lookup is not part of the timed read.
    const std::shared_ptr<reports::ItemStockWorkbookReader> workbook = getIt().get<reports::ItemStockWorkbookReader>();
    benchpaths::addReadPath(*context.db, context.plain, "item-stock-workbook/500", 10,
                            [withRelational, workbook] { workbook->read(withRelational); });
}

// Runs while the program's static objects are initialised. The constant is there so that the call
// can stand at namespace scope.
const bool kRegistered = report_bench::registerPaths("report-sheet", addReportSheetPaths);

} // namespace
