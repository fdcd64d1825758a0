#include "report_command.h"

#include "cubit/reports/report_presets.h"
#include "repositories/company_repository.h"
#include "composition/service_locator.h"
#include "platform/printing/printer_backend.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_pdf_frame.h"
#include "session/session_manager.h"
#include "session_company.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>
#include <memory>
#include <stdexcept>

namespace report_runner {

namespace {

using Json = nlohmann::ordered_json;

// A wrong invocation (exit 2), raised while the arguments are read; a refused period is a
// reports::ReportRefusal (exit 1).
struct WrongInvocation : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct OptionRow {
    const char* name;
    const char* valueName; // null: a switch
    const char* help;
};

const OptionRow kOptions[] = {
    {"preset", "label", "Report period preset: Today, Yesterday, This Week, This Month, This Quarter, This Year, "
                        "This Financial Year, Custom (with --from/--to)."},
    {"from", "yyyy-MM-dd", "First day of the report period."},
    {"to", "yyyy-MM-dd", "Last day of the report period (to 23:59:59)."},
    {"day", "yyyy-MM-dd", "The report's day."},
    {"months", "yyyy-MM..yyyy-MM", "First and last month (GSTR-1)."},
    {"party", "id", "Party id."},
    {"item", "id", "Item id."},
    {"category", "id-or-type", "Item category id, or the expense category type."},
    {"payment-mode", "1-4", "Payment line type: 1 cash, 2 cheque, 3 bank, 4 internal link."},
    {"party-type", "1|2", "Party type: 1 customers, 2 suppliers."},
    {"terminal", "id", "Point-of-sale terminal id."},
    {"search", "text", "Search text."},
    {"hide-inactive", nullptr, "Leave out days without movement (item detail)."},
    {"format", "json|csv", "Output: the JSON result (default) or the report's CSV file."},
    {"export", "pdf|csv|xlsx", "Write the report's PDF, CSV file or workbook to the file named after the type (report <type> --export csv <file>)."},
    {"print", nullptr, "With report --export pdf or export-pdf: also send the PDF to the default printer."},
};

QString name(const OptionRow& option)
{
    return QString::fromLatin1(option.name);
}

QDate readDate(const QString& text, const char* option)
{
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate d = day.match(text.trimmed()).hasMatch() ? QDate::fromString(text.trimmed(), Qt::ISODate) : QDate();
    if (!d.isValid())
        throw WrongInvocation(std::string("--") + option + " needs a date as yyyy-MM-dd, not \"" + text.toStdString() + "\"");
    return d;
}

QDate readMonth(const QString& text)
{
    static const QRegularExpression month(QStringLiteral("^\\d{4}-\\d{2}$"));
    const QDate d = month.match(text.trimmed()).hasMatch() ? QDate::fromString(text.trimmed() + QStringLiteral("-01"), Qt::ISODate) : QDate();
    if (!d.isValid())
        throw WrongInvocation("--months needs yyyy-MM..yyyy-MM, not \"" + text.toStdString() + "\"");
    return d;
}

int readInteger(const QString& text, const char* option, int low, int high)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high)
        throw WrongInvocation(std::string("--") + option + " must be a whole number from " + std::to_string(low) + " to "
                              + std::to_string(high));
    return v;
}

std::optional<QString> valueOf(const QCommandLineParser& parser, const char* option)
{
    const QString key = QString::fromLatin1(option);
    if (!parser.isSet(key))
        return std::nullopt;
    return parser.value(key);
}

QString requireText(const QCommandLineParser& parser, const char* option)
{
    const QString value = parser.value(QString::fromLatin1(option));
    if (value.trimmed().isEmpty())
        throw WrongInvocation(std::string("--") + option + " needs a value");
    return value.trimmed();
}

