#include "report_sheets/sheet_contexts.h"
#include "report_sheets/sheet_read_back.h"

#include "models/reports_model/expanse_category_report_row.h"
#include "models/reports_model/expanse_transaction_report_row.h"
#include "services/reports/report_sheet_frame.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

using namespace sheet_read_back;

namespace {

class ExpenseSheets : public AppFoldersTest {
protected:
    template <typename Row>
    static QByteArray build(ReportType type, const std::vector<Row>& rows, reports::ReportFileFormat format, bool location, bool state)
    {
        sheets::SheetContext c;
        c.company.businessName = QStringLiteral("Shree Traders");
        if (location)
            c.company.location = QStringLiteral("Ring Road, Surat");
        c.company.phoneNo = QStringLiteral("9825012345");
        c.company.email = QStringLiteral("shree@example.in");
        c.company.gstin = QStringLiteral("24ABCDE1234F1Z5");
        if (state)
            c.stateName = QStringLiteral("Gujarat");
        sheet_contexts::madeForApril(c, QTime(9, 7));
        return sheet_contexts::sheetOf(type, rows, c, format);
    }
    static std::vector<ExpanseCategoryReportRow> categories()
    {
        return {{QStringLiteral("Rent"), 15000}, {QStringLiteral("Tea, snacks"), 0.1}, {QStringLiteral("Uncategorized"), 0.2}};
    }
    static std::vector<ExpanseTransactionReportRow> expenses()
    {
        std::vector<ExpanseTransactionReportRow> rows;
        for (int i = 0; i < 3; ++i) {
            ExpanseTransactionReportRow r{.date = QDateTime(QDate(2026, 4, 5 + i), QTime(10, 0)),
                                          .refNo = QStringLiteral("EXP-%1").arg(i + 1),
                                          .partyName = i == 0 ? QStringLiteral("Patel Transport, Surat") : QStringLiteral("Tea stall"),
                                          .categoryName = QStringLiteral("Travel"), .totalAmount = 1200,
                                          .paymentType = QStringLiteral("Cash"), .paidAmount = 1000, .balanceAmount = 200};
            rows.push_back(r);
        }
        return rows;
    }
};

} // namespace

// Where the rows land: the category sheet of a company with a location and no state has its
// header row in 10 and, for three rows, its Total row in 14 (one row further up without the
// location, one further down with the state too); the transaction sheet always has header 10,
// Total 14; without rows the message row stands right under the header row.
TEST_F(ExpenseSheets, RowsLandWhereTheLayoutPutsThem)
{
    struct Case {
        const char* name;
        bool category, location, state, rows;
        int header;
        int last; // the Total row, or the message row
    };
    for (const Case& c : {Case{"category, location", true, true, false, true, 10, 14}, Case{"category, bare", true, false, false, true, 9, 13},
                          Case{"category, location and state", true, true, true, true, 11, 15},
                          Case{"category, empty", true, true, false, false, 10, 11}, Case{"transaction", false, true, true, true, 10, 14},
                          Case{"transaction, empty", false, true, true, false, 10, 11}}) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.category
            ? build(ReportType::expenseCategoryReport, c.rows ? categories() : std::vector<ExpanseCategoryReportRow>{},
                    reports::ReportFileFormat::xlsx, c.location, c.state)
            : build(ReportType::expenseTransactionReport, c.rows ? expenses() : std::vector<ExpanseTransactionReportRow>{},
                    reports::ReportFileFormat::xlsx, c.location, c.state);
        const QJsonObject s = readBytes(bytes, true);
        const auto at = [&](char column, int row) {
            return cellOf(s, (QString(QLatin1Char(column)) + QString::number(row)).toLatin1().constData());
        };
        EXPECT_EQ(at('A', c.header).value(QStringLiteral("v")).toString(), QStringLiteral("Sr No"));
        EXPECT_EQ(at('A', c.header).value(QStringLiteral("fill")).toString(), QStringLiteral("#D3D3D3"));
        EXPECT_EQ(at('A', c.header - 3).value(QStringLiteral("v")).toString().left(9), QStringLiteral("Duration:"));
        EXPECT_EQ(s.value(QStringLiteral("maxRow")).toInt(), c.last);
        const QString lastColumn = c.category ? QStringLiteral("C") : QStringLiteral("I");
        if (c.rows) {
            EXPECT_EQ(at(c.category ? 'B' : 'E', c.last).value(QStringLiteral("v")).toString(), QStringLiteral("Total"));
            EXPECT_EQ(at('A', c.header + 1).value(QStringLiteral("v")).toDouble(), 1.0) << "the place in the list";
            EXPECT_EQ(at('A', c.header + 3).value(QStringLiteral("v")).toDouble(), 3.0);
        } else {
            EXPECT_TRUE(s.value(QStringLiteral("merges")).toArray().contains(QStringLiteral("A%1:%2%1").arg(QString::number(c.last), lastColumn)));
            EXPECT_TRUE(at('A', c.last).value(QStringLiteral("v")).toString().startsWith(QStringLiteral("No expense")));
        }
        const QJsonObject name = at('A', 1);
        EXPECT_EQ(name.value(QStringLiteral("size")).toDouble(), 10.0) << "the formatting pass ends every size at 10";
        EXPECT_TRUE(name.value(QStringLiteral("bold")).toBool());
    }
    const QJsonObject withState = readBytes(build(ReportType::expenseCategoryReport, categories(), reports::ReportFileFormat::xlsx, true, true), true);
    EXPECT_EQ(cellOf(withState, "A2").value(QStringLiteral("v")).toString(), QStringLiteral("Ring Road, Surat"));
    EXPECT_EQ(cellOf(withState, "A3").value(QStringLiteral("v")).toString(), QStringLiteral("State : Gujarat"));
    EXPECT_NEAR(cellOf(withState, "C15").value(QStringLiteral("v")).toDouble(), 15000.3, 1e-9);
    EXPECT_EQ(cellOf(withState, "C15").value(QStringLiteral("v")).toDouble(), 15000.3) << "the sum in whole paise";
}

