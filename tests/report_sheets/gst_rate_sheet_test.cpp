#include "report_sheets/sheet_contexts.h"
#include "report_sheets/sheet_read_back.h"

#include "models/report_models/gst_rate_report.h"
#include "services/reports/report_sheet_frame.h"
#include "support/temp_app_folders.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sheet_read_back;

namespace {

class GstRateSheets : public AppFoldersTest {
protected:
    static QByteArray build(const GstRateReport& report, reports::ReportFileFormat format, bool full)
    {
        sheets::SheetContext c = sheet_contexts::forCompany(QStringLiteral("Shree Traders"), full);
        c.company.name = QStringLiteral("Shree \"Om\" Traders, Surat");
        c.now = QDateTime(QDate(2026, 5, 2), QTime(9, 7));
        return sheet_contexts::sheetOf(ReportType::gstrRateReport, report, c, format);
    }
    static GstRateReport report(int bills)
    {
        GstRateReport r;
        r.fromDate = QDateTime(QDate(2025, 4, 1), QTime(0, 0));
        r.toDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59));
        GstRateItem item;
        item.taxName = QStringLiteral("GST@18.0%");
        item.rate = 18;
        item.sale.taxableAmount = 1234.5;
        item.sale.cgst = 111.1;
        item.sale.sgst = 111.1;
        for (int i = 1; i <= bills; ++i)
            item.invoiceNumbers << QStringLiteral("SB/%1").arg(i, 5, 10, QLatin1Char('0'));
        r.rateItems = {item};
        r.totalSale = item.sale;
        return r;
    }
};

} // namespace

// Where the rows land by the company's texts, the bills behind a rate in one cell, the amounts
// as rupee numbers; a year of bills too long for one cell keeps the numbers that fit, each whole,
// and says how many numbers are left out, while the CSV keeps every number; every CSV cell quoted, the name's quote doubled.
TEST_F(GstRateSheets, RowsNumbersAndTheLongBillList)
{
    struct Case {
        bool full;
        int title, header;
    };
    for (const Case& c : {Case{true, 7, 11}, Case{false, 3, 7}}) {
        const QJsonObject s = readBytes(build(report(3), reports::ReportFileFormat::xlsx, c.full), true);
        const auto at = [&](char column, int row) {
            return cellOf(s, (QString(QLatin1Char(column)) + QString::number(row)).toLatin1().constData());
        };
        EXPECT_EQ(at('A', c.title).value(QStringLiteral("v")).toString(), QStringLiteral("GST Rate Report"));
        EXPECT_EQ(at('A', c.title + 2).value(QStringLiteral("v")).toString(), QStringLiteral("Duration: From 01/04/2025 to 31/03/2026"));
        EXPECT_EQ(at('A', c.header).value(QStringLiteral("v")).toString(), QStringLiteral("Invoice No."));
        EXPECT_EQ(at('A', c.header + 1).value(QStringLiteral("v")).toString(), QStringLiteral("SB/00001, SB/00002, SB/00003"));
        EXPECT_EQ(at('C', c.header + 1).value(QStringLiteral("v")).toString(), QStringLiteral("18.0%"));
        EXPECT_EQ(at('D', c.header + 1).value(QStringLiteral("v")).toDouble(), 1234.5);
        EXPECT_EQ(at('D', c.header + 1).value(QStringLiteral("fmt")).toString(), QStringLiteral("\"₹\"#,##0.00"));
        EXPECT_EQ(at('C', c.header + 2).value(QStringLiteral("v")).toString(), QStringLiteral("Total Tax"));
        EXPECT_EQ(at('E', c.header + 2).value(QStringLiteral("v")).toDouble(), 222.2);
        EXPECT_EQ(at('G', c.header + 2).value(QStringLiteral("fill")).toString(), QStringLiteral("#E0E0E0"));
        EXPECT_EQ(s.value(QStringLiteral("name")).toString(), QStringLiteral("Sheet1"));
    }
    const QJsonObject full = readBytes(build(report(3), reports::ReportFileFormat::xlsx, true), true);
    EXPECT_EQ(cellOf(full, "A4").value(QStringLiteral("v")).toString(), QStringLiteral("Phone: 9825012345"));

    const QJsonObject year = readBytes(build(report(5000), reports::ReportFileFormat::xlsx, false), true);
    const QString cut = cellOf(year, "A8").value(QStringLiteral("v")).toString();
    EXPECT_LE(cut.size(), sheets::kMaxCellText);
    // The numbers that fit, each whole, then how many numbers are left out.
    const QRegularExpressionMatch tail = QRegularExpression(QStringLiteral(", … and (\\d+) more$")).match(cut);
    ASSERT_TRUE(tail.hasMatch()) << cut.right(40).toStdString();
    const QStringList kept = cut.left(tail.capturedStart()).split(QStringLiteral(", "));
    for (int i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], QStringLiteral("SB/%1").arg(i + 1, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(kept.size() + tail.captured(1).toInt(), 5000);
    EXPECT_GT(cut.size() + 10, sheets::kMaxCellText) << "as many numbers as the cell holds";
    const QByteArray csv = build(report(5000), reports::ReportFileFormat::csv, false);
    EXPECT_TRUE(csv.contains("SB/04999, SB/05000\",\"GST@18.0%\",\"18.0%\",\"1234.50\",\"222.20\",\"0.00\",\"0.00\"\n"));
    EXPECT_TRUE(csv.startsWith("\"Shree \"\"Om\"\" Traders, Surat\"\n\n\"GST Rate Report\"\n\n\"Duration: From 01/04/2025 to 31/03/2026\"\n\n"))
        << csv.left(200).toStdString();

    const QByteArray none = build(GstRateReport{}, reports::ReportFileFormat::csv, false);
    EXPECT_TRUE(none.endsWith("\"Total Tax Out\"\n\"\",\"\",\"Total Tax\",\"0.00\",\"0.00\",\"0.00\",\"0.00\"\n")) << none.toStdString();
}
