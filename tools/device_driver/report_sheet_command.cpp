/*
 * Turns a report's JSON inputs into a CSV file or an xlsx workbook on disk. `run` works as a
 * series of gates: it checks the arguments, reads the inputs with the reader shared with
 * report-pdf, finds the sheet design that belongs to the built document, asks for the right of
 * that design's module, and only then renders and writes. Unusable arguments or inputs answer with
 * exit code 2, a refused right or a failed write with 1.
 */
#include "report_sheet_command.h"

#include "cubit/reports/report_support.h"
#include "repositories/company_repository.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_sheet_frame.h"
#include "session/session_manager.h"
#include "session_company.h"

#include <QFile>
#include <QFileInfo>

namespace report_sheet_command {

namespace {

using Json = nlohmann::ordered_json;
using report_pdf_command::failure;
using report_pdf_command::Output;

} // namespace

bool isCommand(const QString& name)
{
    return name == QLatin1String("report-sheet");
}

QCoro::Task<Output> run(QStringList arguments)
{
    if (arguments.size() != 4)
        co_return failure(2, "report-sheet needs <report> <csv|xlsx> <inputs.json> <out>");
    const std::optional<ReportType> type = reportTypeFromName(arguments[0]);
    if (!type)
        co_return failure(2, "Unknown report type: " + arguments[0].toStdString());
    if (arguments[1] != QLatin1String("csv") && arguments[1] != QLatin1String("xlsx"))
        co_return failure(2, "the format must be csv or xlsx, not " + arguments[1].toStdString());
    const reports::ReportFileFormat format = arguments[1] == QLatin1String("csv") ? reports::ReportFileFormat::csv : reports::ReportFileFormat::xlsx;
    Json inputs;
    // A value returned here is the finished failure answer; none means that `inputs` has been
    // filled.
    if (std::optional<Output> unread = report_pdf_command::readInputsFile(arguments[2], inputs))
        co_return *unread;
    std::optional<report_pdf_command::ReportInputs> built;
    try {
        built = report_pdf_command::readInputs(*type, inputs);
    } catch (const std::exception& e) {
        co_return failure(2, e.what());
    }
    // The design is looked up from the built document, so it can only be asked for once the inputs
    // were read. A report without inputs and one without a design share the same refusal.
    const reports::ReportSheetEntry* entry = built ? reports::reportSheetEntry(built->document) : nullptr;
    if (!built || !entry)
        co_return failure(2, "report-sheet has no JSON inputs for the report " + arguments[0].toStdString());
    // Must stay ahead of the rendering, so that a refused user leaves no file behind.
    auto rightTask = reports::mayOpen(entry->module);
    const bool allowed = co_await std::move(rightTask);
    if (!allowed)
        co_return failure(1, reports::refusedText().toStdString());
    try {
        reports::ReportSheetWriter writer(std::make_shared<reports::GenericReportFileWriter>());
        // The content is rendered completely in memory first; if that throws, nothing has been
        // written yet. The path printed is the one the writer returns, which need not be spelled
        // like the argument.
        const QByteArray bytes = writer.render(sessionCompany(), built->document, format);
        const QString path = writer.writeRendered(built->document, format, bytes, arguments[3]);
        co_return Output{0, Json{{"ok", true},
                                 {"file", path.toStdString()},
                                 {"rows", built->rows},
                                 {"totals", built->totals}}};
    } catch (const std::exception& e) {
        co_return failure(1, e.what());
    }
}

QString usage()
{
    return QStringLiteral("  report-sheet <report> <csv|xlsx> <inputs.json> <out>   the report's CSV file or workbook from the\n"
                          "         JSON inputs report-pdf takes (listed above); prints {\"ok\", \"file\", \"rows\", \"totals\"}\n");
}

} // namespace report_sheet_command
