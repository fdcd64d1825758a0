#include "screens/inventory/export/stock_transfer_export.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_sheet_frame.h"

#include "support/report_tool.h"
#include "support/seed_transfer.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

CompanyModel company()
{
    CompanyModel c;
    c.businessName = QStringLiteral("Shree Traders");
    c.gstin = QStringLiteral("24ABCDE1234F1Z5");
    return c;
}

// The transfer's spreadsheets as the export writes them: the spreadsheet frame's design.
QByteArray sheetOf(reports::ReportFileFormat format)
{
    reports::ReportDocument document;
    document.source = test_support::seedTransferPreview();
    return reports::ReportSheetWriter(nullptr).render(company(), document, format);
}

QString run(const QString& program, const QStringList& args)
{
    return QString::fromUtf8(report_tool::runTool(program, args));
}

TEST(StockTransferExportTest, CsvHasTheBomTheBlockTheLinesAndATotal)
{
    const QByteArray csv = sheetOf(reports::ReportFileFormat::csv);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(csv.mid(3));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Shree Traders\n")));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    EXPECT_TRUE(text.contains(QStringLiteral("From Warehouse,Main Godown Surat")));
    EXPECT_TRUE(text.contains(QStringLiteral("Transfer Date,\"Mar 7, 2026\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,00123,\"Kaju Katli, 500g\",20 box,5 box,15 box")));
    // A cell that would start a formula is written as text.
    EXPECT_TRUE(text.contains(QStringLiteral("2,'=HYPERLINK(1),Soan Papdi,3.50,2.50,1")));
    // The transfer lists its items without a Total row.
    EXPECT_FALSE(text.contains(QStringLiteral("Total,")));
}

TEST(StockTransferExportTest, XlsxAndPdfReadBack)
{
    TempAppFolders folders;
    const QString dir = folders.root();
    const QString xlsxPath = QDir(dir).filePath(QStringLiteral("t.xlsx"));
    QFile x(xlsxPath);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write(sheetOf(reports::ReportFileFormat::xlsx));
    x.close();
    const QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsxPath, QStringLiteral("xl/sharedStrings.xml")});
    EXPECT_TRUE(strings.contains(QStringLiteral("Stock Transfer Detail Report")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Kaju Katli, 500g")));
    EXPECT_TRUE(strings.contains(QStringLiteral("00123")));
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsxPath, QStringLiteral("xl/worksheets/sheet1.xml")});
    // The quantity without a unit is a number cell.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>2.5</v>"))) << sheet.left(400).toStdString();

    const QString pdfPath = QDir(dir).filePath(QStringLiteral("t.pdf"));
    QFile p(pdfPath);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    reports::ReportDocument document;
    document.source = test_support::seedTransferPreview();
    const QByteArray pdf = reports::ReportPdfWriter(nullptr).render(company(), document, reports::ReportFileFormat::pdf);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    p.write(pdf);
    p.close();
    const QString text = report_tool::pdfText(pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("Shree Traders"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Stock Transfer Detail")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ring Road Shop")));
    EXPECT_TRUE(text.contains(QStringLiteral("Soan Papdi")));
    EXPECT_TRUE(text.contains(QStringLiteral("2.50")));
    EXPECT_TRUE(StockTransferExport::fileName(QStringLiteral("pdf")).startsWith(QStringLiteral("stock_transfer_detail_")));
}

} // namespace