// The report's period from --preset, --from/--to, --day or --months; none when no option asks.
std::optional<reports::ReportPeriod> periodOf(const QCommandLineParser& parser, const QDate& today, ReportArgs& args)
{
    const bool preset = parser.isSet(QStringLiteral("preset"));
    const bool from = parser.isSet(QStringLiteral("from"));
    const bool to = parser.isSet(QStringLiteral("to"));
    const bool day = parser.isSet(QStringLiteral("day"));
    const bool months = parser.isSet(QStringLiteral("months"));
    if (day && (preset || from || to || months))
        throw WrongInvocation("--day excludes --preset, --from, --to and --months");
    if (months && (preset || from || to))
        throw WrongInvocation("--months excludes --preset, --from and --to");

    std::optional<reports::ReportPeriod> period;
    if (preset) {
        const QString label = parser.value(QStringLiteral("preset"));
        const std::optional<reports::DatePreset> known = reports::datePresetFromLabel(label);
        if (!known)
            throw WrongInvocation(reports::unknownPresetText(label).toStdString());
        if (*known != reports::DatePreset::custom && (from || to))
            throw WrongInvocation("--from and --to go with --preset Custom only");
        if (*known == reports::DatePreset::custom && !from && !to)
            throw WrongInvocation("--preset Custom needs --from or --to");
        args.preset = label;
        if (*known != reports::DatePreset::custom)
            period = reports::datePresetPeriod(*known, today);
    }
    if (from || to) {
        reports::ReportPeriod p;
        if (from) {
            args.from = parser.value(QStringLiteral("from"));
            p.from = reports::startOfDay(readDate(*args.from, "from"));
        }
        if (to) {
            args.to = parser.value(QStringLiteral("to"));
            p.to = reports::endOfDay(readDate(*args.to, "to"));
        }
        period = p;
    }
    if (day) {
        args.day = parser.value(QStringLiteral("day"));
        const QDate d = readDate(*args.day, "day");
        period = reports::ReportPeriod{reports::startOfDay(d), reports::endOfDay(d)};
    }
    if (months) {
        args.months = parser.value(QStringLiteral("months"));
        const QStringList ends = args.months->split(QStringLiteral(".."));
        if (ends.size() != 2)
            throw WrongInvocation("--months needs yyyy-MM..yyyy-MM, not \"" + args.months->toStdString() + "\"");
        const QDate first = readMonth(ends[0]);
        const QDate last = readMonth(ends[1]);
        period = reports::ReportPeriod{reports::startOfDay(first), reports::endOfDay(last.addMonths(1).addDays(-1))};
    }
    if (period)
        reports::checkPeriod(*period);
    return period;
}

// What --export asks for: the file, its kind and whether it is printed too (a PDF only).
struct ExportRequest {
    reports::ReportFileFormat format = reports::ReportFileFormat::pdf;
    QString file;
    bool print = false;
};