// The CSV files: the category file's "State: " line, the standard twelve header lines, a party
// name with a comma quoted, amounts of a thousand and more quoted, the Total line under its label.
TEST_F(ExpenseSheets, Csv)
{
    const QJsonObject category = readBytes(build(ReportType::expenseCategoryReport, categories(), reports::ReportFileFormat::csv, true, true), false);
    EXPECT_EQ(csvRow(category, 2), QStringList{QStringLiteral("State: Gujarat")});
    EXPECT_TRUE(csvRow(category, 11).isEmpty()) << "the twelfth line is the empty line before the table";
    EXPECT_EQ(csvRow(category, 12), (QStringList{QStringLiteral("Sr No"), QStringLiteral("Category"), QStringLiteral("Total Amount")}));
    EXPECT_EQ(csvRow(category, 14), (QStringList{QStringLiteral("2"), QStringLiteral("Tea, snacks"), QStringLiteral("₹0.10")}));
    EXPECT_EQ(csvRow(category, 16), (QStringList{QString(), QStringLiteral("Total"), QStringLiteral("₹15,000.30")}));
    const QJsonObject bare = readBytes(build(ReportType::expenseCategoryReport, categories(), reports::ReportFileFormat::csv, false, false), false);
    EXPECT_EQ(csvRow(bare, 10), (QStringList{QStringLiteral("Sr No"), QStringLiteral("Category"), QStringLiteral("Total Amount")}))
        << "two lines fewer without location and state";

    const QByteArray raw = build(ReportType::expenseTransactionReport, expenses(), reports::ReportFileFormat::csv, true, true);
    EXPECT_TRUE(raw.contains("\n1,05/04/2026,EXP-1,\"Patel Transport, Surat\",Travel,\"₹1,200.00\",Cash,\"₹1,000.00\",₹200.00\n"))
        << raw.toStdString();
    EXPECT_TRUE(raw.endsWith("\n,,,,Total,\"₹3,600.00\",,\"₹3,000.00\",₹600.00\n"));
    EXPECT_TRUE(build(ReportType::expenseTransactionReport, std::vector<ExpanseTransactionReportRow>{}, reports::ReportFileFormat::csv, true,
                      true)
                    .endsWith("Balance Amount\n\nNo expense transaction data available for the selected period.\n"));
}
