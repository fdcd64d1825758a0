#include "report_sheets/sheet_read_back.h"
#include "reports/sales/sales_report_fixture.h"

#include "cubit/reports/invoice_report_cubit.h"
#include "platform/file_dialogs.h"
#include "services/pdf/pdf_repository.h"
#include "repositories/item_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/item_stock_workbook.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_sheet_frame.h"
#include "utils/utills.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace sheet_read_back;

namespace {

const qint64 kMs = 1767225600123;

// The invoice register of April from the real encrypted database, exported through its state
// holder, the registry's writers (PDF frame, spreadsheet frame) and the installed save dialogs.
class ReportSheetFrame : public SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([] {
            return std::make_shared<reports::ReportPdfWriter>(
                std::make_shared<reports::ReportSheetWriter>(std::make_shared<reports::GenericReportFileWriter>(), [] { return kMs; }),
                [] { return kMs; });
        });
        FileDialogs::install(&dialogs);
        saveSale(2, QStringLiteral("1"), april(10), QStringLiteral("cust-1"), 118, {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
        saveSale(2, QStringLiteral("2"), april(12), QStringLiteral("cust-2"), 236, {taxed(saleLine(QStringLiteral("item-a"), 2, 100), 200, 36, 18, true)});
    }
    void TearDown() override
    {
        FileDialogs::install(nullptr);
        SalesReportTest::TearDown();
    }
    std::unique_ptr<InvoiceReportCubit> loaded()
    {
        auto h = holder<InvoiceReportCubit>();
        waitForTask(h->fetchInvoiceReports(aprilPeriod().from, aprilPeriod().to));
        return h;
    }
    QStringList downloaded() const { return QDir(folders.downloads()).entryList(QDir::Files); }

    // Runs one `write` under a grant: refused with the message exactly when not `allowed`, and a
    // refusal opens no dialog and writes nothing. The downloads are emptied and an unused dialog
    // answer is taken, so the next round starts clean.
    void expectRefusedUnlessAllowed(const std::function<void()>& write, bool allowed)
    {
        const std::size_t asked = dialogs.requests().size();
        bool refused = false;
        try {
            write();
        } catch (const reports::ExportRefused& e) {
            refused = true;
            EXPECT_EQ(QString::fromUtf8(e.what()), reports::refusedText());
        }
        EXPECT_EQ(refused, !allowed);
        EXPECT_EQ(dialogs.requests().size() == asked, !allowed) << "no dialog when refused";
        EXPECT_EQ(downloaded().isEmpty(), !allowed);
        for (const QString& f : downloaded())
            QFile::remove(QDir(folders.downloads()).filePath(f));
        if (refused) {
            auto drain = FileDialogs::instance().saveFile(QString(), {}, QString());
            waitForTask(std::move(drain));
        }
    }

    ScriptedFileDialogs dialogs;
};

struct Format {
    reports::ExportFlags flags;
    const char* extension;
    const char* saved;
    const char* failure;
};
const std::vector<Format> kFormats = {
    {{.isXlsx = true}, "xlsx", "Xlsx generated successfully", "Failed to generate PDF: Failed to generate Invoice Report XLSX: "},
    {{.isCsv = true}, "csv", "CSV generated successfully", "Failed to generate PDF: Failed to generate Invoice Report CSV: "},
};

} // namespace

