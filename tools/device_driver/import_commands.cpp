#include "import_commands.h"

#include "device_commands.h"

#include "utils/bounded_json.h"
#include "composition/service_locator.h"
#include "services/item_import/item_import_service.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "repositories/company_repository.h"
#include "repositories/user_repository.h"

#include <algorithm>

using Json = nlohmann::ordered_json;
using namespace itemimport;

namespace import_commands {

namespace {

const char* const kValueOptions[] = {"warehouse", "mapping"};
const char* const kFlagOptions[] = {"no-auto-code", "no-auto-category", "dry-run"};

struct Parsed {
    QStringList positional;
    QString warehouse;
    QString mapping;
    bool autoCode = true;
    bool autoCategory = true;
    bool dryRun = false;
};

Parsed parse(const QStringList& arguments)
{
    Parsed p;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--warehouse") && i + 1 < arguments.size())
            p.warehouse = arguments[++i];
        else if (a == QLatin1String("--mapping") && i + 1 < arguments.size())
            p.mapping = arguments[++i];
        else if (a == QLatin1String("--no-auto-code"))
            p.autoCode = false;
        else if (a == QLatin1String("--no-auto-category"))
            p.autoCategory = false;
        else if (a == QLatin1String("--dry-run"))
            p.dryRun = true;
        else
            p.positional << a;
    }
    return p;
}

Json parseJson(const QString& text, const char* what)
{
    const auto decoded = bounded_json::parse(text.toUtf8());
    if (!decoded)
        throw DeviceCommandError(std::string(what) + " is not JSON");
    return *decoded;
}

Json messagesOf(const QHash<quint64, QString>& map)
{
    std::vector<std::pair<quint64, QString>> sorted;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        sorted.emplace_back(it.key(), it.value());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Json out = Json::array();
    for (const auto& [key, text] : sorted)
        out.push_back(Json{{"row", (key >> 5) + 1}, {"field", fieldKey(Field(key & 31)).toStdString()}, {"text", text.toStdString()}});
    return out;
}

Json outcomeJson(const ImportOutcome& o, const CellMessages& messages, bool dryRun)
{
    Json reasons = Json::array();
    for (const auto& r : o.reasons)
        reasons.push_back(r.toStdString());
    Json ids = Json::array();
    for (const auto& id : o.itemIds)
        ids.push_back(id.toStdString());
    Json codes = Json::array();
    for (const auto& code : o.codes)
        codes.push_back(code.toStdString());
    return Json{{"ok", !o.failed},
                {"dry_run", dryRun},
                {"message", o.message().toStdString()},
                {"error", o.failed ? Json(o.error.toStdString()) : Json(nullptr)},
                {"stored", dryRun ? 0 : o.stored},
                {"would_store", o.stored},
                {"skipped", o.skipped},
                {"reasons", reasons},
                {"sent", o.sent},
                {"waiting", o.waiting},
                {"offline", o.offline},
                {"item_ids", dryRun ? Json::array() : ids},
                {"item_codes", codes},
                {"errors", messagesOf(messages.errors())},
                {"warnings", messagesOf(messages.warnings())}};
}

// The mapping chosen for the file: each header, in the file's order, with the field key it
// fills (null: the column is ignored).
Json mappingJson(const QStringList& headers, const ColumnMapping& mapping)
{
    Json out = Json::array();
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const std::optional<Field> field = std::size_t(i) < mapping.size() ? mapping[std::size_t(i)] : std::nullopt;
        out.push_back(Json{{"header", headers[i].toStdString()}, {"field", field ? Json(fieldKey(*field).toStdString()) : Json(nullptr)}});
    }
    return out;
}

// `headers`: the file's, for the mapping in the answer (none for the editor's rows).
QCoro::Task<Json> runJob(ImportJob job, bool dryRun, std::optional<QStringList> headers)
{
    // The save checks the add_item right: the rights of the stored session are read first. An
    // instance given only a token holds no record of its user; it acts as the company's owner
    // then, and says so (a staff member's record, once pulled or stored, rules instead).
    bool assumedOwner = false;
    const std::optional<QString> userId = SessionManager::getUserId();
    auto users = getIt().get<UserRepository>();
    if (userId && !userId->isEmpty() && !users->getUserById(*userId)) {
        const QString companyId = SessionManager::getCompanyId().value_or(QString());
        auto companies = getIt().get<CompanyRepository>();
        if (!companyId.isEmpty() && !companies->getCompanyById(companyId)) {
            CompanyModel c;
            c.id = companyId;
            c.businessName = companyId;
            c.updatedAt = QDateTime::currentDateTime();
            companies->insertCompany(c);
        }
        UserModel u;
        u.id = *userId;
        u.userType = QStringLiteral("admin");
        u.companyId = SessionManager::getCompanyId().value_or(QString());
        users->upsertUser(u);
        assumedOwner = true;
    }
    auto permissions = getIt().get<StaffPermissionService>();
    auto load = permissions->initialize();
    co_await std::move(load);
    const QString company = SessionManager::getCompanyId().value_or(QString());
    const std::shared_ptr<ItemImportService> service = getIt().get<ItemImportService>();
    const Lookups lookups = service->loadLookups(company);
    const CellMessages messages = validateRows(job.rows, job.mapping, lookups, job.options);
    const Json mapping = headers ? mappingJson(*headers, job.mapping) : Json();
    Json result;
    if (dryRun) {
        result = outcomeJson(service->store(job, false), messages, true);
    } else {
        auto task = service->runImport(std::move(job));
        const ImportOutcome o = co_await std::move(task);
        result = outcomeJson(o, messages, false);
    }
    if (headers)
        result["mapping"] = mapping;
    result["assumed_owner"] = assumedOwner;
    co_return result;
}

} // namespace

