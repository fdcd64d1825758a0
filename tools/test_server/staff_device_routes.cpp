#include "test_server/test_server.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace testserver {

namespace {

// A connection of its own to the stand-in's file, for the devices table.
class DeviceTable {
public:
    explicit DeviceTable(const QString& path)
        : m_name(QStringLiteral("staff-devices-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    ~DeviceTable()
    {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    QSqlQuery run(const QString& sql, const QVariantList& binds)
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
        return q;
    }

private:
    QString m_name;
};

int deviceTypeCode(const QString& type)
{
    if (type == QLatin1String("mobile"))
        return 1;
    if (type == QLatin1String("tablet"))
        return 2;
    if (type == QLatin1String("desktop"))
        return 3;
    return 0;
}

ordered_json textOrNull(const QVariant& v)
{
    return v.isNull() ? ordered_json(nullptr) : ordered_json(v.toString().toStdString());
}

ServerReply refused(int status, const QString& message)
{
    ServerReply reply = ServerReply::failure(status, message);
    reply.body["success"] = false;
    return reply;
}

// The staff record of the caller's company; none for another company's staff member.
std::optional<ServerStore::Record> staffOf(TestServer& server, const ServerRequest& request)
{
    auto staff = server.store().record(QStringLiteral("staff"), request.params.value(QStringLiteral("id")));
    if (!staff || staff->deletedAt || !request.auth || staff->companyId != request.auth->companyId)
        return std::nullopt;
    return staff;
}

QString staffUserId(const ServerStore::Record& staff)
{
    const auto it = staff.data.find("user_id");
    return it != staff.data.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

void addStaffDeviceRoutes(TestServer& server)
{
    auto table = std::make_shared<DeviceTable>(server.store().filePath());

    server.addRoute("GET", QStringLiteral("/staffs/<id>/devices"), [&server, table](const ServerRequest& request) {
        const auto staff = staffOf(server, request);
        if (!staff)
            return refused(404, QStringLiteral("Staff not found."));
        ordered_json devices = ordered_json::array();
        QSqlQuery q = table->run(QStringLiteral("SELECT id, device_id, device_type, device_name, device_fingerprint, device_info,"
                                                " is_active, is_suspended, suspension_reason, suspended_at, created_at, updated_at"
                                                " FROM devices WHERE user_id = ? ORDER BY id"),
                                 {staffUserId(*staff)});
        while (q.next()) {
            const QString type = q.value(2).toString();
            devices.push_back({{"id", q.value(0).toLongLong()},
                               {"device_type", deviceTypeCode(type)},
                               {"device_type_name", type.toStdString()},
                               {"device_id", q.value(1).toString().toStdString()},
                               {"device_name", textOrNull(q.value(3))},
                               {"device_fingerprint", q.value(4).toString().toStdString()},
                               {"device_info", textOrNull(q.value(5))},
                               {"is_active", q.value(6).toInt()},
                               {"is_suspended", q.value(7).toInt()},
                               {"suspension_reason", textOrNull(q.value(8))},
                               {"suspended_at", textOrNull(q.value(9))},
                               {"created_at", q.value(10).toString().toStdString()},
                               {"updated_at", q.value(11).toString().toStdString()}});
        }
        ServerReply reply = ServerReply::ok(QStringLiteral("Staff devices."),
                                            ordered_json{{"staff_id", staff->id.toStdString()},
                                                         {"staff_name", staff->data.value("name", std::string())},
                                                         {"devices", devices}});
        reply.body["success"] = true;
        return reply;
    });

    server.addRoute("DELETE", QStringLiteral("/staffs/<id>/devices/<deviceId>"), [&server, table](const ServerRequest& request) {
        const auto staff = staffOf(server, request);
        if (!staff)
            return refused(404, QStringLiteral("Staff not found."));
        const QString userId = staffUserId(*staff);
        const QString key = request.params.value(QStringLiteral("deviceId"));
        QSqlQuery found = table->run(QStringLiteral("SELECT device_id FROM devices WHERE user_id = ? AND (CAST(id AS TEXT) = ? OR device_id = ?)"),
                                     {userId, key, key});
        if (!found.next())
            return refused(404, QStringLiteral("Device not found."));
        const QString deviceId = found.value(0).toString();
        table->run(QStringLiteral("DELETE FROM devices WHERE user_id = ? AND device_id = ?"), {userId, deviceId});
        // A removed device loses its sign-in.
        table->run(QStringLiteral("DELETE FROM tokens WHERE user_id = ? AND device_id = ?"), {userId, deviceId});
        ServerReply reply = ServerReply::ok(QStringLiteral("Device removed."));
        reply.body["success"] = true;
        return reply;
    });
}

} // namespace testserver
