// The three party reports written by the program's file writer and read back from the saved files.

#include "party_report_fixture.h"

#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/party_report_cubit.h"
#include "cubit/reports/party_statement_report_cubit.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "support/report_tool.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

using report_tool::runTool;

// What a reader finds in the file: the PDF's text, the workbook's strings and cells, the CSV.
QString contentOf(const QString& path, reports::ReportFileFormat format)
{
    switch (format) {
    case reports::ReportFileFormat::pdf:
        return report_tool::pdfText(path);
    case reports::ReportFileFormat::xlsx:
        return QString::fromUtf8(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")})
                                 + runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")}));
    case reports::ReportFileFormat::csv: {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    }
    return {};
}

using PartyReportFiles = PartyReportFilesTest;

TEST_F(PartyReportFiles, SavedFilesHoldTheReportsAsLoaded)
{
    const QString ramesh = addParty(QStringLiteral("Ramesh & Sons"), 1, 1000.0, 1, at(4, 1, 9), QStringLiteral("24ABCDE1234F1Z5"));
    addParty(QStringLiteral("Kiran Stores"), 1);
    addParty(QStringLiteral("Mahalaxmi Suppliers"), 2, 250.0, 2, at(4, 1, 9));
    sale(2, QStringLiteral("B-1"), ramesh, at(4, 5, 10), 100000.0, 18000.5, {pay(1, 18000.0, QStringLiteral("acc-cash"), at(4, 5, 10))});
    payment(1, ramesh, at(4, 5, 15), 50000.0, QStringLiteral("acc-bank"), Json::array(), std::nullopt, QStringLiteral("PIN-7"));

    auto statement = getIt().create<PartyStatementReportCubit>();
    waitForTask(statement->fetchPartyStatementReport(std::nullopt, ramesh, std::nullopt));
    auto dayBook = getIt().create<DayBookReportCubit>();
    waitForTask(dayBook->updateDate(at(4, 5)));
    auto parties = getIt().create<PartyReportCubit>();
    waitForTask(parties->fetchPartyReport());

    struct File {
        const char* name;
        std::function<QCoro::Task<void>(reports::ExportFlags)> write;
        reports::ReportFileFormat format;
        const char* fileName;
        QStringList holds;
    };
    const std::vector<File> files{
        {"statement as PDF", [&](reports::ExportFlags f) { return statement->generateExports(QStringLiteral("Ramesh & Sons"), f); },
         reports::ReportFileFormat::pdf, "party_statement_Ramesh_&_Sons_1776000000000.pdf",
         // The debits (the bill with its tax) in the Indian grouping, and the closing balance the program stores.
         {QStringLiteral("Party Statement"), QStringLiteral("Ramesh & Sons"), QStringLiteral("1,19,000.50"), QStringLiteral("51,000.50")}},
        {"day book as CSV", [&](reports::ExportFlags f) { return dayBook->generateExport(f); }, reports::ReportFileFormat::csv,
         "day_book_report_1776000000000.csv",
         {QStringLiteral("Day Book"), QStringLiteral("Payment In"), QStringLiteral("PIN-7"), QStringLiteral("68000")}},
        {"party report as XLSX", [&](reports::ExportFlags f) { return parties->generatePdf(f); }, reports::ReportFileFormat::xlsx,
         "party_report_1776000000000.xlsx",
         {QStringLiteral("Kiran Stores"), QStringLiteral("Mahalaxmi Suppliers"), QStringLiteral("Ramesh &amp; Sons"), QStringLiteral("118000.5")}},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        saved.clear();
        ui.toasts.clear();
        reports::ExportFlags flags;
        flags.isCsv = f.format == reports::ReportFileFormat::csv;
        flags.isXlsx = f.format == reports::ReportFileFormat::xlsx;
        waitForTask(f.write(flags));
        ASSERT_EQ(saved, QStringList{QString::fromUtf8(f.fileName)});
        ASSERT_FALSE(ui.toasts.empty());
        EXPECT_FALSE(ui.toasts.back().error) << ui.toasts.back().message.toStdString();
        const QString content = contentOf(QDir(folders.downloads()).filePath(saved.front()), f.format);
        for (const QString& text : f.holds)
            EXPECT_TRUE(content.contains(text)) << text.toStdString() << " not in\n" << content.left(3000).toStdString();
    }
    EXPECT_DOUBLE_EQ(storedBalance(ramesh), 51000.5);
}

} // namespace
