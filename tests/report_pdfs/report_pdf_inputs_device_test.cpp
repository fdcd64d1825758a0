// report-pdf of the device driver for every entry that reads JSON inputs: each family of reports
// and documents laid out through its design, with its pages, rows and sums printed.
#include "devices/device_fixture.h"
#include "support/report_tool.h"

#include <QDir>
#include <QFile>

namespace {

using Json = nlohmann::ordered_json;

using report_tool::pdfInfo;
using report_tool::pdfText;

// One run of report-pdf and what it must give. The row count is compared with the number the
// driver reports, the texts with the text taken out of the PDF, and totals receives the driver's
// sums. A nullptr for totals skips that last check.
struct Case {
    const char* report;
    const char* inputs; // JSON
    int rows;
    QStringList texts;                       // in the file
    std::function<void(const Json&)> totals; // of the printed result
};

// The driver signed in as the company's owner ("--user-type admin"), who may open every report.
class ReportPdfInputs : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        ok(a, {QStringLiteral("pull-reference")});
        ok(a, {QStringLiteral("pull")});
    }
    // Runs each case and checks the file against what the driver said.
    void check(const std::vector<Case>& cases)
    {
        // The number goes into both file names, so a report listed twice keeps its files apart:
        // the registers run invoiceReport first and last, giving invoiceReport-0.pdf and
        // invoiceReport-4.pdf. A stale file from the first run can therefore not pass for the
        // output of the last.
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.report);
            const QString inputs = folders.root() + QStringLiteral("/in-%1.json").arg(n);
            const QString file = folders.root() + QStringLiteral("/out/%1-%2.pdf").arg(QString::fromLatin1(c.report)).arg(n);
            ++n;
            {
                // The inner scope closes the file before the driver is started. Without it the
                // text could still sit in the buffer of QFile, and the driver would read an empty
                // or cut off input.
                QFile f(inputs);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // Parsing first makes a typing error in a case throw here, in the test, instead of
                // looking like a failure of the driver. The dump also drops the line breaks of the
                // raw strings.
                f.write(QByteArray::fromStdString(Json::parse(c.inputs).dump()));
            }
            const Json r = ok(a, {QStringLiteral("report-pdf"), QString::fromLatin1(c.report), inputs, file, QStringLiteral("--user-type"),
                                  QStringLiteral("admin")});
            // Indexing by key works on a JSON object only, so the case stops here if the driver
            // printed something else.
            ASSERT_TRUE(r.is_object());
            EXPECT_EQ(r["rows"], c.rows);
            EXPECT_EQ(QString::fromStdString(r.value("file", std::string())), file);
            const QString info = pdfInfo(file);
            // The page count the driver printed is compared with the one read from the file
            // itself, and the run of blanks follows the column layout of pdfinfo. A result without
            // "pages" counts as 0 and so does not match a file that has pages.
            EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1").arg(r.value("pages", 0)))) << info.toStdString();
            const QString text = pdfText(file);
            for (const QString& t : c.texts)
                EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not in\n" << text.toStdString();
            // An empty std::function throws when called, so cases with nullptr have to be skipped.
            if (c.totals)
                c.totals(r["totals"]);
        }
    }
};

} // namespace

