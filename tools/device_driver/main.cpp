#include "device_commands.h"
#include "import_commands.h"
#include "repositories/company_repository.h"
#include "repositories/user_repository.h"
#include "services/documents/document_sync.h"
#include "services/staff_permission_service.h"
#include "pdf_commands.h"
#include "export_pdf_command.h"
#include "report_pdf_command.h"
#include "report_sheet_command.h"
#include "report_command.h"
#include "item_form_command.h"
#include "party_commands.h"
#include "tally_command.h"
#include "crash_at.h"

#include <QGuiApplication>
#include <memory>

#include "api/api_config.h"
#include "composition/app_startup.h"
#include "utils/startup_wait.h"
#include "platform/app_paths.h"
#include "platform/build_flavour.h"
#include "platform/connectivity.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "platform/logger/stack_frames.h"
#include "utils/amounts/amount_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <cstdio>
#include <exception>
#include <string>

#include <unistd.h>

// orvane-device-driver: one headless instance of the program, for running several instances
// against one server. Every invocation opens the instance's own folder (its encrypted database
// and preferences) through the program's start-up registrations, stores the session it is given,
// runs one command and prints one JSON object on standard output. Everything the program itself
// prints (log lines, start-up notes) goes to standard error.
//
// Exit codes: 0 the command did what it was asked ("ok" true), 1 it ran and failed ("ok" false,
// or an error of the repositories), 2 the invocation itself is wrong.

namespace {

using Json = nlohmann::ordered_json;

// Standard output, kept apart for the result once fd 1 has been pointed at standard error.
int g_resultFd = -1;

void writeResult(const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(g_resultFd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n <= 0)
            break;
        written += qsizetype(n);
    }
}

void printResult(const Json& result)
{
    writeResult(QByteArray::fromStdString(result.dump() + "\n"));
}

// The sends of the changes a command committed end before it answers (and before the database
// closes): what it reports then holds on the server too, as far as the server took it. Bounded
// by the client's own time-outs; one still on its way after the bound stays queued for the replay.
void endSends()
{
    document_sync::drainSends(std::chrono::seconds(60));
}

int fail(int code, const std::string& message)
{
    printResult(Json{{"ok", false}, {"error", message}});
    return code;
}

QString optionOrEnv(const QCommandLineParser& parser, const QCommandLineOption& option, const char* env)
{
    if (parser.isSet(option))
        return parser.value(option);
    return qEnvironmentVariable(env);
}

// The answer of a command that chooses its own exit code; none for any other command.
std::optional<CommandOutputJson> ownCodeCommand(const DeviceCommand& command)
{
    if (item_form_command::isCommand(command.name))
        return waitForTask(item_form_command::run(command.arguments));
    if (party_commands::isCommand(command.name))
        return party_commands::run(command.name, command.arguments);
    if (tally_command::isCommand(command.name))
        return waitForTask(tally_command::run(command.arguments));
    if (report_pdf_command::isCommand(command.name))
        return waitForTask(report_pdf_command::run(command.arguments));
    if (report_sheet_command::isCommand(command.name))
        return waitForTask(report_sheet_command::run(command.arguments));
    return std::nullopt;
}

// The instance's start-up: the steps of the program's own start-up that concern a headless
// instance. Push messaging, application links and the start-up sync work are left out: the queue
// replay and the pulls are commands of their own here.
QCoro::Task<void> startInstance()
{
    AppStartup::loadEnvironment();
    // The bundled CA roots serve HTTPS only. Against a plain-HTTP server (the stand-in on this
    // computer) nothing reads them, and loading them beside the system's store is a third of a
    // sanitized start.
    if (QUrl(ApiConfig::resolveBaseUrl()).scheme() != QLatin1String("http"))
        AppStartup::loadCaBundle();
    co_await AppStartup::determineBuildFlavour();
    AppStartup::initLogging();
    AppStartup::holdBooksFolder();
    co_await AppStartup::fillRegistry();
}

} // namespace

