#include "company_commands.h"
#include "command_output.h"

#include "cubit/company/company_cubit.h"
#include "repositories/company_repository.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"

#include <memory>

namespace {

using Json = nlohmann::ordered_json;


Json outcome(const CompanyCubit& cubit, bool ok, const std::optional<QString>& id)
{
    Json j{{"ok", ok}, {"status", text(companyStatusText(cubit.state().status))}};
    if (id)
        j["id"] = text(*id);
    if (!ok && cubit.state().error)
        j["error"] = text(*cubit.state().error);
    if (const auto current = SessionManager::getCompanyId())
        j["session_company"] = text(*current);
    return j;
}

QCoro::Task<Json> addCompany(QStringList a)
{
    if (a.isEmpty())
        throw DeviceCommandError("add-company needs <name>");
    auto cubit = std::shared_ptr<CompanyCubit>(getIt().create<CompanyCubit>().release());
    auto task = cubit->addCompany(a.front());
    co_await std::move(task);
    const bool ok = cubit->state().status == CompanyStatus::addSuccess;
    co_return outcome(*cubit, ok, ok ? cubit->state().selectedCompanyId : std::nullopt);
}

// edit-company <id> [field=value]...: business_name, email, gstin, location, state_id.
QCoro::Task<Json> editCompany(QStringList a)
{
    if (a.isEmpty())
        throw DeviceCommandError("edit-company needs <id>");
    const QString id = a.takeFirst();
    auto stored = getIt().get<CompanyRepository>()->getCompanyById(id);
    if (!stored)
        throw DeviceCommandError("no company " + text(id));
    CompanyModel c = *stored;
    for (const QString& pair : a) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 1)
            throw DeviceCommandError("edit-company takes field=value, not " + text(pair));
        const QString field = pair.left(eq);
        const QString value = pair.mid(eq + 1);
        if (field == QLatin1String("business_name"))
            c.businessName = value;
        else if (field == QLatin1String("email"))
            c.email = value;
        else if (field == QLatin1String("gstin"))
            c.gstin = value;
        else if (field == QLatin1String("location"))
            c.location = value;
        else if (field == QLatin1String("state_id"))
            c.stateId = value;
        else
            throw DeviceCommandError("edit-company knows no field " + text(field));
    }
    auto cubit = std::shared_ptr<CompanyCubit>(getIt().create<CompanyCubit>().release());
    auto task = cubit->updateCompany(c, false);
    co_await std::move(task);
    co_return outcome(*cubit, cubit->state().status == CompanyStatus::success, id);
}

} // namespace

bool isCompanyCommand(const QString& name)
{
    return name == QLatin1String("add-company") || name == QLatin1String("edit-company");
}

QCoro::Task<nlohmann::ordered_json> runCompanyCommand(DeviceCommand command)
{
    if (command.name == QLatin1String("add-company")) {
        auto task = addCompany(command.arguments);
        co_return co_await std::move(task);
    }
    if (command.name == QLatin1String("edit-company")) {
        auto task = editCompany(command.arguments);
        co_return co_await std::move(task);
    }
    throw DeviceCommandError("Unknown command: " + text(command.name));
}

QString companyCommandUsage()
{
    return QStringLiteral("  add-company <name>                 add a company (company settings right) and switch to it\n"
                          "  edit-company <id> [field=value]... change a company: business_name, email, gstin, location, state_id\n");
}