// The bill registers and the item-wise registers of sales and purchases.
TEST_F(ReportPdfInputs, TheRegistersLayOutTheirRows)
{
    // The second invoice row leaves out most fields and has a negative subtotal, so the sum is
    // 125000 - 500 = 124500 and absent fields must not stop the layout. Dates go in as 2026-04-03
    // and come out as 03/04/2026. The last case has no rows at all and must still give a PDF with
    // its title and a count of 0.
    check({
        {"invoiceReport",
         R"({"from": "2026-04-01", "to": "2026-04-30", "rows": [{"srNo": 1, "invoiceNo": "SB/101", "date": "2026-04-03",
             "partyName": "Ramesh Patel", "businessName": "Patel Stores", "quantity": 4, "subtotal": 125000, "cgst": 3125,
             "sgst": 3125, "taxableValue": 125000, "totalTax": 6250}, {"srNo": 2, "invoiceNo": "SB/102", "date": "2026-04-04",
             "partyName": "રમેશભાઈ", "subtotal": -500, "taxableValue": -500}]})",
         2,
         {"Invoice Report", "SB/101", "Patel Stores", "રમેશભાઈ", "03/04/2026"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["subtotal"].get<double>(), 124500.0); }},
        {"purchaseBillReport",
         R"({"from": "2026-04-01", "to": "2026-04-30", "rows": [{"srNo": 1, "billNo": "PB/7", "date": "2026-04-05",
             "partyName": "Mehta Wholesale", "subtotal": 2000, "igst": 360, "taxableValue": 2000, "totalTax": 360}]})",
         1,
         {"Purchase Bill Report", "PB/7", "Mehta Wholesale"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["igst"].get<double>(), 360.0); }},
        {"salesReport",
         R"({"from": "2026-04-01", "to": "2026-04-30", "rows": [{"srNo": 1, "invoiceNo": "SB/101", "date": "2026-04-03",
             "partyName": "Ramesh Patel", "itemName": "Basmati Rice", "quantity": 2, "rate": 60, "taxableAmount": 120,
             "gstPercent": 5, "cgst": 3, "sgst": 3, "totalAmount": 126, "paymentMode": "Cash"}]})",
         1,
         {"Sale Report", "Basmati Rice", "SB/101", "Cash"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["totalAmount"].get<double>(), 126.0); }},
        {"purchaseReport",
         R"({"from": "2026-04-01", "to": "2026-04-30", "rows": [{"srNo": 1, "billNo": "77", "date": "2026-04-06",
             "partyName": "Mehta Wholesale", "itemName": "Sugar", "quantity": 50, "rate": 40, "taxableAmount": 2000,
             "totalAmount": 2000, "paymentMode": "Bank"}]})",
         1,
         {"Item wise Purchase Report", "Sugar", "Mehta Wholesale"},
         nullptr},
        {"invoiceReport", R"({"from": "2026-04-01", "to": "2026-04-30", "rows": []})", 0, {"Invoice Report"}, nullptr},
    });
}

// The day book of one day and the statement of one party.
TEST_F(ReportPdfInputs, TheDayBookAndThePartyStatementLayOutTheirRows)
{
    // The day book takes a single "date" and the party statement a "from" and "to". Each row fills
    // just one side, moneyIn or moneyOut, debit or credit, and leaves the other out, so a missing
    // side must not disturb the sums.
    check({
        {"dayBook",
         R"({"date": "2026-04-15", "rows": [{"sourceId": "s1", "partyName": "Ramesh Patel", "voucherType": "Sale",
             "voucherNo": "SB/9", "billAmount": 1500, "totalAmount": 1500, "moneyIn": 1500, "date": "2026-04-15T10:30:00",
             "paymentMode": "Cash"}, {"sourceId": "e1", "partyName": "Electricity", "voucherType": "Expense", "voucherNo": "EX/2",
             "billAmount": 400, "totalAmount": 400, "moneyOut": 400, "date": "2026-04-15T12:00:00", "paymentMode": "Cash"}]})",
         2,
         {"Day Book Report", "SB/9", "EX/2", "Electricity", "15/04/2026"},
         [](const Json& t) {
             EXPECT_DOUBLE_EQ(t["moneyIn"].get<double>(), 1500.0);
             // The total is money in less money out, 1500 - 400 = 1100, and not the 1900 that the
             // two bill amounts add up to.
             EXPECT_DOUBLE_EQ(t["total"].get<double>(), 1100.0);
         }},
        {"partyStatementReport",
         R"({"from": "2026-04-01", "to": "2026-04-30", "partyName": "Ramesh Patel", "rows": [{"date": "2026-04-02",
             "particulars": "Sale", "voucherType": "Sale", "voucherNo": "SB/3", "debit": 2500, "balance": 2500},
             {"date": "2026-04-09", "particulars": "Receipt", "voucherType": "Receipt", "voucherNo": "PI/1", "credit": 1000,
             "balance": 1500, "paymentMode": "Cash"}]})",
         2,
         {"Party Statement Report", "Ramesh Patel", "SB/3", "PI/1"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["debit"].get<double>(), 2500.0); }},
    });
}

