#include "repositories/dashboard_opening.h"

#include "db/app_database.h"

#include <mutex>

namespace dashboard_opening {

namespace {

// Written by the thread that has the database on loan, taken on the UI thread.
std::mutex g_lock;
std::optional<Read> g_kept;

} // namespace

QString changeMark(AppDatabase& database)
{
    const auto rows = database.customSelect(
        QStringLiteral("SELECT total_changes() AS written, (SELECT data_version FROM pragma_data_version) AS committed"));
    if (rows.empty())
        return QString();
    // The connection's schema generation tells this connection from any other one of the process
    // (a file opened again starts its counts afresh).
    return QStringLiteral("%1/%2/%3")
        .arg(database.connection().schemaGeneration())
        .arg(rows.front().readInt(QStringLiteral("written")))
        .arg(rows.front().readInt(QStringLiteral("committed")));
}

void keep(Read read)
{
    const std::lock_guard guard(g_lock);
    g_kept = std::move(read);
}

void drop()
{
    const std::lock_guard guard(g_lock);
    g_kept.reset();
}

bool kept()
{
    const std::lock_guard guard(g_lock);
    return g_kept.has_value();
}

void useKept(AppDatabase& database, const std::optional<QString>& company, const QDateTime& now,
             const std::function<bool(const Read&)>& wanted, const std::function<void(Read&)>& use)
{
    const std::lock_guard guard(g_lock);
    if (!g_kept || !wanted(*g_kept))
        return;
    const Read& r = *g_kept;
    const qint64 age = r.at.msecsTo(now);
    // The change mark names the connection too, so a read of another file or of the file opened
    // again does not hold.
    const bool holds = company && *company == r.company && now.date() == r.at.date() && age >= 0 && age <= kKeptForMs
                       && changeMark(database) == r.changeMark;
    if (!holds) {
        g_kept.reset();
        return;
    }
    use(*g_kept);
}

} // namespace dashboard_opening
