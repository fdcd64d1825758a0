#include "schema/expected_create_sql.h"
#include "schema/schema_fixture.h"

#include "db/gst_report_sums.h"
#include "db/item_search.h"
#include "db/opening_steps.h"
#include "db/warehouse_stock_sums.h"
#include "db/tables/financial_years_table.h"

namespace {

// What SQLite keeps of a creating statement: no IF NOT EXISTS, no closing semicolon.
QString storedForm(const QString& createSql)
{
    QString s = createSql;
    s.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "), QStringLiteral("CREATE TABLE "));
    if (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s;
}

} // namespace

TEST_F(SchemaTest, NewFileHasVersion43AndExactlyTheFiftyTablesAsDescribed)
{
    AppDatabase database;
    const QStringList names = tableNames(database);
    EXPECT_EQ(database.userVersion(), 43);

    QStringList expectedNames;
    for (const ExpectedTable& t : kExpectedTables)
        expectedNames << QString::fromLatin1(t.name);
    ASSERT_EQ(names, expectedNames) << "the 50 tables in creation order";

    const auto tables = database.allTables();
    ASSERT_EQ(tables.size(), std::size(kExpectedTables));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const ExpectedTable& expected = kExpectedTables[i];
        const QString name = QString::fromLatin1(expected.name);
        EXPECT_EQ(tables[i]->actualTableName(), name);
        EXPECT_EQ(tables[i]->createSql(), QString::fromUtf8(expected.createSql)) << expected.name;
        const auto stored = database.customSelect(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {name});
        ASSERT_EQ(stored.size(), 1u) << expected.name;
        EXPECT_EQ(stored.front().readText(QStringLiteral("sql")), storedForm(QString::fromUtf8(expected.createSql))) << expected.name;
    }
    // Exactly the declared indexes and the derived stores' own; the only triggers are those that keep
    // the documents' line sums, the movement and line totals and the items' search store: the CREATE
    // texts of the tables stay as they were.
    QStringList declared;
    for (const db::TableBase* table : tables)
        for (const QString& sql : table->indexSql())
            declared << sql.section(QLatin1Char('"'), 1, 1);
    declared << stock_totals::indexNames() << line_totals::indexNames() << gst_report_sums::indexNames() << warehouse_stock_sums::indexNames();
    declared.sort();
    QStringList stored;
    for (const auto& row : database.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name")))
        stored << row.readText(QStringLiteral("name"));
    EXPECT_EQ(stored, declared);
    EXPECT_GE(declared.size(), 40);
    QStringList triggers;
    for (const auto& row : database.customSelect(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"))) {
        triggers << row.readText(QStringLiteral("name"));
        EXPECT_TRUE((QStringList{QStringLiteral("stock_transaction"), QStringLiteral("sales"), QStringLiteral("sale_items"),
                                 QStringLiteral("purchases"), QStringLiteral("purchase_items"), QStringLiteral("additional_charges"),
                                 QStringLiteral("items"), QStringLiteral("account_transactions"),
                                 QStringLiteral("units"), QStringLiteral("unit_conversations")})
                        .contains(row.readText(QStringLiteral("tbl_name"))))
            << row.readText(QStringLiteral("name")).toStdString();
    }
    QStringList expectedTriggers = QStringList{QStringLiteral("additional_charges_line_sums_delete"), QStringLiteral("additional_charges_line_sums_insert"),
                                               QStringLiteral("additional_charges_line_sums_update"), QStringLiteral("purchase_items_line_sums_delete"),
                                               QStringLiteral("purchase_items_line_sums_update"), QStringLiteral("sale_items_line_sums_delete"),
                                               QStringLiteral("sale_items_line_sums_update")}
                                   + stock_totals::triggerNames() + line_totals::triggerNames() + item_search::triggerNames()
                                   + account_balances::triggerNames() + warehouse_stock_sums::triggerNames();
    expectedTriggers.sort();
    EXPECT_EQ(triggers, expectedTriggers);
}

TEST_F(SchemaTest, ForeignKeysOfTheAccessTablesHoldOnANewFile)
{
    AppDatabase database;
    // A user of a company that is not stored is refused; once the company exists it is accepted.
    const QString user = QStringLiteral(
        "INSERT INTO users (id, name, email, phone, company_id) VALUES ('u1', 'Asha', '', '98', 'c1')");
    EXPECT_THROW(database.customStatement(user), db::DatabaseException);
    database.customStatement(QStringLiteral("INSERT INTO companies (id, buisness_name, name, updated_at) VALUES ('c1', 'Shop', 'Asha', 0)"));
    EXPECT_NO_THROW(database.customStatement(user));
    EXPECT_EQ(value(database, QStringLiteral("SELECT user_type AS v FROM users")), QStringLiteral("admin"));
    EXPECT_THROW(database.customStatement(QStringLiteral(
                     "INSERT INTO role_permissions (role_permission_id, role_id, module_id, created_at, updated_at) "
                     "VALUES ('rp1', 'nope', 'nope', 0, 0)")),
                 db::DatabaseException);
    // A boolean column refuses anything but 0 and 1.
    EXPECT_THROW(database.customStatement(QStringLiteral("UPDATE companies SET is_default = 2")), db::DatabaseException);
}

TEST_F(SchemaTest, SchemaAllowsTwoCurrentFinancialYears)
{
    // Nothing in the schema keeps the current year single (the server may send two); the
    // current-year lookup has to choose between them.
    AppDatabase database;
    auto first = FinancialYearsCompanion::insert(QStringLiteral("2024-25"));
    first.isCurrentYear = true;
    auto second = FinancialYearsCompanion::insert(QStringLiteral("2025-26"));
    second.isCurrentYear = true;
    database.insert(database.financialYears(), first);
    database.insert(database.financialYears(), second);
    EXPECT_EQ(database.select(database.financialYears()).where(database.financialYears().isCurrentYear().equals(true)).get().size(), 2u);
}

// A file of this version opens with every declared index, whatever became of them: a dropped one
// is made again, one a wider index took over goes, and the steps of the opening are kept.
TEST_F(SchemaTest, AFileOfThisVersionGetsItsMissingIndexesBackAndLosesReplacedOnes)
{
    auto indexNames = [](AppDatabase& database) {
        QStringList names;
        for (const auto& row : database.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name")))
            names << row.readText(QStringLiteral("name"));
        return names;
    };
    QStringList complete;
    {
        AppDatabase first;
        complete = indexNames(first);
        ASSERT_TRUE(complete.contains(QStringLiteral("idx_transactions_type_date")));
        ASSERT_TRUE(complete.contains(QStringLiteral("idx_pos_terminal_sessions_terminal_newest")));
        ASSERT_TRUE(complete.contains(QStringLiteral("idx_sales_series_numbers")));
        ASSERT_TRUE(complete.contains(QStringLiteral("idx_sales_series_other_numbers")));
        ASSERT_TRUE(complete.contains(QStringLiteral("idx_accounts_company_type_default")));
    }
    struct Case {
        const char* name;
        QStringList statements;
    } cases[] = {
        {"an ordinary start", {}},
        {"two declared indexes dropped",
         {QStringLiteral("DROP INDEX idx_transactions_type_date"), QStringLiteral("DROP INDEX idx_sales_company_type_date_live")}},
        {"made before the terminals' sessions had their index", {QStringLiteral("DROP INDEX idx_pos_terminal_sessions_terminal_newest")}},
        {"an index a wider one replaced",
         {QStringLiteral("CREATE INDEX idx_sales_company_type_date_no ON sales (company_id, type, order_date, order_no)")}},
        {"made before the number series and the accounts of a type had their indexes",
         {QStringLiteral("DROP INDEX idx_sales_series_numbers"), QStringLiteral("DROP INDEX idx_sales_series_other_numbers"),
          QStringLiteral("DROP INDEX idx_accounts_company_type_default")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const DatabaseOpenOptions options = DatabaseOpenOptions::standard();
            auto connection = db::SqliteConnection::open(options.loadLibrary(), options.path);
            DatabaseOpener::applyFileSettings(*connection, options.key, 60000);
            for (const QString& sql : c.statements)
                connection->execute(sql);
            connection->close();
        }
        AppDatabase reopened;
        EXPECT_EQ(indexNames(reopened), complete);
        QStringList steps;
        for (const opening_steps::Step& step : opening_steps::last())
            steps << step.name;
        EXPECT_TRUE(steps.contains(QStringLiteral("key derivation and schema read"))) << steps.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(steps.contains(QStringLiteral("indexes"))) << steps.join(QStringLiteral(", ")).toStdString();
    }
}