// The stock reports: summary, detail, low stock, today's stock and one item's days.
TEST_F(ReportPdfInputs, TheStockReportsLayOutTheirRows)
{
    // Some expected texts are not in the inputs and have to be worked out by the report. Today's
    // stock of Ghee is 12 + 5 - 3 = 14.00, and the low stock row has no category, so it is shown
    // as "Uncategorized". The stock summary's 2400 is the stockValue given in its row, which
    // equals 40 pieces at the purchase price of 60.
    check({
        {"stockSummary",
         R"({"rows": [{"itemId": "i1", "itemName": "Basmati Rice", "itemCode": "RICE-1", "currentStock": 40, "stockValue": 2400,
             "salePrice": 70, "purchasePrice": 60}]})",
         1,
         {"Stock Summary Report", "Basmati Rice"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["stockValue"].get<double>(), 2400.0); }},
        {"stockDetail",
         R"({"from": "2026-04-01", "to": "2026-04-30", "rows": [{"itemId": "i1", "itemName": "Sugar", "beginningQuantity": 10,
             "quantityIn": 50, "quantityOut": 20}]})",
         1,
         {"Stock Detail Report", "Sugar"},
         nullptr},
        {"lowStock",
         R"({"from": "2026-04-01", "to": "2026-04-30", "rows": [{"srNo": 1, "itemName": "Tea", "currentStock": 2,
             "minStockLevel": 10, "lastPurchaseRate": 250, "lastPurchaseDate": "2026-03-28"}]})",
         1,
         {"Low Stock Report", "Tea", "Uncategorized"},
         nullptr},
        {"todaysStockReport",
         R"({"date": "2026-04-15", "rows": [{"srNo": 1, "itemName": "Ghee", "itemCode": "GH-1", "unit": "Kg",
             "openingBalance": 12, "purchaseQuantity": 5, "saleQuantity": 3}]})",
         1,
         {"Todays Stock Report", "Ghee", "Kg", "14.00"},
         nullptr},
        {"itemDetail",
         R"({"from": "2026-04-01", "to": "2026-04-30", "itemName": "Ghee", "rows": [{"date": "2026-04-02", "itemName": "Ghee",
             "saleQuantity": 3, "purchaseQuantity": 5, "closingQuantity": 14}]})",
         1,
         {"Item Detail Report", "Ghee", "02/04/2026"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["purchaseQuantity"].get<double>(), 5.0); }},
    });
}

// The party report, the party list and one party's statement.
TEST_F(ReportPdfInputs, ThePartyReportListAndStatementLayOutTheirRows)
{
    // The party statement is given an amount of 1000 with 400 still open, and the expected ₹600.00
    // is the difference between them. The party list has no money to add up, so its total is the
    // number of parties, here 2. Its second party has just an id and a name, which shows that the
    // number, GSTIN and address may be absent.
    check({
        {"allPartyReport",
         R"({"filterLabel": "Customers", "generatedAt": "2026-04-30T17:05:00", "rows": [{"id": "p1", "name": "Ramesh Patel",
             "businessName": "Patel Stores", "mobileNo": "9876543210", "type": 1, "totalBalance": 1250.5, "typeOfBalance": 1,
             "totalSales": 5000}]})",
         1,
         {"Party Report", "Filter: Customers", "Patel Stores", "₹1,250.50"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["totalSales"].get<double>(), 5000.0); }},
        {"partyList",
         R"({"filterLabel": "Receivable", "rows": [{"id": "p1", "name": "Ramesh Patel", "mobileNo": "9876543210",
             "gstin": "24ABCDE1234F1Z5", "address": "Station Road, Surat"}, {"id": "p2", "name": "રમેશભાઈ પટેલ"}]})",
         2,
         {"Party List", "Filter: Receivable", "Ramesh Patel", "9876543210", "Station Road, Surat", "રમેશભાઈ પટેલ"},
         [](const Json& t) { EXPECT_EQ(t["parties"], 2); }},
        {"partyDetails",
         R"({"party": {"id": "p1", "name": "Ramesh Patel", "email": "ramesh@example.in"}, "receivableBalance": 400,
             "rows": [{"receiptNo": "SB/1", "typeName": "Sale", "transactionType": 1, "amount": 1000, "balanceAmount": 400,
             "transactionDate": "2026-04-05"}]})",
         1,
         {"Party Statement", "Ramesh Patel", "ramesh@example.in", "SB/1", "₹600.00", "₹400.00"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["receivableBalance"].get<double>(), 400.0); }},
    });
}