bool isImportCommand(const QString& name)
{
    return name == QLatin1String("import-items") || name == QLatin1String("bulk-items");
}

QList<QCommandLineOption> commandOptions()
{
    return {QCommandLineOption(QStringLiteral("warehouse"), QStringLiteral("Warehouse of the opening stock (import-items, bulk-items)."),
                               QStringLiteral("id")),
            QCommandLineOption(QStringLiteral("mapping"),
                               QStringLiteral("Column mapping of import-items: JSON object of header to field key (null ignores)."),
                               QStringLiteral("json")),
            QCommandLineOption(QStringLiteral("no-auto-code"), QStringLiteral("import-items: keep the file's item codes.")),
            QCommandLineOption(QStringLiteral("no-auto-category"), QStringLiteral("import-items: unknown categories are errors.")),
            QCommandLineOption(QStringLiteral("dry-run"), QStringLiteral("import-items: read and check only, store nothing."))};
}

QStringList optionArguments(const QCommandLineParser& parser)
{
    QStringList out;
    for (const char* o : kValueOptions)
        if (parser.isSet(QString::fromLatin1(o)))
            out << QStringLiteral("--") + QString::fromLatin1(o) << parser.value(QString::fromLatin1(o));
    for (const char* o : kFlagOptions)
        if (parser.isSet(QString::fromLatin1(o)))
            out << QStringLiteral("--") + QString::fromLatin1(o);
    return out;
}

QCoro::Task<Json> runCommand(QString name, QStringList arguments)
{
    const Parsed p = parse(arguments);
    if (p.positional.size() != 1)
        throw DeviceCommandError(name == QLatin1String("import-items") ? "import-items needs one file" : "bulk-items needs one JSON array of rows");
    if (p.warehouse.isEmpty())
        throw DeviceCommandError("give --warehouse <id>");
    ImportJob job;
    std::optional<QStringList> headers;
    job.warehouseId = p.warehouse;
    job.options = ImportOptions{p.autoCode, p.autoCategory};
    if (name == QLatin1String("import-items")) {
        const csvimport::CsvTable table = csvimport::readFile(p.positional.front());
        if (table.hasError())
            co_return Json{{"ok", false}, {"error", readErrorText(table).toStdString()}};
        job.rows = table.rows;
        headers = table.headers;
        job.mapping = autoMap(table.headers);
        if (!p.mapping.isEmpty()) {
            const Json m = parseJson(p.mapping, "--mapping");
            if (!m.is_object())
                throw DeviceCommandError("--mapping must be a JSON object");
            for (auto it = m.begin(); it != m.end(); ++it) {
                const qsizetype column = table.headers.indexOf(QString::fromStdString(it.key()));
                if (column < 0)
                    throw DeviceCommandError("--mapping names a header the file lacks: " + it.key());
                std::optional<Field> field;
                if (it.value().is_string()) {
                    field = fieldFromKey(QString::fromStdString(it.value().get<std::string>()));
                    if (!field)
                        throw DeviceCommandError("unknown field: " + it.value().get<std::string>());
                    for (auto& f : job.mapping)
                        if (f == field)
                            f.reset();
                } else if (!it.value().is_null()) {
                    throw DeviceCommandError("a mapping value is a field key or null");
                }
                job.mapping[std::size_t(column)] = field;
            }
        }
        job.source = QStringLiteral("csv");
    } else {
        // The editor's rows: objects of field keys; every field is a column.
        const Json rows = parseJson(p.positional.front(), "the rows");
        if (!rows.is_array())
            throw DeviceCommandError("the rows must be a JSON array of objects");
        std::vector<QStringList> cellRows;
        for (const auto& r : rows) {
            if (!r.is_object())
                throw DeviceCommandError("each row must be a JSON object");
            QStringList cells;
            for (const auto& f : fields()) {
                const Json v = r.contains(f.key) ? r[f.key] : Json(nullptr);
                cells << (v.is_string() ? QString::fromStdString(v.get<std::string>()) : v.is_null() ? QString() : QString::fromStdString(v.dump()));
            }
            cellRows.push_back(cells);
        }
        job = bulkEditorJob(std::move(cellRows), p.warehouse, p.autoCategory);
    }
    auto running = runJob(std::move(job), p.dryRun, std::move(headers));
    co_return co_await std::move(running);
}

QString usage()
{
    return QStringLiteral("  import-items <file.csv> --warehouse <id> [--mapping '<json>'] [--no-auto-code] [--no-auto-category] [--dry-run]\n"
                          "         prints the outcome, the item codes stored (with --dry-run: that would be stored) and\n"
                          "         the column mapping chosen: [{\"header\", \"field\"}] (field null: the column is ignored)\n"
                          "  bulk-items '<json rows>' --warehouse <id>\n");
}

} // namespace import_commands
