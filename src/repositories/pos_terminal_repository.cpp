/*
 * Keeps a company's terminals in the local database and sends their changes to the server through
 * a queue. Saving a default terminal clears the flag of the company's other live terminals in the
 * same transaction. Local writes stage nothing themselves: the caller passes the change to a stage
 * method, which writes a queue row, and then hands the result to sendStaged. That makes the
 * request and, once the server accepts, deletes the queue row and marks a created or updated
 * terminal synced. A send that fails leaves its row in the queue.
 */
#include "repositories/pos_terminal_repository.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "api/api_response.h"
#include "db/app_database.h"
#include "db/sync_queue_repository.h"
#include "db/tables/pos_terminals_columns.h"
#include "platform/connectivity.h"
#include "sync/sync_helper.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <QDeadlineTimer>

#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("[PosTerminalRepository] ");
// 20 seconds for one request, counted from just before it is started, not from when the change was
// staged.
constexpr int kSendTimeoutMs = 20000;

PosTerminalsCompanion fullCompanion(const PosTerminalModel& m)
{
    // The model's id is optional while the column takes a plain string, so it is set by hand.
    // insert and update refuse a missing id before they come here.
    auto c = db::namedColumnsOf<PosTerminalsCompanion>(m);
    c.id = m.id.value_or(QString());
    return c;
}

// Runs `body` and passes its result through, void included. A failure is logged and thrown on, so
// callers still see it. Nested calls log it at each level: a failure while clearing the flags
// during an upsert of an existing terminal gives three lines, for the unsetting, the update and
// the upsert.
template <typename F>
auto logged(const QString& what, F&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + what + QString::fromUtf8(e.what()));
        throw;
    }
}

} // namespace

PosTerminalRepository::PosTerminalRepository(AppDatabase& database, std::shared_ptr<ApiClient> api, std::shared_ptr<SyncQueueRepository> queue)
    : m_db(database)
    , m_api(std::move(api))
    , m_queue(std::move(queue))
{
}

// Opens no transaction of its own; insert and update call it inside theirs, so the old default
// does not lose its flag unless the new one is saved too.
void PosTerminalRepository::unsetDefaultTerminals(const QString& companyId, const std::optional<QString>& excludeId)
{
    logged(QStringLiteral("Error unsetting default terminals: "), [&] {
        auto& t = m_db.posTerminals();
        // The terminals that lose the flag changed: they are marked unsynced so that the server
        // hears of it (the caller sends them after the commit).
        PosTerminalsCompanion c;
        c.isDefault = false;
        c.isSynced = false;
        // The condition on the flag keeps terminals that were not default out of the update;
        // without it they would be marked unsynced with nothing changed.
        db::Expr where = t.companyId().equals(companyId) && t.deletedAt().isNull() && t.isDefault().equals(true);
        if (excludeId)
            where = where && t.id().isNotIn({*excludeId});
        m_db.update(t, c, where);
    });
}

QString PosTerminalRepository::insert(const PosTerminalModel& m)
{
    return logged(QStringLiteral("Error creating terminal: "), [&] {
        if (!m.id || m.id->isEmpty())
            throw std::invalid_argument("A terminal needs an id");
        m_db.transaction([&] {
            // The flags are cleared before the new row exists. The other way round, with no id
            // excluded, the new terminal would match the filter and lose its own flag.
            if (m.isDefault)
                unsetDefaultTerminals(m.companyId, std::nullopt);
            m_db.insert(m_db.posTerminals(), fullCompanion(m));
        });
        loggerDavuveZaz().info(kTag + QStringLiteral("Terminal created: ") + m.name);
        return *m.id;
    });
}

void PosTerminalRepository::update(const PosTerminalModel& m)
{
    logged(QStringLiteral("Error updating terminal: "), [&] {
        if (!m.id || m.id->isEmpty())
            throw std::invalid_argument("Terminal ID is required for update");
        m_db.transaction([&] {
            // Here the row already exists, so its id is excluded; its default and synced flags
            // come from the model written below.
            if (m.isDefault)
                unsetDefaultTerminals(m.companyId, *m.id);
            auto c = fullCompanion(m);
            // The id picks the row and is not part of the change, so the value set by
            // fullCompanion is dropped again.
            c.id = db::Value<QString>();
            m_db.update(m_db.posTerminals(), c, m_db.posTerminals().id().equals(*m.id));
        });
        loggerDavuveZaz().info(kTag + QStringLiteral("Terminal updated: ") + m.name);
    });
}

