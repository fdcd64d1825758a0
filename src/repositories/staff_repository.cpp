/*
 * Keeps staff members in the local database and talks to the server about the devices of one staff
 * member. Reads scoped to a company join staffs with staff_companies and need both rows to be
 * live, while look-ups by staff id or user id read staffs alone. Rows turn into models through
 * staffFromRow. Saving goes in a fixed order: the phone check, then an update, then an insert if
 * the update changed no row. The device calls are coroutines that touch no table and judge the
 * server's answer through successOf.
 */
#include "repositories/staff_repository.h"
#include "db/record_reads.h"

#include "api/api_client.h"
#include "db/app_database.h"
#include "db/tables/staff_companies_table.h"
#include "db/tables/staffs_columns.h"

#include <QSet>
#include <QUrl>

namespace {

StaffModel staffFromRow(const Staff& r)
{
    return db::namedColumnsOf<StaffModel>(r);
}

// Encodes an id so that it stays one segment of the path: "a/b" becomes "a%2Fb" instead of adding
// a level. The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing.
QString pathSegment(const QString& s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// The devices calls answer {"success": bool, "message": text, ...}.
std::pair<bool, std::optional<QString>> successOf(const nlohmann::ordered_json& body)
{
    // Only a JSON true counts as success. A missing key, the number 1 or the text "true" all give
    // false, and the type test must come before get<bool>(), which throws on another type.
    const auto s = body.find("success");
    const bool ok = s != body.end() && s->is_boolean() && s->get<bool>();
    // Stays empty when the message is missing or is not text, which lets the callers put in their
    // own wording.
    std::optional<QString> message;
    if (const auto m = body.find("message"); m != body.end() && m->is_string())
        message = QString::fromStdString(m->get<std::string>());
    return {ok, message};
}

} // namespace

StaffRepository::StaffRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<ApiClient> api)
    : m_db(std::move(database))
    , m_api(std::move(api))
{
}

std::vector<StaffModel> StaffRepository::getAllStaff(const QString& companyId)
{
    auto& s = m_db->staffs();
    auto& l = m_db->staffCompanies();
    const auto rows = m_db->selectJoined(s)
                          .innerJoin(l, l.staffId().equalsColumn(s.staffId()))
                          .where(l.companyId().equals(companyId) && s.deletedAt().isNull() && l.deletedAt().isNull())
                          .orderBy({s.name().asc()})
                          .get();
    std::vector<StaffModel> out;
    // The join gives one row per link, so a staff member with two live links to the company comes
    // twice. The set keeps the first and leaves the order by name intact.
    QSet<QString> seen;
    for (const auto& r : rows) {
        const Staff staff = r.read(s);
        if (staff.staffId.isEmpty() || seen.contains(staff.staffId))
            continue;
        seen.insert(staff.staffId);
        out.push_back(staffFromRow(staff));
    }
    return out;
}

StaffModel StaffRepository::insertStaffAndReturn(const StaffModel& staff)
{
    auto c = db::namedColumnsOf<StaffsCompanion>(staff);
    // The id is set only when the model has one. The returned model is built from the inserted
    // row, so callers such as upsertStaff take the final id from it.
    if (staff.staffId)
        c.staffId = *staff.staffId;
    return staffFromRow(m_db->insertReturning(m_db->staffs(), c));
}

std::optional<StaffModel> StaffRepository::getStaffByPhoneAndCompany(const QString& phone, const QString& companyId)
{
    auto& s = m_db->staffs();
    auto& l = m_db->staffCompanies();
    const auto rows = m_db->selectJoined(s)
                          .innerJoin(l, l.staffId().equalsColumn(s.staffId()))
                          .where(s.phone().equals(phone) && l.companyId().equals(companyId) && s.deletedAt().isNull()
                                 && l.deletedAt().isNull() && l.isActive().equals(true))
                          .get();
    // Several matches are no error here: the first row is taken.
    if (rows.empty())
        return std::nullopt;
    return staffFromRow(rows.front().read(s));
}

