#include "db/derived_store.h"

#include "db/app_database.h"
#include "platform/logger/logger.h"

#include <QAnyStringView>
#include <QCryptographicHash>
#include <QUtf8StringView>

#include <cmath>
#include <string_view>
#include <vector>

namespace derived_store {

QSet<QString> schemaNames(AppDatabase& database, const QString& type)
{
    QSet<QString> names;
    for (const auto& row : database.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"), {db::toSql(type)}))
        names.insert(row.readText(QStringLiteral("name")));
    return names;
}

std::optional<qsizetype> firstMissingTable(AppDatabase& database, const QStringList& names)
{
    std::vector<bool> found(std::size_t(names.size()), false);
    database.customSelectEach(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"), {db::toSql(QStringLiteral("table"))},
                              [&](const db::RowView& r) {
                                  const std::string_view bytes = r.utf8(0);
                                  const QUtf8StringView name(bytes.data(), qsizetype(bytes.size()));
                                  for (qsizetype i = 0; i < names.size(); ++i)
                                      if (QAnyStringView::equal(name, names[i]))
                                          found[std::size_t(i)] = true;
                              });
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!found[std::size_t(i)])
            return i;
    return std::nullopt;
}

QString digest(const QStringList& statements)
{
    return QString::fromLatin1(QCryptographicHash::hash(statements.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<int> storedOffset(AppDatabase& database, const Store& store)
{
    if (store.metaTable.isEmpty() || firstMissingTable(database, QStringList(store.metaTable)))
        return std::nullopt;
    const auto rows = database.customSelect(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(store.metaTable));
    if (rows.empty() || !rows.front().has(QStringLiteral("layout")) || rows.front().readText(QStringLiteral("layout")) != store.layout)
        return std::nullopt;
    return int(rows.front().readInt(QStringLiteral("bucket_offset")));
}

Check check(AppDatabase& database, const Store& store)
{
    const QSet<QString> tables = schemaNames(database, QStringLiteral("table"));
    for (const QString& name : store.sources)
        if (!tables.contains(name))
            return Check::noSources;
    const QSet<QString> indexes = schemaNames(database, QStringLiteral("index"));
    const QSet<QString> triggers = schemaNames(database, QStringLiteral("trigger"));
    for (const QString& name : store.tables)
        if (!tables.contains(name))
            return Check::incomplete;
    for (const QString& name : store.indexes)
        if (!indexes.contains(name))
            return Check::incomplete;
    for (const QString& name : store.triggers)
        if (!triggers.contains(name))
            return Check::incomplete;
    if (!store.metaTable.isEmpty() && !storedOffset(database, store))
        return Check::incomplete;
    return Check::complete;
}

void remake(AppDatabase& database, const Store& store, int offset, const QStringList& create, const std::function<void()>& fill)
{
    loggerDavuveZaz().info(QStringLiteral("[%1] building the store").arg(store.logName));
    database.transaction([&] {
        for (const QString& name : schemaNames(database, QStringLiteral("trigger")))
            if (name.contains(store.triggerMark))
                database.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(name));
        for (const QString& name : store.tables)
            database.customStatement(QStringLiteral("DROP TABLE IF EXISTS ") + name, {}, {name});
        for (const QString& sql : create)
            database.customStatement(sql);
        if (!store.metaTable.isEmpty())
            database.customStatement(QStringLiteral("INSERT INTO %1 (bucket_offset, layout) VALUES (?, ?)").arg(store.metaTable),
                                     {db::SqlValue(qint64(offset)), db::toSql(store.layout)});
        fill();
    });
}

void remake(AppDatabase& database, const Store& store, int offset, const QStringList& create, const QStringList& triggers,
            const std::function<void()>& fill)
{
    remake(database, store, offset, create, [&] {
        for (const QString& sql : triggers)
            database.customStatement(sql);
        fill();
    });
}

void ensureMade(AppDatabase& database, const Store& store, const std::function<void()>& make)
{
    if (check(database, store) == Check::incomplete)
        make();
}

void makeAgain(AppDatabase& database, const Store& store, const std::function<void()>& make)
{
    if (check(database, store) != Check::noSources)
        make();
}

void RunningSum::add(double x)
{
    count += 1;
    // One step: t = s + x; the error gains (s - t) + x when |s| > |x|, else (x - t) + s.
    const volatile double s = sum;
    const volatile double t = s + x;
    if (std::fabs(s) > std::fabs(x))
        err = err + ((s - t) + x);
    else
        err = err + ((x - t) + s);
    sum = t;
}

double RunningSum::finishedSum(double sum, double err)
{
    return std::isfinite(err) ? sum + err : sum;
}

bool missingTable(const db::DatabaseException& e)
{
    return QString::fromUtf8(e.what()).contains(QStringLiteral("no such table"));
}

bool readKeyText(const db::RowView& row, int column, std::optional<QString>& out)
{
    if (row.isNull(column)) {
        out.reset();
        return true;
    }
    const std::string_view bytes = row.utf8(column);
    // ASCII comes back byte for byte: only a text with other bytes is encoded again to see.
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        out = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
        return true;
    }
    out = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    const QByteArray back = out->toUtf8();
    return std::string_view(back.constData(), std::size_t(back.size())) == bytes;
}

void followUp(AppDatabase& database, const std::function<void()>& statements)
{
    (void)database;
    try {
        statements();
    } catch (const db::DatabaseException& e) {
        if (!missingTable(e))
            throw;
    }
}

} // namespace derived_store