void PosTerminalRepository::upsert(const PosTerminalModel& m)
{
    logged(QStringLiteral("Error upserting terminal: "), [&] {
        if (!m.id || m.id->isEmpty())
            throw std::invalid_argument("Terminal ID is required for upsert");
        if (getById(*m.id))
            update(m);
        else
            insert(m);
    });
}

// A soft-deleted terminal counts as not found.
std::optional<PosTerminalModel> PosTerminalRepository::getById(const QString& id)
{
    return logged(QStringLiteral("Error getting terminal by ID: "), [&]() -> std::optional<PosTerminalModel> {
        auto& t = m_db.posTerminals();
        return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), PosTerminalModel::fromDbRow);
    });
}

// The two switches are independent. With both false the result is the live, active terminals; with
// includeDeleted alone, a deleted terminal that is also inactive is still left out.
std::vector<PosTerminalModel> PosTerminalRepository::getAll(const QString& companyId, bool includeDeleted, bool includeInactive)
{
    return logged(QStringLiteral("Error getting terminals: "), [&] {
        auto& t = m_db.posTerminals();
        db::Expr where = t.companyId().equals(companyId);
        if (!includeDeleted)
            where = where && t.deletedAt().isNull();
        if (!includeInactive)
            where = where && t.isActive().equals(true);
        return record_reads::all(m_db.select(t).where(where), PosTerminalModel::fromDbRow);
    });
}

// A default terminal that has been made inactive gives no result; there is no fallback to another
// terminal.
std::optional<PosTerminalModel> PosTerminalRepository::getDefaultTerminal(const QString& companyId)
{
    return logged(QStringLiteral("Error getting default terminal: "), [&]() -> std::optional<PosTerminalModel> {
        auto& t = m_db.posTerminals();
        return record_reads::one(m_db.select(t)
                                     .where(t.companyId().equals(companyId) && t.isDefault().equals(true) && t.isActive().equals(true)
                                            && t.deletedAt().isNull()),
                                 PosTerminalModel::fromDbRow);
    });
}

bool PosTerminalRepository::isNameExists(const QString& companyId, const QString& name, const std::optional<QString>& excludeId)
{
    return logged(QStringLiteral("Error checking terminal name: "), [&] {
        auto& t = m_db.posTerminals();
        // SQLite's = is exact and case-sensitive for text; several matches are fine here (names
        // from the server may repeat): the question is only whether one exists.
        db::Expr where = t.companyId().equals(companyId) && t.name().equals(name) && t.deletedAt().isNull();
        // Lets a terminal being edited keep its own name without counting as a duplicate of
        // itself.
        if (excludeId)
            where = where && t.id().isNotIn({*excludeId});
        return !m_db.select(t).where(where).limit(1).get().empty();
    });
}

// A soft delete: the row stays and the live reads skip it by its deletedAt. The server is told
// separately, through stageDelete.
void PosTerminalRepository::remove(const QString& id)
{
    logged(QStringLiteral("Error deleting terminal: "), [&] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        PosTerminalsCompanion c;
        c.deletedAt = std::optional<QDateTime>(now);
        c.updatedAt = now;
        m_db.update(m_db.posTerminals(), c, m_db.posTerminals().id().equals(id));
        loggerDavuveZaz().info(kTag + QStringLiteral("Terminal deleted: ") + id);
    });
}

void PosTerminalRepository::markPosTerminalSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.posTerminals(), id);
}

// The live terminals still waiting to be sent, among them those that lost the default flag in
// unsetDefaultTerminals. `excludeId` leaves one out, such as the terminal just saved. Read errors
// reach the caller without a log line from here.
std::vector<PosTerminalModel> PosTerminalRepository::unsyncedTerminals(const QString& companyId, const std::optional<QString>& excludeId)
{
    auto& t = m_db.posTerminals();
    db::Expr where = t.companyId().equals(companyId) && t.deletedAt().isNull() && t.isSynced().equals(false);
    if (excludeId)
        where = where && t.id().isNotIn({*excludeId});
    return record_reads::all(m_db.select(t).where(where), PosTerminalModel::fromDbRow);
}

PosTerminalRepository::StagedTerminalSend PosTerminalRepository::stage(QString method, QString path, SyncJson payload, QString type,
                                                                      QString terminalId)
{
    // The queue row is written with the change: a crash or a lost answer leaves it for the
    // replay, never a change the server does not know of.
    const QString rowId = m_db.transaction([&] { return SyncHelper::enqueue(payload, type); });
    // The arguments are moved from only now, because enqueue above still reads the payload and
    // type. The row id lets sendStaged claim and later delete exactly this queue row.
    return StagedTerminalSend{std::move(method), std::move(path), std::move(payload), std::move(type), std::move(terminalId), rowId};
}