// Saved, cancelled and failed stay apart in both formats: a save shows the holder's toast and
// leaves the designed file under the offered name, a cancel writes nothing and says nothing, a
// failed write names the report and its cause and leaves no file.
TEST_F(ReportSheetFrame, SavedCancelledAndFailedStayApart)
{
    auto h = loaded();
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.extension);
        toasts.successes.clear();
        toasts.errors.clear();
        const QString target = QDir(folders.downloads()).filePath(QStringLiteral("april.") + QString::fromLatin1(f.extension));
        dialogs.enqueue(target);
        waitForTask(h->generatePdf(f.flags));
        EXPECT_EQ(toasts.errors, QStringList());
        EXPECT_EQ(toasts.successes, QStringList{QString::fromLatin1(f.saved)});
        ASSERT_FALSE(dialogs.requests().empty());
        EXPECT_EQ(dialogs.requests().back().suggestedName, QStringLiteral("invoice_report_1767225600123.") + QString::fromLatin1(f.extension));
        EXPECT_EQ(dialogs.requests().back().group.extensions, QStringList{QString::fromLatin1(f.extension)});
        ASSERT_TRUE(QFileInfo::exists(target));
        QFile::remove(target);

        toasts.successes.clear();
        dialogs.enqueue(std::nullopt);
        waitForTask(h->generatePdf(f.flags));
        EXPECT_TRUE(toasts.successes.isEmpty());
        EXPECT_TRUE(toasts.errors.isEmpty());
        EXPECT_TRUE(downloaded().isEmpty());

        QFile plain(QDir(folders.root()).filePath(QStringLiteral("plain-file")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        dialogs.enqueue(plain.fileName() + QStringLiteral("/april.") + QString::fromLatin1(f.extension));
        waitForTask(h->generatePdf(f.flags));
        ASSERT_EQ(toasts.errors.size(), 1);
        EXPECT_EQ(toasts.errors.front(), QString::fromLatin1(f.failure) + QStringLiteral("cannot create the folder ") + plain.fileName()
                                             + QStringLiteral(": Not a directory"));
        EXPECT_TRUE(toasts.successes.isEmpty()) << "a failure never looks like a save";
        EXPECT_TRUE(downloaded().isEmpty());
    }
}

// The saved workbook holds the register as the database has it: the header block, one typed row
// per bill and a Total row equal to the bills' own sums; the CSV twin holds the same figures as
// text, every table line as wide as its header.
TEST_F(ReportSheetFrame, TheSavedFilesHoldTheRegister)
{
    auto h = loaded();
    const QString xlsx = QDir(folders.downloads()).filePath(QStringLiteral("april.xlsx"));
    const QString csv = QDir(folders.downloads()).filePath(QStringLiteral("april.csv"));
    dialogs.enqueue(xlsx);
    waitForTask(h->generatePdf({.isXlsx = true}));
    dialogs.enqueue(csv);
    waitForTask(h->generatePdf({.isCsv = true}));
    ASSERT_TRUE(toasts.errors.isEmpty()) << toasts.errors.join(QLatin1Char('|')).toStdString();

    const QJsonObject s = readSheet(xlsx);
    EXPECT_EQ(s.value(QStringLiteral("name")).toString(), QStringLiteral("Invoice Report"));
    EXPECT_EQ(cellOf(s, "A1").value(QStringLiteral("v")).toString(), QStringLiteral("Shree Traders"));
    EXPECT_EQ(cellOf(s, "A7").value(QStringLiteral("v")).toString(), QStringLiteral("Duration: 01/04/2026 to 30/04/2026"));
    EXPECT_EQ(cellOf(s, "A8").value(QStringLiteral("v")).toString(),
              sheets::generatedOnLine(QDateTime::fromMSecsSinceEpoch(kMs).toLocalTime()));
    // The register lists the newest bill first.
    EXPECT_EQ(cellOf(s, "A11").value(QStringLiteral("v")).toDouble(), 1.0);
    EXPECT_EQ(cellOf(s, "B11").value(QStringLiteral("v")).toString(), QStringLiteral("SB/2"));
    EXPECT_EQ(cellOf(s, "B12").value(QStringLiteral("v")).toString(), QStringLiteral("SB/1"));
    EXPECT_EQ(cellOf(s, "C11").value(QStringLiteral("v")).toString(), QStringLiteral("2026-04-12T00:00:00"));
    EXPECT_EQ(cellOf(s, "A13").value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
    struct Sum {
        const char* column;
        double value;
    };
    for (const Sum& sum : {Sum{"E", 3}, Sum{"F", 300}, Sum{"G", 9}, Sum{"H", 9}, Sum{"I", 36}, Sum{"O", 300}, Sum{"P", 54}, Sum{"Q", 0}, Sum{"R", 354}}) {
        SCOPED_TRACE(sum.column);
        const QString c = QString::fromLatin1(sum.column);
        const double first = cellOf(s, (c + QStringLiteral("11")).toLatin1().constData()).value(QStringLiteral("v")).toDouble();
        const double second = cellOf(s, (c + QStringLiteral("12")).toLatin1().constData()).value(QStringLiteral("v")).toDouble();
        const double total = cellOf(s, (c + QStringLiteral("13")).toLatin1().constData()).value(QStringLiteral("v")).toDouble();
        EXPECT_NEAR(total, sum.value, 1e-9);
        EXPECT_NEAR(first + second, total, 1e-9);
    }

    const QJsonObject text = readCsv(csv);
    EXPECT_TRUE(text.value(QStringLiteral("bom")).toBool());
    EXPECT_EQ(text.value(QStringLiteral("carriageReturns")).toInt(), 0);
    const QJsonArray rows = text.value(QStringLiteral("rows")).toArray();
    int header = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (csvRow(text, i).value(0) == QLatin1String("Sr No"))
            header = i;
    ASSERT_GE(header, 0);
    ASSERT_EQ(rows.size(), header + 4) << "header, two bills, Total";
    for (int i = header; i < rows.size(); ++i)
        EXPECT_EQ(csvRow(text, i).size(), 18) << i;
    EXPECT_EQ(csvRow(text, header + 1).mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("SB/2"), QStringLiteral("12/04/2026")}));
    EXPECT_EQ(csvRow(text, header + 3)[16], QStringLiteral("₹0.00")) << "bills stored without a round-off";
    EXPECT_EQ(csvRow(text, header + 3)[17], QStringLiteral("₹354.00"));
}

