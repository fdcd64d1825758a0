#include "schema/schema_fixture.h"

#include "db/database_maintenance.h"

namespace {

const QString kConflicts = QStringLiteral("conflicts");
const QString kActivity = QStringLiteral("local_activity_logs");

// One row in every table, parents first (creation order), every text "x", so that each declared
// reference names an existing row.
void fillEveryTable(AppDatabase& database)
{
    for (const db::TableBase* table : database.allTables()) {
        QStringList names;
        QStringList marks;
        std::vector<db::SqlValue> values;
        for (const db::ColumnInfo& c : table->columnList()) {
            names << QLatin1Char('"') + c.name + QLatin1Char('"');
            marks << QStringLiteral("?");
            switch (c.type) {
            case db::ColumnType::Text: values.emplace_back(QStringLiteral("x")); break;
            case db::ColumnType::Real: values.emplace_back(1.5); break;
            case db::ColumnType::DateTime: values.emplace_back(qint64(1700000000)); break;
            case db::ColumnType::Int:
            case db::ColumnType::Bool: values.emplace_back(qint64(1)); break;
            }
        }
        database.customStatement(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                     .arg(table->actualTableName(), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                 values, {table->actualTableName()});
    }
}

QMap<QString, qint64> counts(AppDatabase& database)
{
    QMap<QString, qint64> out;
    for (const db::TableBase* table : database.allTables())
        out.insert(table->actualTableName(), SchemaTest::count(database, table->actualTableName()));
    return out;
}

} // namespace

TEST_F(SchemaTest, WipeEmptiesTheBusinessTablesAndKeepsUnsentActivityAndConflicts)
{
    AppDatabase database;
    fillEveryTable(database);
    int salesNotified = 0;
    auto watch = database.watchTables({QStringLiteral("sales")}, [&] { ++salesNotified; });

    DatabaseMaintenance::clearAllData(database);

    for (const auto& [table, n] : counts(database).asKeyValueRange()) {
        const bool kept = table == kConflicts || table == kActivity;
        EXPECT_EQ(n, kept ? 1 : 0) << table.toStdString();
    }
    EXPECT_EQ(salesNotified, 1) << "one notification for the whole wipe";
    EXPECT_EQ(database.userVersion(), 43);
}

TEST_F(SchemaTest, WipeForADifferentUserAlsoEmptiesActivityAndConflicts)
{
    AppDatabase database;
    fillEveryTable(database);

    DatabaseMaintenance::clearAllDataForDifferentUser(database);

    for (const auto& [table, n] : counts(database).asKeyValueRange())
        EXPECT_EQ(n, 0) << table.toStdString();
    EXPECT_EQ(tableNames(database).size(), 50);
}

TEST_F(SchemaTest, AFailingWipeKeepsEveryRow)
{
    AppDatabase database;
    fillEveryTable(database);
    database.customStatement(QStringLiteral(
        "CREATE TRIGGER keep_companies BEFORE DELETE ON companies BEGIN SELECT RAISE(ABORT, 'companies are kept'); END"));
    const auto before = counts(database);

    for (bool differentUser : {false, true}) {
        EXPECT_THROW(differentUser ? DatabaseMaintenance::clearAllDataForDifferentUser(database)
                                   : DatabaseMaintenance::clearAllData(database),
                     db::DatabaseException);
        EXPECT_EQ(counts(database), before);
    }
}