PosTerminalRepository::StagedTerminalSend PosTerminalRepository::stageCreate(const PosTerminalModel& terminal)
{
    SyncJson payload = SyncJson::object();
    payload["pos_terminal"] = terminal.toJson();
    // A model without an id gives an empty terminal id, and sendStaged then skips the synced mark.
    // The type string is stored with the queue row as well as used in the log.
    return stage(QStringLiteral("post"), ApiEndpoints::posTerminals, payload, QStringLiteral("pos_terminal"), terminal.id.value_or(QString()));
}

PosTerminalRepository::StagedTerminalSend PosTerminalRepository::stageUpdate(const PosTerminalModel& terminal)
{
    SyncJson payload = SyncJson::object();
    payload["pos_terminal"] = terminal.toJson();
    const QString id = terminal.id.value_or(QString());
    return stage(QStringLiteral("put"), ApiEndpoints::posTerminal(id), payload, QStringLiteral("pos_terminal_update"), id);
}

PosTerminalRepository::StagedTerminalSend PosTerminalRepository::stageDelete(const QString& id)
{
    SyncJson payload = SyncJson::object();
    payload["id"] = id.toStdString();
    // The payload serves the queue row; the direct request names the terminal by its path and
    // carries no body. sendStaged compares this type literally, so the two strings must stay the
    // same.
    return stage(QStringLiteral("delete"), ApiEndpoints::posTerminal(id), payload, QStringLiteral("delete_pos_terminal"), id);
}

// True means that the server accepted the change and the local bookkeeping was committed. In the
// other outcomes handled here, offline, no claim, an unusable answer, a refusal or an exception,
// it gives false and the queue row stays.
QCoro::Task<bool> PosTerminalRepository::sendStaged(StagedTerminalSend staged)
{
    const QString method = staged.method;
    const QString path = staged.path;
    const SyncJson payload = staged.payload;
    const QString type = staged.type;
    const QString terminalId = staged.terminalId;
    const QString rowId = staged.rowId;
    const QString tag = QStringLiteral("[PosTerminal] ") + type + QStringLiteral(" ");
    if (!NetworkHelper::isOnline()) {
        loggerDavuveZaz().info(tag + QStringLiteral("offline; queued"));
        co_return false;
    }
    // Taken before the request; when the row's claim is not held, nothing is sent and the row is
    // left alone.
    SyncOutboxClaim claim(rowId);
    if (!claim.held)
        co_return false;
    try {
        // The local copy holds a share of the client while the coroutine is suspended in the
        // request.
        const std::shared_ptr<ApiClient> api = m_api;
        const QDeadlineTimer until(kSendTimeoutMs);
        HttpResponse response;
        if (method == QLatin1String("put")) {
            auto task = api->put(path, payload, until);
            response = co_await task;
        } else if (method == QLatin1String("delete")) {
            auto task = api->del(path, until);
            // Any method other than "put" and "delete" falls through to a post below.
            response = co_await task;
        } else {
            auto task = api->post(path, payload, until);
            response = co_await task;
        }
        const auto decoded = decodeJsonBody(response.body);
        // An empty body, an HTML error page or a bare JSON array ends here, before the envelope is
        // read.
        if (!decoded || !decoded->is_object()) {
            loggerDavuveZaz().error(tag + QStringLiteral("answer is not JSON (HTTP %1); queued").arg(response.statusCode));
            co_return false;
        }
        const ApiResponse envelope = ApiResponse::fromJson(*decoded);
        loggerDavuveZaz().info(tag + QStringLiteral("server status: ") + (envelope.status ? QStringLiteral("true") : QStringLiteral("false")));
        // The envelope's own status decides whether the change was accepted; the HTTP code appears
        // just in the log line above.
        if (!envelope.status) {
            loggerDavuveZaz().error(tag + QStringLiteral("refused: ") + SyncHelper::responseLogText(response.body));
            co_return false;
        }
        const std::shared_ptr<SyncQueueRepository> queue = m_queue;
        // Both steps commit together: were the row deleted alone, the terminal would stay unsynced
        // with nothing queued for it. A delete has no synced mark to set.
        m_db.transaction([&] {
            queue->deleteSyncQueue(rowId);
            if (!terminalId.isEmpty() && type != QLatin1String("delete_pos_terminal"))
                markPosTerminalSynced(terminalId);
        });
        loggerDavuveZaz().info(tag + QStringLiteral("marked synced"));
        co_return true;
    } catch (const std::exception& e) {
        // The exception stops here, whether from the request or from the local transaction, so the
        // caller gets false instead of a throw.
        loggerDavuveZaz().error(tag + QStringLiteral("send failed; queued: ") + QString::fromUtf8(e.what()));
    }
    co_return false;
}