// GSTR-1: the bills and returns of a month with their sums; a month outside 1 to 12 fails the
// build and writes nothing.
TEST_F(ReportPdfInputs, Gstr1LaysOutItsLinesAndRefusesAMonthOutsideTheYear)
{
    // The 3 rows are the two sale lines and the one return line. Both sale lines belong to SB/1:
    // the goods, and a freight charge that carries no tax fields.
    check({{"gstr1",
            R"({"gstin": "24ABCDE1234F1Z5", "legalName": "Shree Traders", "fromMonth": 4, "fromYear": 2026,
                "saleLines": [{"customerName": "Ramesh Patel", "gstin": "24AAAAA0000A1Z5", "placeOfSupply": "Gujarat",
                "invoiceNo": "SB/1", "invoiceDate": "2026-04-03", "value": 1180, "hsnCode": "1006", "itemName": "Rice",
                "quantity": 10, "taxableValue": 1000, "rate": 18, "cgst": 90, "sgst": 90},
                {"customerName": "Ramesh Patel", "invoiceNo": "SB/1", "invoiceDate": "2026-04-03", "value": 1180,
                "itemName": "Freight", "taxableValue": 100, "isAdditionalCharge": true}],
                "saleReturnLines": [{"customerName": "Ramesh Patel", "returnNo": "SR/1", "returnDate": "2026-04-10",
                "invoiceNo": "SB/1", "invoiceDate": "2026-04-03", "value": 118, "itemName": "Rice", "quantity": 1,
                "taxableValue": 100, "rate": 18, "cgst": 9, "sgst": 9}]})",
            3,
            {"GSTR 1 Report", "SB/1", "SR/1", "Ramesh Patel", "24ABCDE1234F1Z5"},
            [](const Json& t) {
                // Each line repeats the value of its whole bill, so adding up the lines would give
                // 2360 instead of 1180.
                EXPECT_DOUBLE_EQ(t["invoiceValue"].get<double>(), 1180.0) << "each bill once";
                // The goods and the freight count, 1000 + 100 = 1100; the 100 of the return is not
                // taken off.
                EXPECT_DOUBLE_EQ(t["taxableValue"].get<double>(), 1100.0);
                // Tax is cgst plus sgst, kept apart for sales and returns: 90 + 90 = 180 here and
                // 9 + 9 = 18 below.
                EXPECT_DOUBLE_EQ(t["saleTax"].get<double>(), 180.0);
                EXPECT_DOUBLE_EQ(t["returnTax"].get<double>(), 18.0);
            }}});
    const QString inputs = folders.root() + QStringLiteral("/month13.json");
    QFile f(inputs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The month is a proper number, so the inputs are read without complaint and the failure comes
    // later, while the report is built. That is why exit 1 is expected here, whereas inputs that
    // cannot be read end with exit 2.
    f.write(R"({"legalName": "Shree Traders", "fromMonth": 13, "fromYear": 2026, "saleLines": []})");
    // The text must be on disk before the driver opens the file.
    f.close();
    const QString file = folders.root() + QStringLiteral("/out/month13.pdf");
    const Run r = run(a, {QStringLiteral("report-pdf"), QStringLiteral("gstr1"), inputs, file, QStringLiteral("--user-type"), QStringLiteral("admin")});
    EXPECT_EQ(r.exitCode, 1) << r.result.dump();
    // Only the prefix that names the report is fixed; the cause after it is left open.
    EXPECT_TRUE(QString::fromStdString(r.result.value("error", std::string())).startsWith(QStringLiteral("Failed to generate GSTR1 Report PDF: ")))
        << r.result.dump();
    EXPECT_FALSE(QFile::exists(file));
}