ReportArgs readArguments(const QStringList& arguments, const QDate& today, std::optional<ExportRequest>* exportTo = nullptr)
{
    QCommandLineParser parser;
    parser.addOptions(commandOptions());
    parser.addPositionalArgument(QStringLiteral("type"), QStringLiteral("The report type."));
    if (!parser.parse(QStringList{QStringLiteral("report")} + arguments))
        throw WrongInvocation(parser.errorText().toStdString());
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw WrongInvocation("report needs a report type (gstr1, dayBook, stockSummary, ...)");
    const QString exportFormat = parser.value(QStringLiteral("export"));
    if (parser.isSet(QStringLiteral("print")) && exportFormat != QLatin1String("pdf"))
        throw WrongInvocation("--print goes with --export pdf <file>");
    if (parser.isSet(QStringLiteral("export"))) {
        ExportRequest request;
        if (exportFormat == QLatin1String("csv"))
            request.format = reports::ReportFileFormat::csv;
        else if (exportFormat == QLatin1String("xlsx"))
            request.format = reports::ReportFileFormat::xlsx;
        else if (exportFormat != QLatin1String("pdf"))
            throw WrongInvocation("--export must be pdf, csv or xlsx, not \"" + exportFormat.toStdString() + "\"");
        if (parser.isSet(QStringLiteral("format")))
            throw WrongInvocation("--export and --format exclude each other");
        if (positional.size() != 2 || positional[1].trimmed().isEmpty())
            throw WrongInvocation("--export needs pdf, csv or xlsx and the file to write: report <type> --export " + exportFormat.toStdString()
                                  + " <file>");
        request.file = positional[1];
        request.print = parser.isSet(QStringLiteral("print"));
        if (exportTo)
            *exportTo = request;
        positional.removeLast();
    }
    if (positional.size() > 1)
        throw WrongInvocation("report takes one report type, not \"" + positional.join(QLatin1Char(' ')).toStdString() + "\"");
    const std::optional<ReportType> type = reportTypeFromName(positional.front());
    if (!type)
        throw WrongInvocation("Unknown report type: " + positional.front().toStdString());

    ReportArgs args;
    args.type = *type;
    args.period = periodOf(parser, today, args);
    if (parser.isSet(QStringLiteral("party")))
        args.party = requireText(parser, "party");
    if (parser.isSet(QStringLiteral("item")))
        args.item = requireText(parser, "item");
    if (parser.isSet(QStringLiteral("category")))
        args.category = requireText(parser, "category");
    if (parser.isSet(QStringLiteral("terminal")))
        args.terminal = requireText(parser, "terminal");
    if (const auto mode = valueOf(parser, "payment-mode")) {
        readInteger(*mode, "payment-mode", 1, 4);
        args.paymentMode = mode->trimmed();
    }
    if (const auto partyType = valueOf(parser, "party-type")) {
        readInteger(*partyType, "party-type", 1, 2);
        args.partyType = partyType->trimmed();
    }
    args.search = valueOf(parser, "search");
    args.hideInactive = parser.isSet(QStringLiteral("hide-inactive"));
    return args;
}

bool wantsCsv(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addOptions(commandOptions());
    parser.parse(QStringList{QStringLiteral("report")} + arguments);
    if (!parser.isSet(QStringLiteral("format")))
        return false;
    const QString format = parser.value(QStringLiteral("format"));
    if (format == QLatin1String("csv"))
        return true;
    if (format == QLatin1String("json"))
        return false;
    throw WrongInvocation("--format must be json or csv, not \"" + format.toStdString() + "\"");
}

CommandOutput jsonOutput(int exitCode, Json json)
{
    CommandOutput out;
    out.exitCode = exitCode;
    out.output = QByteArray::fromStdString(json.dump() + "\n");
    out.json = std::move(json);
    return out;
}

CommandOutput failure(int exitCode, const std::string& message)
{
    return jsonOutput(exitCode, Json{{"ok", false}, {"error", message}});
}

// The registered report file writer (every report's own design), else the generic one.
std::shared_ptr<reports::ReportFileWriter> fileWriter()
{
    return getIt().isRegistered<reports::ReportFileWriter>() ? getIt().get<reports::ReportFileWriter>()
                                                             : std::make_shared<reports::GenericReportFileWriter>();
}

QByteArray fileOf(const reports::ReportDocument& document, reports::ReportFileFormat format)
{
    return fileWriter()->render(sessionCompany(), document, format);
}

QByteArray csvOf(const reports::ReportDocument& document)
{
    return fileOf(document, reports::ReportFileFormat::csv);
}

// A table cell or figure as JSON: numbers as numbers, everything else as its text.
Json valueJson(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return nullptr;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return v.toString().toStdString();
    }
}

// Every row of the document's tables.
int rowsOf(const reports::ReportDocument& document)
{
    int n = 0;
    for (const reports::ReportTable& t : document.tables)
        n += int(t.rows.size());
    return n;
}

// The totals rows by column title (a report of several tables: by caption first) and the
// figures under them.
Json totalsOf(const reports::ReportDocument& document)
{
    Json out = Json::object();
    for (const reports::ReportTable& t : document.tables) {
        if (t.totals.empty())
            continue;
        Json row = Json::object();
        for (size_t i = 0; i < t.totals.size() && i < t.columns.size(); ++i)
            if (t.totals[i].isValid() && !t.totals[i].isNull() && t.columns[i].kind != reports::ColumnKind::text)
                row[t.columns[i].title.toStdString()] = valueJson(t.totals[i]);
        if (document.tables.size() == 1)
            out = std::move(row);
        else
            out[(t.caption.isEmpty() ? QStringLiteral("table") : t.caption).toStdString()] = std::move(row);
    }
    for (const auto& [label, value] : document.summary)
        out[label.toStdString()] = valueJson(value);
    return out;
}