int main(int argc, char** argv)
{
    g_resultFd = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    armCrashPointFromEnvironment();
    // Log lines keep their text; only warnings and errors carry the stack frames, whose first
    // lookup in the debug build's line tables cost most of a short command's start.
    setStackFramesFrom(LogLevel::Warning);

    // The printed-document commands lay out text, which needs the GUI application (offscreen).
    bool printed = false;
    for (int i = 1; i < argc; ++i)
        printed = printed || isPdfCommand(QString::fromLocal8Bit(argv[i])) || report_pdf_command::isCommand(QString::fromLocal8Bit(argv[i]))
                  || export_pdf_command::isExportPdfCommand(QString::fromLocal8Bit(argv[i]))
                  || QString::fromLocal8Bit(argv[i]) == QLatin1String("--export")
                  || QString::fromLocal8Bit(argv[i]) == QLatin1String("party-reminder");
    if (printed && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(printed ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication& app = *application;
    (void)app;
    QCoreApplication::setApplicationName(BuildFlavour::packageName());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("One headless instance of Orvane Pro: runs one command and prints a JSON result.\n")
                                     + deviceCommandUsage() + report_runner::commandUsage() + report_pdf_command::usage() + report_sheet_command::usage()
                                     + import_commands::usage() + tally_command::usage() + item_form_command::usage() + party_commands::usage());
    parser.addHelpOption();
    const QCommandLineOption folderOption(QStringLiteral("folder"),
                                          QStringLiteral("The instance's folder (application support, temporary, Downloads, "
                                                         "documents below it). Without it ORVANE_APP_SUPPORT_DIR must be set."),
                                          QStringLiteral("dir"));
    const QCommandLineOption tokenOption(QStringLiteral("token"),
                                         QStringLiteral("Session token to store (else ORVANE_DEVICE_TOKEN)."), QStringLiteral("token"));
    const QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("Company id of the session."), QStringLiteral("id"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("User id of the session."), QStringLiteral("id"));
    const QCommandLineOption companyNameOption(QStringLiteral("company-name"), QStringLiteral("Company name of the session."),
                                               QStringLiteral("name"));
    const QCommandLineOption offlineOption(QStringLiteral("offline"), QStringLiteral("Act as if there were no network connection."));
    const QCommandLineOption onlineOption(QStringLiteral("online"), QStringLiteral("Act as if there were a network connection."));
    const QCommandLineOption mobileOption(QStringLiteral("mobile"), QStringLiteral("Mobile number of a party."), QStringLiteral("number"));
    const QCommandLineOption priceOption(QStringLiteral("price"), QStringLiteral("Purchase and selling price of an item."),
                                         QStringLiteral("amount"));
    const QCommandLineOption userTypeOption(QStringLiteral("user-type"),
                                            QStringLiteral("Stores the session's user with this type (admin: the owner), as a sign-in does."),
                                            QStringLiteral("type"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("The session's language (en, hi, gu, mr), as the language screen stores it."),
                                            QStringLiteral("code"));
    parser.addOptions({folderOption, tokenOption, companyOption, userOption, companyNameOption, offlineOption, onlineOption,
                       mobileOption, priceOption, userTypeOption, languageOption});
    parser.addOptions(report_runner::commandOptions());
    parser.addOptions(import_commands::commandOptions());
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run, then its arguments."));
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(2, parser.errorText().toStdString());
    if (parser.isSet(QStringLiteral("help"))) {
        const std::string help = parser.helpText().toStdString();
        std::fwrite(help.data(), 1, help.size(), stderr);
        return 0;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(2, "no command given");
    DeviceCommand command;
    command.name = positional.takeFirst();
    command.arguments = positional;
    QStringList reportOptions = report_runner::optionArguments(parser);
    // --print is export-pdf's as well as report --export pdf's.
    if (export_pdf_command::isExportPdfCommand(command.name))
        reportOptions.removeAll(QStringLiteral("--print"));
    if (!reportOptions.isEmpty() && !report_runner::isReportCommand(command.name))
        return fail(2, "the report options go with the report command only");
    command.arguments += reportOptions;
    const QStringList importOptions = import_commands::optionArguments(parser);
    if (!importOptions.isEmpty() && !import_commands::isImportCommand(command.name))
        return fail(2, "the import options go with import-items and bulk-items only");
    command.arguments += importOptions;
    const QStringList exportOptions = export_pdf_command::optionArguments(parser);
    if (!exportOptions.isEmpty() && !export_pdf_command::isExportPdfCommand(command.name) && !report_runner::isReportCommand(command.name))
        return fail(2, "--print goes with export-pdf or report only");
    if (export_pdf_command::isExportPdfCommand(command.name))
        command.arguments += exportOptions;
    command.progress = [](const Json& step) { printResult(step); };
    if (parser.isSet(mobileOption))
        command.mobile = parser.value(mobileOption);
    if (parser.isSet(priceOption)) {
        const auto price = amounts::readNumber(parser.value(priceOption));
        if (!price)
            return fail(2, "--price is not a number");
        command.price = *price;
    }

    // Never fall back to the real program folder of this user.
    if (parser.isSet(folderOption)) {
        const QString root = QDir(parser.value(folderOption)).absolutePath();
        AppPaths::Overrides paths;
        paths.applicationSupport = root + QStringLiteral("/support");
        paths.temporary = root + QStringLiteral("/tmp");
        paths.downloads = root + QStringLiteral("/Downloads");
        paths.documents = root + QStringLiteral("/Documents");
        for (const QString& dir : {paths.applicationSupport, paths.temporary, paths.downloads, paths.documents})
            if (!QDir().mkpath(dir))
                return fail(2, "cannot create the folder " + dir.toStdString());
        AppPaths::setOverrides(paths);
    } else if (qEnvironmentVariable("ORVANE_APP_SUPPORT_DIR").isEmpty()) {
        return fail(2, "give --folder or set ORVANE_APP_SUPPORT_DIR");
    }

    if (parser.isSet(offlineOption) && parser.isSet(onlineOption))
        return fail(2, "--offline and --online exclude each other");
    const QString network = qEnvironmentVariable("ORVANE_DEVICE_NETWORK");
    if (parser.isSet(offlineOption) || (!parser.isSet(onlineOption) && network == QLatin1String("offline")))
        NetworkHelper::setOverrideForTests(false);
    else if (parser.isSet(onlineOption) || network == QLatin1String("online"))
        NetworkHelper::setOverrideForTests(true);

    const QString token = optionOrEnv(parser, tokenOption, "ORVANE_DEVICE_TOKEN");
    if (!token.isEmpty() && (!parser.isSet(companyOption) || !parser.isSet(userOption)))
        return fail(2, "a session needs --company and --user with its token");

    int code = 1;
    try {
        try {
            waitForTask(startInstance());
        } catch (const BooksOpenElsewhere& e) {
            // Another instance has this folder: nothing of it is touched.
            return fail(1, e.what());
        }
        requireTheUsersFile();
        if (!token.isEmpty())
            SessionManager::saveSession(token, parser.value(companyOption), parser.value(userOption),
                                        parser.value(companyNameOption));
        if (parser.isSet(languageOption))
            SessionManager::saveLocale(parser.value(languageOption));
        if (parser.isSet(userTypeOption)) {
            // A sign-in stores the company with its user.
            auto companies = getIt().get<CompanyRepository>();
            if (!companies->getCompanyById(parser.value(companyOption))) {
                CompanyModel company;
                company.id = parser.value(companyOption);
                company.businessName = parser.value(companyNameOption);
                company.createdAt = company.updatedAt = QDateTime::currentDateTimeUtc();
                companies->insertCompany(company);
            }
            UserModel user;
            user.id = parser.value(userOption);
            user.userType = parser.value(userTypeOption);
            user.companyId = parser.value(companyOption);
            getIt().get<UserRepository>()->upsertUser(user);
            // Rights are read again for the stored user.
            if (getIt().isRegistered<StaffPermissionService>())
                getIt().get<StaffPermissionService>()->clear();
        }
        if (import_commands::isImportCommand(command.name)) {
            const Json result = waitForTask(import_commands::runCommand(command.name, command.arguments));
            endSends();
            printResult(result);
            code = result.value("ok", false) ? 0 : 1;
        } else if (std::optional<CommandOutputJson> out = ownCodeCommand(command)) {
            endSends();
            printResult(out->json);
            code = out->exitCode;
        } else if (report_runner::isReportCommand(command.name)) {
            const report_runner::CommandOutput out = waitForTask(report_runner::runCommand(command.arguments));
            endSends();
            writeResult(out.output);
            code = out.exitCode;
        } else {
            const Json result = waitForTask(runDeviceCommand(std::move(command)));
            endSends();
            printResult(result);
            code = result.value("ok", false) ? 0 : 1;
        }
    } catch (const DeviceCommandError& e) {
        code = fail(2, e.what());
    } catch (const std::exception& e) {
        code = fail(1, e.what());
    }
    endSends();
    getIt().shutdown();
    return code;
}
