#pragma once

#include "cubit/read_beside.h"
#include "db/app_database.h"
#include "services/money/holder_permissions.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include "db/table_base.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Marks a state holder busy for the length of one change: a change asked for while another is
// being written is not made (the scope is then not engaged). Declare it after the holder's
// keep-alive so that the flag is reset before the holder can go away.
class BusyScope {
public:
    explicit BusyScope(bool& flag)
        : m_flag(flag)
        , m_engaged(!flag)
    {
        if (m_engaged)
            m_flag = true;
    }
    ~BusyScope()
    {
        if (m_engaged)
            m_flag = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    explicit operator bool() const { return m_engaged; }

private:
    bool& m_flag;
    bool m_engaged;
};

// One change of a state holder: the holder kept alive to the change's end and marked busy for
// its length (a BusyScope, reset before the holder is let go). Not engaged while another change
// of the holder is being written.
class ChangeScope {
public:
    template <typename Holder>
    ChangeScope(Holder& holder, bool& busy)
        : m_keep(holder.weak_from_this().lock())
        , m_busy(busy)
    {
    }

    explicit operator bool() const { return bool(m_busy); }

private:
    std::shared_ptr<const void> m_keep;
    BusyScope m_busy;
};

namespace holder_support {

inline QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The text trimmed, or nothing when it is absent or blank.
inline std::optional<QString> nonEmpty(std::optional<QString> v)
{
    if (v) {
        *v = v->trimmed();
        if (v->isEmpty())
            v.reset();
    }
    return v;
}

// Whether the user may do `key`; when not, `refuse` gets the refusal text to publish.
template <typename Refuse>
QCoro::Task<bool> allowsOr(ModuleKey key, Refuse refuse)
{
    const bool allowed = co_await holder_permissions::allows(key);
    if (!allowed)
        refuse(holder_permissions::refusedText());
    co_return allowed;
}

// Runs `write`, which writes one change in its transaction and stages the records to send
// (false: it refused the change and published why), then sends what it staged. What `write`
// throws goes to `fail` with `doing` (what the change is, for the log) and nothing is sent.
// True when the change was written.
inline QCoro::Task<bool> writeAndSend(QString doing, std::function<bool(std::vector<StagedRecord>&)> write,
                                      std::function<void(const QString& doing, const std::exception&)> fail)
{
    std::vector<StagedRecord> staged;
    try {
        if (!write(staged))
            co_return false;
    } catch (const std::exception& e) {
        fail(doing, e);
        co_return false;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    co_return true;
}

// Keeps the record a staging step made (none when it had nothing to send) for the send after the
// change's transaction.
inline void keepStaged(std::vector<StagedRecord>& staged, std::optional<StagedRecord> record)
{
    if (record)
        staged.push_back(std::move(*record));
}

// Writes the queue row of `body`, to go to `endpoint` as `queueType` for the record `recordId`;
// `onAccepted` runs when the server took it. Runs inside the caller's open transaction and throws
// what SyncOutbox::stage throws.
inline StagedRecord stageRecord(const SyncJson& body, QString endpoint, QString queueType, QString recordId,
                                std::function<void(std::optional<qint64>)> onAccepted = {})
{
    StagedRecord r;
    r.endpoint = std::move(endpoint);
    r.queueType = std::move(queueType);
    r.recordId = std::move(recordId);
    r.onAccepted = std::move(onAccepted);
    return SyncOutbox::stage(body, r);
}

// Logs "[<holder>] Error <doing>: <text>" and returns the failure's text.
inline QString logFailure(const QString& holder, const QString& doing, const std::exception& e)
{
    loggerDavuveZaz().error(QStringLiteral("[%1] Error %2: %3").arg(holder, doing, errorText(e)));
    return errorText(e);
}

// A new named master record (a category, a unit) of `company`: a fresh id, the name trimmed,
// version 1, created now in local time.
template <class Model>
Model newNamedRecord(const QString& company, const QString& name)
{
    const QDateTime now = QDateTime::currentDateTime();
    Model m;
    m.id = db::newUuidV4();
    m.companyId = company;
    m.name = name.trimmed();
    m.version = 1;
    m.createdAt = now;
    m.updatedAt = now;
    return m;
}

// `record` about to be stored for the first time: a fresh id, not synced yet, created and changed
// `now`.
template <class Model>
void stampNew(Model& record, const QDateTime& now)
{
    record.id = db::newUuidV4();
    record.isSynced = false;
    record.createdAt = now;
    record.updatedAt = now;
}

// `record` as its deletion is written and sent: deleted and changed now in local time, not synced.
template <class Model>
Model softDeletedNow(Model record)
{
    const QDateTime now = QDateTime::currentDateTime();
    record.deletedAt = now;
    record.updatedAt = now;
    record.isSynced = false;
    return record;
}

} // namespace holder_support