// The frame checks the report's right itself: a staff role without it is refused with the
// message, and no dialog opens and no file is written, whoever calls the writer.
TEST_F(ReportSheetFrame, AStaffRoleWithoutTheModuleIsRefused)
{
    auto h = loaded();
    const auto handed = documentsHandedOver([&] { waitForTask(h->generatePdf({.isXlsx = true})); });
    ASSERT_EQ(handed.size(), 1u);
    const std::optional<reports::ReportDocument> document = handed.front();
    reports::ReportSheetWriter writer(std::make_shared<reports::GenericReportFileWriter>(), [] { return kMs; });
    CompanyModel company = *repo<CompanyRepository>()->getCompanyById(kCompany);
    for (const ReportGrant& g : invoiceRegisterGrants()) {
        for (reports::ReportFileFormat format : {reports::ReportFileFormat::xlsx, reports::ReportFileFormat::csv}) {
            SCOPED_TRACE(g.keys.join(QLatin1Char(',')).toStdString() + (format == reports::ReportFileFormat::csv ? " csv" : " xlsx"));
            becomeStaff(g.keys);
            const QString target = QDir(folders.downloads()).filePath(QStringLiteral("x"));
            dialogs.enqueue(target);
            expectRefusedUnlessAllowed([&] { waitForTask(writer.write(company, *document, format, false)); }, g.allowed);
        }
    }
}

