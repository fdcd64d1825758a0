#pragma once

#include "services/reports/report_file_writer.h"
#include "services/reports/report_frame_steps.h"
#include "sheet_designs/kit/sheet_blocks.h"
#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

// The report spreadsheets with a design of their own (CSV text and an XLSX worksheet): one table
// of entries (file prefixes, byte order mark, the report's name in failures, log lines, the right
// it needs, the two designs) run by one frame. Reports without an entry, and PDFs, go to the
// writer behind it.
namespace reports {

struct ReportSheetEntry {
    ReportType type;
    QString csvPrefix;  // "sale_report_"
    QString xlsxPrefix; // the same unless the report names its files differently
    QString reportName; // "Sale Report": "Failed to generate Sale Report CSV: ..."
    bool csvByteOrderMark = true;
    QString csvLog;  // "[Report] CsvRepository generateSaleReportCsv"
    QString xlsxLog; // "[Item] XlsxRepository generateSaleReportXlsx"
    ModuleKey module;
    // The number of report rows (log lines, the worksheet's limit); none when the document
    // carries no rows of the report's kind.
    std::function<std::optional<qint64>(const ReportDocument&)> rows;
    std::function<void(const sheets::SheetContext&, const ReportDocument&, sheets::CsvText&)> csv;
    std::function<void(const sheets::SheetContext&, const ReportDocument&, sheets::Sheet&)> xlsx;
    // The file name starts with the document's own stem (a name made safe by the holder) instead
    // of the prefix.
    bool stemNamesFile = false;
    // Lists, statements, a transfer and the item workbook are no reports: such an entry serves the
    // documents that carry its input type, whatever their report type says.
    const std::type_info* input = nullptr;
    // Rights by key, any one of which lets the entry run (in place of the report's section).
    QStringList rightKeys;
    // The file name's stem from the document and the format (a name from the data after the
    // prefix); none: the prefix.
    std::function<QString(const ReportDocument&, ReportFileFormat)> stemOf;
};

const std::vector<ReportSheetEntry>& reportSheetEntries();
const ReportSheetEntry* reportSheetEntry(ReportType type);
// The entry of a document: the one of its input type, else the one of its report type.
const ReportSheetEntry* reportSheetEntry(const ReportDocument& document);

class ReportSheetWriter : public FramedReportWriter {
public:
    // `fallback` writes what has no entry here; `clock` gives the epoch milliseconds of file names
    // and of the generated-on line.
    explicit ReportSheetWriter(std::shared_ptr<ReportFileWriter> fallback, std::function<qint64()> clock = {});

    // The file bytes of a designed report (throws the cause on failure, without the prefix).
    static QByteArray build(const ReportSheetEntry& entry, const sheets::SheetContext& context, const ReportDocument& document,
                            ReportFileFormat format);
    // The worksheet of a designed report (tests read it).
    static sheets::Sheet sheet(const ReportSheetEntry& entry, const sheets::SheetContext& context, const ReportDocument& document);
    // Throws the refusal of a report of `rows` rows that one worksheet cannot hold with its
    // heading and totals ("The report has 1,050,047 rows; ...").
    static void refuseOverflow(qint64 rows);
    static QString fileName(const ReportSheetEntry& entry, const ReportDocument& document, ReportFileFormat format, qint64 epochMs);
    // What a design reads besides the report: the company and its state, the period, the time of
    // the file (`epochMs`) and the theme's colours.
    static sheets::SheetContext contextOf(const CompanyModel& company, const ReportDocument& document, qint64 epochMs);

private:
    QCoro::Task<ReportFileOutcome> writeDesigned(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                 bool temporary) override;
    QByteArray renderDesigned(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format) override;
    QString designedFailureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const override;
};

} // namespace reports
