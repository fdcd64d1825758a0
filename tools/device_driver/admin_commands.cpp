#include "admin_commands.h"
#include "command_output.h"

#include "cubit/create_role/create_role_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/staff/staff_cubit.h"
#include "repositories/module_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "composition/service_locator.h"

#include <memory>

namespace {

using Json = nlohmann::ordered_json;


template <typename T>
std::shared_ptr<T> holder()
{
    return std::shared_ptr<T>(getIt().create<T>().release());
}

void needArguments(const DeviceCommand& c, int n, const char* usage)
{
    if (c.arguments.size() < n)
        throw DeviceCommandError(std::string("Usage: ") + usage);
}

Json refusal(const QString& message) { return Json{{"ok", false}, {"error", text(message)}}; }

// add-firm <name> [--mobile M]
QCoro::Task<Json> addFirm(DeviceCommand c)
{
    needArguments(c, 1, "add-firm <name> [--mobile M]");
    auto cubit = holder<FirmCubit>();
    FirmForm form;
    form.name = c.arguments.at(0);
    form.phoneNo = c.mobile;
    auto task = cubit->addOrUpdateFirm(form);
    co_await std::move(task);
    if (const auto* e = std::get_if<FirmError>(&cubit->state()))
        co_return refusal(e->errorMessage);
    co_return Json{{"ok", true}};
}

// delete-firm <id>. The passcode belongs to the screen; the holder checks the right.
QCoro::Task<Json> deleteFirm(DeviceCommand c)
{
    needArguments(c, 1, "delete-firm <id>");
    auto cubit = holder<FirmCubit>();
    bool deleted = false;
    auto task = cubit->deleteFirm(c.arguments.at(0), [&deleted](bool done) { deleted = done; });
    co_await std::move(task);
    if (const auto* e = std::get_if<FirmError>(&cubit->state()))
        co_return refusal(e->errorMessage);
    co_return Json{{"ok", deleted}};
}

// save-staff <name> <phone> <role-id> [staff-id] [inactive]
QCoro::Task<Json> saveStaff(DeviceCommand c)
{
    needArguments(c, 3, "save-staff <name> <phone> <role-id> [staff-id] [inactive]");
    auto cubit = holder<StaffCubit>();
    StaffForm form;
    form.name = c.arguments.at(0);
    form.phone = c.arguments.at(1);
    form.roleId = c.arguments.at(2);
    if (c.arguments.size() > 3 && !c.arguments.at(3).isEmpty())
        form.staffId = c.arguments.at(3);
    form.isActive = !(c.arguments.size() > 4 && c.arguments.at(4) == QLatin1String("inactive"));
    auto task = cubit->saveStaff(form);
    co_await std::move(task);
    if (const auto* saved = std::get_if<StaffSaved>(&cubit->state()))
        co_return Json{{"ok", true}, {"staff_id", text(saved->savedStaff.staffId.value_or(QString()))}};
    if (const auto* e = std::get_if<StaffError>(&cubit->state()))
        co_return refusal(e->errorMessage);
    co_return refusal(QStringLiteral("Not saved"));
}

// save-role <name> <module-key,...> [role-id]
QCoro::Task<Json> saveRole(DeviceCommand c)
{
    needArguments(c, 2, "save-role <name> <module-key,...> [role-id]");
    auto cubit = holder<CreateRoleCubit>();
    auto loading = cubit->loadRoles();
    co_await std::move(loading);
    if (c.arguments.size() > 2) {
        const auto role = getIt().get<RoleRepository>()->getRoleById(c.arguments.at(2));
        if (!role)
            throw DeviceCommandError("No such role: " + text(c.arguments.at(2)));
        auto selecting = cubit->selectRole(*role);
        co_await std::move(selecting);
        for (const QString& id : cubit->currentSelectedModules())
            cubit->toggleModule(id);
        // What an action module holds stays ticked until the action module goes.
        for (const QString& id : cubit->currentSelectedModules())
            cubit->toggleModule(id);
    }
    QHash<QString, QString> idByKey;
    for (const auto& m : getIt().get<ModuleRepository>()->getAllModules())
        idByKey.insert(m.moduleKey, m.moduleId);
    for (const QString& key : c.arguments.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!idByKey.contains(key.trimmed()))
            throw DeviceCommandError("No such module: " + text(key));
        if (!cubit->currentSelectedModules().contains(idByKey.value(key.trimmed())))
            cubit->toggleModule(idByKey.value(key.trimmed()));
    }
    cubit->updateRoleName(c.arguments.at(0));
    QStringList modules;
    bool saved = false;
    QString error;
    QObject::connect(cubit.get(), &CubitBase::changed, cubit.get(), [&, raw = cubit.get()] {
        if (const auto* s = std::get_if<CreateRoleSaved>(&raw->state())) {
            saved = true;
            modules = s->moduleIds;
        } else if (const auto* e = std::get_if<CreateRoleError>(&raw->state())) {
            error = e->errorMessage;
        }
    });
    auto task = cubit->saveRole();
    co_await std::move(task);
    if (!saved)
        co_return refusal(error.isEmpty() ? QStringLiteral("Not saved") : error);
    co_return Json{{"ok", true}, {"modules", int(modules.size())}};
}