// The item stock workbook from the file: the item's stock over every godown as the stock rows hold
// it, one movement per bill line, newest first, each with its bill's customer and phone (read
// once per bill); the sheet shows them under its title row.
TEST_F(ReportSheetFrame, TheItemStockWorkbookReadsTheItemsMovementsAndTheirParties)
{
    database->customStatement(QStringLiteral("UPDATE parties SET mobile_no = '9825098250' WHERE id = 'cust-1'"));
    ItemWithRelational item;
    item.item = *repo<ItemRepository>()->getSingleItem(QStringLiteral("item-a"));
    const reports::ItemStockWorkbookReader reader({repo<StockTransactionRepository>(), repo<WarehousesItemsRepository>(), repo<SaleRepository>(),
                                                   repo<PurchaseRepository>(), repo<PartyRepository>()});
    const report_sheets::ItemStockWorkbook w = reader.read(item);
    EXPECT_EQ(w.itemName, item.item.name);
    EXPECT_DOUBLE_EQ(w.stockQuantity,
                     scalar(QStringLiteral("SELECT COALESCE(SUM(available_quantity), 0) FROM warehouses_items WHERE item_id = 'item-a' AND deleted_at IS NULL")));
    const int movements = int(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_transaction WHERE item_id = 'item-a' AND deleted_at IS NULL")));
    ASSERT_EQ(int(w.movements.size()), movements);
    ASSERT_GE(movements, 2);
    // Each bill line's movement carries its bill's customer and phone, in the movements' order.
    int first = -1, second = -1;
    for (int i = 0; i < int(w.movements.size()); ++i) {
        EXPECT_EQ(w.movements[i].type, QStringLiteral("Sale"));
        if (w.movements[i].partyName == QLatin1String("cust-1"))
            first = i;
        if (w.movements[i].partyName == QLatin1String("cust-2"))
            second = i;
    }
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(w.movements[first].partyContact, QStringLiteral("9825098250"));
    EXPECT_EQ(w.movements[second].partyContact, QString());
    reports::ReportDocument d;
    d.source = w;
    const sheets::SheetContext context;
    const QJsonObject sheet = readBytes(reports::ReportSheetWriter::build(*reports::reportSheetEntry(d), context, d, reports::ReportFileFormat::xlsx), true);
    const QByteArray party = ("C" + QString::number(8 + first)).toLatin1();
    const QByteArray phone = ("D" + QString::number(8 + first)).toLatin1();
    EXPECT_EQ(cellOf(sheet, party.constData()).value(QStringLiteral("v")).toString(), QStringLiteral("cust-1"));
    EXPECT_EQ(cellOf(sheet, phone.constData()).value(QStringLiteral("v")).toString(), QStringLiteral("9825098250"));
    EXPECT_DOUBLE_EQ(cellOf(sheet, "F4").value(QStringLiteral("v")).toDouble(), w.stockQuantity);
}

// The documents that are no report are allowed by their own rights: the account statement by the
// bank or cash right, not by a report's; a refusal opens no dialog and writes nothing.
TEST_F(ReportSheetFrame, ADocumentIsAllowedByItsOwnRights)
{
    AccountStatementExport statement;
    statement.account.name = QStringLiteral("Cash");
    statement.account.type = 2;
    reports::ReportDocument document;
    document.source = statement;
    reports::ReportSheetWriter writer(std::make_shared<reports::GenericReportFileWriter>(), [] { return kMs; });
    CompanyModel company = *repo<CompanyRepository>()->getCompanyById(kCompany);
    for (const ReportGrant& g : {ReportGrant{{QStringLiteral("sales_report"), QStringLiteral("view_customer")}, false},
                                 ReportGrant{{QStringLiteral("cash_account")}, true}, ReportGrant{{QStringLiteral("add_edit_bank")}, true}}) {
        SCOPED_TRACE(g.keys.join(QLatin1Char(',')).toStdString());
        becomeStaff(g.keys);
        dialogs.enqueue(QDir(folders.downloads()).filePath(QStringLiteral("cash.csv")));
        expectRefusedUnlessAllowed(
            [&] {
                const reports::ReportFileOutcome outcome = waitForTask(writer.write(company, document, reports::ReportFileFormat::csv, false));
                EXPECT_EQ(outcome.status, reports::ReportFileOutcome::Status::saved);
                EXPECT_EQ(dialogs.requests().back().suggestedName, QStringLiteral("account_statement_1767225600123.csv"));
            },
            g.allowed);
    }
}