// The documents that are no reports: an account statement, a stock transfer and a payment receipt;
// wrong inputs end with exit 2 and no file.
TEST_F(ReportPdfInputs, TheAccountStatementTransferAndReceiptLayOutTheirInputs)
{
    // The account statement has no "from" or "to" and is therefore headed "All Transactions". Its
    // 150000 is grouped the Indian way, as ₹1,50,000.00, and the row of type 1 counts as credit.
    // The receipt has no "rows", yet the driver reports 1 for its single payment. With paymentType
    // 2 it is titled "Payment-Out" and says "Paid To:", and the amount is also written out in
    // words.
    check({
        {"accountStatement",
         R"({"account": {"name": "Cash", "type": 2, "currentBalance": 150000}, "rows": [{"date": "2026-04-03", "type": 1,
             "amount": 150000, "narration": "Counter cash", "balance": 150000}]})",
         1,
         {"Cash Account Statement", "Account: Cash", "Duration: All Transactions", "Counter cash", "₹1,50,000.00"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["credit"].get<double>(), 150000.0); }},
        {"stockTransfer",
         R"({"fromWarehouseName": "Main Godown", "toWarehouseName": "Shop Floor", "transferDate": "2026-04-12",
             "rows": [{"itemCode": "RICE-1", "itemName": "Basmati Rice", "unit": "Kg", "available": 40, "transferred": 15}]})",
         1,
         {"Stock Transfer Detail", "Main Godown", "Shop Floor", "Basmati Rice", "RICE-1"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["transferred"].get<double>(), 15.0); }},
        {"paymentReceipt",
         R"({"paymentType": 2, "payment": {"partyName": "Blue Hill Traders", "partyMobileNo": "9988776655", "amount": 1250.5,
             "transactionDate": "2025-01-05"}})",
         1,
         {"Payment-Out", "Paid To:", "Blue Hill Traders", "Contact No: 9988776655", "Date: Jan 5, 2025", "₹1,250.50",
          "One Thousand Two Hundred"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["amount"].get<double>(), 1250.5); }},
    });
    // The error is the expected start of the driver's message, so the driver may add details after
    // it.
    struct Bad {
        const char* report;
        const char* inputs;
        const char* error;
    };
    // Each entry breaks the inputs in a different way: a list in place of an object, a number
    // written as a string, a text that is no date, a missing field at the top, and a missing field
    // within a row. The message has to name the field concerned.
    for (const Bad& b : {Bad{"accountStatement", R"({"account": [], "rows": []})", "\"account\" must be an object"},
                         Bad{"stockTransfer", R"({"rows": [{"transferred": "15"}]})", "\"transferred\" must be a number"},
                         Bad{"invoiceReport", R"({"rows": [{"date": "yesterday"}]})", "\"date\" must be a date"},
                         Bad{"gstr1", R"({"legalName": "Shree Traders"})", "the inputs need \"fromMonth\""},
                         Bad{"itemDetail", R"({"rows": [{"saleQuantity": 1}]})", "every day of the item needs \"date\""}}) {
        SCOPED_TRACE(b.report);
        const QString inputs = folders.root() + QStringLiteral("/bad.json");
        QFile f(inputs);
        // The rounds share one input path, so what the previous round wrote has to be emptied
        // first.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b.inputs);
        f.close();
        const QString file = folders.root() + QStringLiteral("/out/bad.pdf");
        const Run r = run(a, {QStringLiteral("report-pdf"), QString::fromLatin1(b.report), inputs, file, QStringLiteral("--user-type"),
                              QStringLiteral("admin")});
        EXPECT_EQ(r.exitCode, 2) << r.result.dump();
        EXPECT_TRUE(QString::fromStdString(r.result.value("error", std::string())).startsWith(QString::fromUtf8(b.error))) << r.result.dump();
        // The output path is shared too and is not cleaned between rounds, so a PDF written by one
        // bad input would also fail the rounds after it.
        EXPECT_FALSE(QFile::exists(file));
    }
}
