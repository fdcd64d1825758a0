#pragma once

#include "db/app_database.h"
#include "db/table_base.h"

// Makes the n-th write of the next changes fail, through temporary triggers on every table of
// the real file (the activity log included: its row belongs to the import).
class FaultInjector {
public:
    explicit FaultInjector(AppDatabase& db)
        : m_db(db)
    {
        m_db.customStatement(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS fault_countdown (n INTEGER)"));
        // Ordinary tables only: a full-text table takes no triggers, and the tables SQLite keeps it in are its own.
        const auto tables = m_db.customSelect(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' AND name NOT LIKE 'sqlite_%'"));
        for (const auto& t : tables) {
            const QString table = t.readText(QStringLiteral("name"));
            for (const char* op : {"INSERT", "UPDATE", "DELETE"})
                m_db.customStatement(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS fault_%1_%2 BEFORE %3 ON main.\"%1\" BEGIN "
                                                    "UPDATE fault_countdown SET n = n - 1; "
                                                    "SELECT RAISE(ABORT, 'injected write failure') WHERE (SELECT n FROM fault_countdown) = 0; END")
                                         .arg(table, QString::fromLatin1(op).toLower(), QString::fromLatin1(op)));
        }
    }
    void arm(int n)
    {
        m_db.customStatement(QStringLiteral("DELETE FROM fault_countdown"));
        m_db.customStatement(QStringLiteral("INSERT INTO fault_countdown (n) VALUES (?)"), {db::toSql(qint64(n))});
    }
    void disarm() { m_db.customStatement(QStringLiteral("DELETE FROM fault_countdown")); }

private:
    AppDatabase& m_db;
};