// The pages of PDF bytes as written (one page object each).
int pagesOf(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Sends the written file to the default printer of the spooler; throws "Failed to print PDF: ...".
QCoro::Task<Json> printToDefault(QString path)
{
    Json printed;
    PdfRepository::setPrintHandler([&printed](QString file) -> QCoro::Task<void> {
        PrinterBackend& backend = PrinterBackend::instance();
        QString target;
        for (const QString& name : backend.printerNames())
            if (backend.properties(name).isDefault.value_or(false))
                target = name;
        if (target.isEmpty())
            throw std::runtime_error("no default printer is set up");
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + file).toStdString());
        const PrintJobResult job = backend.printPdf(target, f.readAll(), QFileInfo(file).fileName());
        if (!job.ok)
            throw std::runtime_error(job.error.toStdString());
        printed = Json{{"printer", target.toStdString()}, {"job", job.jobId}};
        co_return;
    });
    std::exception_ptr error;
    try {
        PdfRepository files;
        auto printing = files.printPdf(path);
        co_await std::move(printing);
    } catch (...) {
        error = std::current_exception();
    }
    PdfRepository::setPrintHandler({});
    if (error)
        std::rethrow_exception(error);
    co_return printed;
}

// The report's PDF as the export writes it (its own design where it has one), written whole to
// the file, and printed when asked.
// The rows and totals are those of the report command's own answer where it has them.
QCoro::Task<Json> exportPdf(reports::ReportDocument document, ExportRequest request, Json answer)
{
    std::shared_ptr<reports::ReportFileWriter> writer = getIt().isRegistered<reports::ReportFileWriter>()
        ? getIt().get<reports::ReportFileWriter>()
        : std::make_shared<reports::ReportPdfWriter>(std::make_shared<reports::GenericReportFileWriter>());
    const QByteArray bytes = writer->render(sessionCompany(), document, reports::ReportFileFormat::pdf);
    const QString path = writer->writeRendered(document, reports::ReportFileFormat::pdf, bytes, request.file);
    Json json{{"ok", true},
              {"file", path.toStdString()},
              {"pages", pagesOf(bytes)},
              {"rows", answer.contains("rows") && answer["rows"].is_array() ? int(answer["rows"].size()) : rowsOf(document)},
              {"totals", answer.contains("totals") ? answer["totals"] : answer.contains("summary") ? answer["summary"] : totalsOf(document)}};
    if (request.print) {
        auto printing = printToDefault(path);
        json["printed"] = co_await std::move(printing);
    }
    co_return json;
}

} // namespace

bool isReportCommand(const QString& name)
{
    return name == QLatin1String("report");
}

QList<QCommandLineOption> commandOptions()
{
    QList<QCommandLineOption> options;
    for (const OptionRow& option : kOptions) {
        if (option.valueName)
            options << QCommandLineOption(name(option), QString::fromLatin1(option.help), QString::fromLatin1(option.valueName));
        else
            options << QCommandLineOption(name(option), QString::fromLatin1(option.help));
    }
    return options;
}

QStringList optionArguments(const QCommandLineParser& parser)
{
    QStringList out;
    for (const OptionRow& option : kOptions) {
        if (!parser.isSet(name(option)))
            continue;
        if (!option.valueName) {
            out << QStringLiteral("--") + name(option);
            continue;
        }
        for (const QString& value : parser.values(name(option)))
            out << QStringLiteral("--") + name(option) << value;
    }
    return out;
}