// staff-devices <staff-id>
QCoro::Task<Json> staffDevices(DeviceCommand c)
{
    needArguments(c, 1, "staff-devices <staff-id>");
    try {
        auto task = getIt().get<StaffRepository>()->getStaffDevices(c.arguments.at(0));
        const StaffDeviceResponse response = co_await std::move(task);
        Json devices = Json::array();
        for (const auto& d : response.devices)
            devices.push_back({{"id", d.id}, {"device_id", text(d.deviceId)}, {"name", text(d.deviceName.value_or(d.deviceTypeName))},
                               {"active", d.isActive}});
        co_return Json{{"ok", true}, {"devices", devices}};
    } catch (const std::exception& e) {
        co_return refusal(QString::fromUtf8(e.what()));
    }
}

// remove-device <staff-id> <device-record-id>
QCoro::Task<Json> removeDevice(DeviceCommand c)
{
    needArguments(c, 2, "remove-device <staff-id> <device-record-id>");
    auto cubit = holder<StaffCubit>();
    auto task = cubit->removeDevice(c.arguments.at(0), c.arguments.at(1));
    const std::optional<QString> failure = co_await std::move(task);
    if (failure)
        co_return refusal(*failure);
    co_return Json{{"ok", true}};
}

} // namespace

bool isAdminCommand(const QString& name)
{
    static const QStringList names{QStringLiteral("add-firm"), QStringLiteral("delete-firm"), QStringLiteral("save-staff"),
                                   QStringLiteral("save-role"), QStringLiteral("staff-devices"), QStringLiteral("remove-device")};
    return names.contains(name);
}

QCoro::Task<Json> runAdminCommand(DeviceCommand command)
{
    const QString name = command.name;
    if (name == QLatin1String("add-firm"))
        co_return co_await addFirm(std::move(command));
    if (name == QLatin1String("delete-firm"))
        co_return co_await deleteFirm(std::move(command));
    if (name == QLatin1String("save-staff"))
        co_return co_await saveStaff(std::move(command));
    if (name == QLatin1String("save-role"))
        co_return co_await saveRole(std::move(command));
    if (name == QLatin1String("staff-devices"))
        co_return co_await staffDevices(std::move(command));
    co_return co_await removeDevice(std::move(command));
}

QString adminCommandUsage()
{
    return QStringLiteral("  add-firm <name> [--mobile M]       add a firm under the session's company\n"
                          "  delete-firm <id>                   delete a firm (refused while transactions name it)\n"
                          "  save-staff <name> <phone> <role-id> [staff-id] [inactive]  add or change a staff member\n"
                          "  save-role <name> <key,...> [role-id] create or change a role with these modules\n"
                          "  staff-devices <staff-id>           a staff member's signed-in devices at the server\n"
                          "  remove-device <staff-id> <record-id> sign a staff member's device out\n");
}