std::optional<StaffModel> StaffRepository::getStaffById(const QString& staffId)
{
    auto& s = m_db->staffs();
    return record_reads::one(m_db->select(s).where(s.staffId().equals(staffId) && s.deletedAt().isNull()), staffFromRow);
}

std::optional<StaffModel> StaffRepository::getStaffByUserId(const QString& userId)
{
    auto& s = m_db->staffs();
    return record_reads::one(m_db->select(s).where(s.userId().equals(userId) && s.deletedAt().isNull()), staffFromRow);
}

std::vector<StaffModel> StaffRepository::searchStaff(const QString& companyId, const QString& text)
{
    auto& s = m_db->staffs();
    auto& l = m_db->staffCompanies();
    // The parentheses around the name and phone tests matter: && binds tighter than ||, so without
    // them a phone match would bring in staff of other companies.
    const auto rows = m_db->selectJoined(s)
                          .innerJoin(l, l.staffId().equalsColumn(s.staffId()))
                          .where(l.companyId().equals(companyId) && s.deletedAt().isNull() && l.deletedAt().isNull()
                                 && l.isActive().equals(true) && (s.name().contains(text) || s.phone().contains(text)))
                          .orderBy({s.name().asc()})
                          .get();
    std::vector<StaffModel> out;
    for (const auto& r : rows)
        out.push_back(staffFromRow(r.read(s)));
    return out;
}

StaffRepository::UpsertResult StaffRepository::upsertStaff(const StaffModel& staff)
{
    // Finding the staff member's own row is no clash, so ids are compared. A model without an id
    // differs from any stored id, so a new staff member with a phone in use is refused.
    if (auto existing = getStaffByPhoneAndCompany(staff.phone, staff.companyId); existing && existing->staffId != staff.staffId)
        return {QStringLiteral("Staff with phone \"%1\" already exists").arg(staff.phone), std::nullopt};
    auto& s = m_db->staffs();
    // An update writes just the columns set here. The company id serves the phone check alone; no
    // link row is written.
    StaffsCompanion c;
    c.userId = staff.userId;
    c.name = staff.name;
    c.phone = staff.phone;
    c.roleId = staff.roleId;
    c.isActive = staff.isActive;
    c.isSync = staff.isSync;
    c.updatedAt = staff.updatedAt;
    // The number of changed rows decides between update and insert, so no separate read is needed
    // to learn whether the row exists.
    if (m_db->update(s, c, s.staffId().equals(staff.staffId.value_or(QString()))) > 0)
        return {std::nullopt, staff.staffId};
    return {std::nullopt, insertStaffAndReturn(staff).staffId};
}

void StaffRepository::markStaffSynced(const QString& staffId)
{
    auto& s = m_db->staffs();
    StaffsCompanion c;
    c.isSync = true;
    m_db->update(s, c, s.staffId().equals(staffId));
}

// The id is taken by value because the coroutine can suspend at co_await, when a reference to the
// caller's string might no longer be valid.
QCoro::Task<StaffDeviceResponse> StaffRepository::getStaffDevices(QString staffId)
{
    const QString path = QStringLiteral("/staffs/") + pathSegment(staffId) + QStringLiteral("/devices");
    const HttpResponse response = co_await m_api->get(path);
    const nlohmann::ordered_json body = response.jsonObject();
    const auto [ok, message] = successOf(body);
    if (!ok)
        throw StaffDeviceError(message.value_or(QStringLiteral("Failed to get staff devices")).toStdString());
    co_return StaffDeviceResponse::fromJson(body);
}

QCoro::Task<void> StaffRepository::removeStaffDevice(QString staffId, QString deviceId)
{
    const QString path = QStringLiteral("/staffs/") + pathSegment(staffId) + QStringLiteral("/devices/") + pathSegment(deviceId);
    const HttpResponse response = co_await m_api->del(path);
    const auto [ok, message] = successOf(response.jsonObject());
    if (!ok)
        throw StaffDeviceError(message.value_or(QStringLiteral("Failed to remove device")).toStdString());
}