Json jsonDateTime(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return nullptr;
    return value->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

Json periodJson(const std::optional<reports::ReportPeriod>& period)
{
    return Json{{"from", jsonDateTime(period ? period->from : std::nullopt)}, {"to", jsonDateTime(period ? period->to : std::nullopt)}};
}

QCoro::Task<CommandOutput> runCommand(QStringList arguments, QDate today)
{
    if (!today.isValid())
        today = QDate::currentDate();
    ReportArgs args;
    bool csv = false;
    std::optional<ExportRequest> exportTo;
    try {
        csv = wantsCsv(arguments);
        args = readArguments(arguments, today, &exportTo);
    } catch (const WrongInvocation& e) {
        co_return failure(2, e.what());
    } catch (const reports::ReportRefusal& refusal) {
        co_return failure(1, refusal.what());
    }
    const auto found = runners().find(args.type);
    if (found == runners().end())
        co_return failure(2, "No runner for the report " + reportTypeName(args.type).toStdString());

    const QString typeName = reportTypeName(args.type);
    ReportResult result;
    try {
        Runner runner = found->second;
        auto running = runner(args);
        result = co_await std::move(running);
    } catch (const std::exception& e) {
        co_return failure(1, e.what());
    }
    if (!result.ok)
        co_return failure(1, result.error.toStdString());

    if (exportTo && exportTo->format == reports::ReportFileFormat::pdf) {
        if (!result.document)
            co_return failure(1, "The report " + typeName.toStdString() + " gave no document to write");
        try {
            auto exporting = exportPdf(*result.document, *exportTo, result.json);
            Json json = co_await std::move(exporting);
            co_return jsonOutput(0, std::move(json));
        } catch (const std::exception& e) {
            co_return failure(1, e.what());
        }
    }
    if (csv) {
        if (!result.document)
            co_return failure(1, "The report " + typeName.toStdString() + " gave no document to write");
        try {
            CommandOutput out;
            out.exitCode = 0;
            out.output = csvOf(*result.document);
            co_return out;
        } catch (const std::exception& e) {
            co_return failure(1, e.what());
        }
    }
    if (exportTo) {
        if (!result.document)
            co_return failure(1, "The report " + typeName.toStdString() + " gave no document to write");
        try {
            const std::shared_ptr<reports::ReportFileWriter> writer = fileWriter();
            const QByteArray bytes = writer->render(sessionCompany(), *result.document, exportTo->format);
            const QString written = writer->writeRendered(*result.document, exportTo->format, bytes, exportTo->file);
            qint64 rows = 0;
            for (const reports::ReportTable& table : result.document->tables)
                rows += qint64(table.rows.size());
            Json json{{"ok", true}, {"file", written.toStdString()}, {"rows", rows}};
            json["totals"] = result.json.contains("totals") ? result.json["totals"] : Json(nullptr);
            co_return jsonOutput(0, std::move(json));
        } catch (const std::exception& e) {
            co_return failure(1, e.what());
        }
    }
    Json json{{"ok", true}, {"type", typeName.toStdString()}, {"period", periodJson(args.period)}};
    for (auto it = result.json.begin(); it != result.json.end(); ++it) {
        if (it.key() == "ok" || it.key() == "type")
            continue;
        json[it.key()] = it.value();
    }
    co_return jsonOutput(0, std::move(json));
}

QString commandUsage()
{
    return QStringLiteral(
        "  report <type> [--preset P | --from D --to D | --day D | --months A..B] [--party ID] [--item ID]\n"
        "         [--category X] [--payment-mode N] [--party-type N] [--terminal ID] [--search T] [--hide-inactive]\n"
        "         [--format json|csv]   a report as its state holders load it (types: gstr1, dayBook, stockSummary, ...)\n"
        "         [--export csv|xlsx FILE]   writes the report's file there instead and prints\n"
        "         {\"ok\":true,\"file\":\"/abs/FILE\",\"rows\":N,\"totals\":{...}}\n"
        "  report <type> [filters] --export pdf <file> [--print]\n"
        "         the report's PDF written to <file> (and sent to the default printer with --print); prints\n"
        "         {\"ok\", \"file\", \"pages\", \"rows\", \"totals\"}\n");
}

} // namespace report_runner
