/*
 * Builds database files in the shapes that older schema versions left behind, opens them as
 * AppDatabase, and checks that they come out in the current shape with their rows kept. The old
 * shapes are mostly derived from the expected current CREATE statements by leaving columns out,
 * and are hand-written where an old table differs more. Each upgrade case pairs a starting version
 * and its setup statements with queries whose column "v" must give an exact text. The fixture has
 * to write the file before AppDatabase is constructed, since constructing it on the standard path
 * is what sets off the upgrade. Two further tests reuse the version 42 and version 34 shapes, one
 * to write through the upgraded tables and one to read the log lines of a step.
 */
#include "schema/expected_create_sql.h"
#include "schema/schema_fixture.h"

#include "db/tables/sale_item_batches_table.h"
#include "db/database_error_state_service.h"
#include "platform/logger/logger.h"

#include <QFile>

#include <algorithm>

namespace {

// Looks the table up by exact name in kExpectedTables, so the old shapes built from it follow the
// current schema when that changes.
QString expectedCreateSql(const char* table)
{
    for (const ExpectedTable& t : kExpectedTables)
        if (qstrcmp(t.name, table) == 0)
            return QString::fromUtf8(t.createSql);
    // ADD_FAILURE records the failure without leaving the function, which a function that returns
    // a value needs; the fatal ASSERT macros work only in functions returning void.
    ADD_FAILURE() << "no table " << table;
    return {};
}

// The current creating SQL of `table` without the named columns: the form of an older file.
QString olderForm(const char* table, const QStringList& dropped)
{
    const QString sql = expectedCreateSql(table);
    // The column list runs from the first opening parenthesis to the last closing one. Whatever
    // follows the last one is not carried over, because the result is closed with a plain ");".
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    const qsizetype close = sql.lastIndexOf(QLatin1Char(')'));
    QStringList kept;
    // Nesting inside the column list, counted from 0 just after its opening parenthesis. A comma
    // splits only at depth 0, so PRIMARY KEY ("a", "b") stays one part instead of breaking at its
    // inner comma.
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype i = open + 1; i <= close; ++i) {
        const QChar c = sql[i];
        // The order of these branches matters for the final parenthesis. At i == close the depth
        // is back to 0, so the second branch does not take it and the third one stores the last
        // part. For ("id" TEXT, "n" INTEGER, PRIMARY KEY ("id")) the parts are "id" TEXT, then "n"
        // INTEGER, then PRIMARY KEY ("id"), the last one cut at close.
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth > 0)
            --depth;
        else if ((c == QLatin1Char(',') && depth == 0) || i == close) {
            const QString part = sql.mid(start, i - start).trimmed();
            // The first word names the part: "min_stock" REAL NULL gives min_stock once the quotes
            // are gone. A table constraint gives a word such as PRIMARY or FOREIGN, which is in no
            // dropped list here, so constraints stay. A dropped column must therefore not be named
            // by a constraint that stays, or SQLite refuses the statement.
            QString name = part.section(QLatin1Char(' '), 0, 0);
            name.remove(QLatin1Char('"'));
            // The comparison is case-sensitive, and a dropped name that matches no column changes
            // nothing and reports nothing, so a misspelt name silently leaves the column in the
            // old shape.
            if (!dropped.contains(name))
                kept << part;
            start = i + 1;
        }
    }
    // The head up to and including the opening parenthesis is reused as it stands, so the table
    // name and its quoting stay those of the current schema.
    return sql.left(open + 1) + kept.join(QStringLiteral(", ")) + QStringLiteral(");");
}

// The two columns that the older shapes lack in most tables. The upgrade is expected to add them
// with version 1 and has_conflict 0, which is why several checks below read "10" or end in "1".
const QStringList kVersionColumns = {QStringLiteral("version"), QStringLiteral("has_conflict")};

// Joins the version columns with the further columns a table did not have yet, for shapes older
// than both.
QStringList withoutVersionColumns(const QStringList& extra = {})
{
    return kVersionColumns + extra;
}

// A version-42 file: every table but conflicts and the activity log, without the version columns,
// with sale batch picks keyed by their line, and the indices of the earlier steps.
QStringList version42Shape()
{
    QStringList s;
    // Tables whose statement keeps its version columns, if it has them. In effect this decides for
    // batches and purchase_item_batches, since the other two names are matched first below and
    // lose one other column instead.
    const QStringList unversioned = {QStringLiteral("sync_queue"), QStringLiteral("batches"),
                                     QStringLiteral("sale_item_batches"), QStringLiteral("purchase_item_batches")};
    for (const ExpectedTable& t : kExpectedTables) {
        const QString name = QString::fromLatin1(t.name);
        // These two tables are left out so that the upgrade has to create them; the comparison of
        // table names with a fresh file shows whether it did.
        if (name == QStringLiteral("conflicts") || name == QStringLiteral("local_activity_logs"))
            continue;
        // Without sale_item_id a pick's own id stands for its sale line. kOldPick is written for
        // this form and names no line column.
        if (name == QStringLiteral("sale_item_batches"))
            s << olderForm(t.name, {QStringLiteral("sale_item_id")});
        else if (name == QStringLiteral("sync_queue"))
            s << olderForm(t.name, {QStringLiteral("record_id")});
        else
            s << (unversioned.contains(name) ? QString::fromUtf8(t.createSql) : olderForm(t.name, kVersionColumns));
    }
    // The two indexes on sale_item_batches must be gone after the upgrade: the version 42 case
    // expects idx_sale_item_batches_line_batch as the one index of that table created by a
    // statement.
    s << QStringLiteral("CREATE INDEX idx_sale_item_batches_batch_id ON sale_item_batches(batch_id)")
      << QStringLiteral("CREATE INDEX idx_sale_item_batches_sale_id ON sale_item_batches(sale_id)")
      << QStringLiteral("CREATE INDEX idx_additional_charges_sale_id ON additional_charges(sale_id)");
    return s;
}

// A version-34 file whose session table predates its cash columns (and parties and sales their
// point-of-sale columns), with one row in each.
QStringList version34Shape()
{
    // Four tables are enough, because the upgrade has to supply the rest of the current schema.
    // The session table is present but short of columns, so the step must add to it rather than
    // create it, while pos_terminals is absent and must be created. The INSERT statements come
    // after the tables they fill and may name only columns that the old shape still has. The
    // session expires 43200 seconds, or 12 hours, after it starts.
    return {olderForm("parties", withoutVersionColumns({QStringLiteral("walking_customer")})),
            olderForm("sales", withoutVersionColumns({QStringLiteral("is_pos_entry"), QStringLiteral("terminal_id"),
                                                      QStringLiteral("reference_notes"), QStringLiteral("advance_payment_note"),
                                                      QStringLiteral("terms_and_conditions")})),
            olderForm("pos_terminal_sessions",
                      withoutVersionColumns({QStringLiteral("opening_cash"), QStringLiteral("closing_cash"), QStringLiteral("expected_cash"),
                                             QStringLiteral("cash_discrepancy"), QStringLiteral("total_sales"),
                                             QStringLiteral("total_cash_sales"), QStringLiteral("total_upi_sales"),
                                             QStringLiteral("total_transactions"), QStringLiteral("closed_at"),
                                             QStringLiteral("closed_by"), QStringLiteral("notes")})),
            olderForm("sync_queue", {QStringLiteral("record_id")}),
            QStringLiteral("INSERT INTO parties (id, company_id, party_group_id, name, type, created_at) VALUES ('p1', 'c1', '', 'Ravi', 1, 1700000000)"),
            QStringLiteral("INSERT INTO sales (id, company_id, type, order_date, customer_id, warehouse_id, total_amount, total_tax, "
                           "total_discount, total_amount_with_tax, advance_amount, balance_amount, financial_year_id, created_by, created_at) "
                           "VALUES ('s1', 'c1', 2, 1700000000, 'p1', 'wh1', 100, 0, 0, 100, 0, 100, 'fy1', 'u1', 1700000000)"),
            QStringLiteral("INSERT INTO pos_terminal_sessions (id, terminal_id, company_id, device_id, started_at, last_heartbeat, "
                           "expires_at, created_at, updated_at) VALUES ('ps1', 't1', 'c1', 'd1', 1700000000, 1700000000, 1700043200, "
                           "1700000000, 1700000000)")};
}

// A pick in the form without sale_item_id. After the upgrade its id, line-1, must also stand in
// sale_item_id, while batch-1 stays its batch. It needs a sale_item_batches table created earlier
// in the same setup.
const QString kOldPick = QStringLiteral(
    "INSERT INTO sale_item_batches (id, sale_id, batch_id, item_id, quantity, unit_price, total_amount, batch_number, "
    "item_name, created_at, updated_at) VALUES ('line-1', 'sale-1', 'batch-1', 'item-1', 2, 10, 20, 'B-1', 'Rice', 1700000000, 1700000000)");

// One old file and what must hold once it has been opened.
struct UpgradeCase {
    // Shown through SCOPED_TRACE with every failure of the case, so it should say what the case is
    // about.
    const char* label;
    // Written as the file's user version after the setup has run; it decides where the upgrade
    // starts.
    int version;
    // Run one by one in list order, so a table comes before its indexes and rows.
    QStringList setup;
    std::vector<std::pair<QString, QString>> checks; // query with a column "v", expected text
};

// The order of the cases matters in one place: the version 1 case copies the one pushed just
// before it.
std::vector<UpgradeCase> upgradeCases()
{
    std::vector<UpgradeCase> cases;

    // The date text '2024-03-05 10:20:30' must become seconds since 1970 in UTC: 1709596800 for
    // the start of that day plus 37230 for 10:20:30 gives 1709634030. The second row already holds
    // 1709000000 and must stay so. Stock rows take unit_conversation_id from their item, uc1 for
    // i1 and NULL for i2, which has none. The user's NULL email must become empty text: joining
    // NULL with || gives NULL, so the check would read "NULL" instead of "|admin|c1".
    cases.push_back({"version 4: old dates, min_qty, NULLs in columns now NOT NULL", 4,
        {QStringLiteral("CREATE TABLE companies (id TEXT NOT NULL, buisness_name TEXT NOT NULL, name TEXT NOT NULL, gstin TEXT, "
                        "location TEXT, phone_no TEXT, email TEXT, logo TEXT, business_category_id TEXT, is_default INTEGER NOT NULL DEFAULT 0, "
                        "parent_company_id TEXT, is_synced INTEGER NOT NULL DEFAULT 0, created_at INTEGER, updated_at INTEGER NOT NULL, "
                        "deleted_at INTEGER, PRIMARY KEY (id))"),
         QStringLiteral("CREATE TABLE users (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, email TEXT, phone TEXT NOT NULL, "
                        "company_id TEXT NOT NULL REFERENCES companies (id), is_synced INTEGER NOT NULL DEFAULT 0, created_at INTEGER)"),
         olderForm("sync_queue", {QStringLiteral("record_id")}),
         QStringLiteral("CREATE TABLE items (id TEXT NOT NULL PRIMARY KEY, company_id TEXT NOT NULL, name TEXT NOT NULL, category_id TEXT, "
                        "hsn_code TEXT, serial_no TEXT NOT NULL, purchase_price REAL, purchase_price_tax_type TEXT, selling_price REAL NOT NULL, "
                        "selling_price_tax_type TEXT, discount_on_price REAL, discount_type TEXT, min_stock REAL, unit_id TEXT, "
                        "unit_conversation_id TEXT, tax_group_id TEXT, is_synced INTEGER NOT NULL DEFAULT 0, created_at INTEGER, "
                        "updated_at INTEGER, deleted_at INTEGER)"),
         QStringLiteral("CREATE TABLE item_wholesale_prices (id TEXT NOT NULL PRIMARY KEY, item_id TEXT NOT NULL, min_qty REAL NOT NULL, "
                        "price REAL NOT NULL, is_synced INTEGER NOT NULL DEFAULT 0, created_at INTEGER, updated_at INTEGER, deleted_at INTEGER)"),
         QStringLiteral("CREATE TABLE stock_transaction (id TEXT NOT NULL PRIMARY KEY, warehouse_id TEXT NOT NULL, item_id TEXT NOT NULL, "
                        "quantity REAL NOT NULL, type TEXT NOT NULL, stock_value REAL NOT NULL, price_per_unit REAL NOT NULL, "
                        "transaction_type TEXT NOT NULL, unit_id TEXT, stock_internal_transfer_id TEXT, is_synced INTEGER NOT NULL DEFAULT 0, "
                        "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, transaction_date TEXT)"),
         QStringLiteral("CREATE TABLE stock_internal_transfer_item (id TEXT NOT NULL PRIMARY KEY, stock_internal_transfer_id TEXT NOT NULL, "
                        "item_id TEXT NOT NULL, quantity REAL NOT NULL, is_synced INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL, "
                        "updated_at INTEGER NOT NULL, deleted_at INTEGER)"),
         QStringLiteral("INSERT INTO companies (id, buisness_name, name, updated_at) VALUES ('c1', 'Shop', 'Asha', 1700000000)"),
         QStringLiteral("INSERT INTO users VALUES ('u1', 'Asha', NULL, '98', 'c1', 1, 1700000000)"),
         QStringLiteral("INSERT INTO items (id, company_id, name, serial_no, selling_price, unit_conversation_id) "
                        "VALUES ('i1', 'c1', 'Rice', 'SN1', 50.0, 'uc1')"),
         QStringLiteral("INSERT INTO items (id, company_id, name, serial_no, selling_price) VALUES ('i2', 'c1', 'Salt', 'SN2', 20.0)"),
         QStringLiteral("INSERT INTO item_wholesale_prices (id, item_id, min_qty, price) VALUES ('w1', 'i1', 5.0, 45.0)"),
         QStringLiteral("INSERT INTO stock_transaction (id, warehouse_id, item_id, quantity, type, stock_value, price_per_unit, "
                        "transaction_type, unit_id, created_at, updated_at, transaction_date) VALUES "
                        "('s1', 'wh1', 'i1', 2, 'in', 100, 50, 'opening_stock', 'kg', 1700000000, 1700000000, '2024-03-05 10:20:30'), "
                        "('s2', 'wh1', 'i2', 1, 'in', 20, 20, 'opening_stock', 'kg', 1700000000, 1700000000, 1709000000)"),
         QStringLiteral("INSERT INTO stock_internal_transfer_item VALUES ('t1', 'tr1', 'i1', 1, 0, 1700000000, 1700000000, NULL)")},
        {{QStringLiteral("SELECT transaction_date AS v FROM stock_transaction WHERE id = 's1'"), QStringLiteral("1709634030")},
         {QStringLiteral("SELECT transaction_date AS v FROM stock_transaction WHERE id = 's2'"), QStringLiteral("1709000000")},
         {QStringLiteral("SELECT unit_conversation_id AS v FROM stock_transaction WHERE id = 's1'"), QStringLiteral("uc1")},
         {QStringLiteral("SELECT unit_conversation_id AS v FROM stock_transaction WHERE id = 's2'"), QStringLiteral("NULL")},
         {QStringLiteral("SELECT min_quantity = 5.0 AND price = 45.0 AS v FROM item_wholesale_prices"), QStringLiteral("1")},
         {QStringLiteral("SELECT group_concat(name || ':' || serial_no || ':' || (updated_at IS NOT NULL), ',') AS v FROM items"),
          QStringLiteral("Rice:SN1:1,Salt:SN2:1")},
         {QStringLiteral("SELECT email || '|' || user_type || '|' || company_id AS v FROM users"), QStringLiteral("|admin|c1")},
         {QStringLiteral("SELECT version || has_conflict || ifnull(state, '-') AS v FROM companies"), QStringLiteral("10-")},
         {QStringLiteral("SELECT ifnull(remark, '-') || version AS v FROM stock_internal_transfer_item"), QStringLiteral("-1")}}});

    // A copy of the version 4 case, which must therefore stay directly before it. Tables, rows and
    // expected values are the same; the lower version makes the upgrade start earlier, and the
    // items have to come through those extra steps too.
    UpgradeCase fromOne = cases.back();
    fromOne.label = "version 1: the items rebuilds keep the items and fill their missing change times";
    fromOne.version = 1;
    cases.push_back(fromOne);

    // The expected 2024-25111 is the year 2024-25 followed by is_current_year 1, is_synced 1 and
    // version 1. That company_id is gone is not among these checks; the comparison of column
    // shapes with the fresh file covers it.
    cases.push_back({"version 9: financial years keep their rows and lose company_id", 9,
        {QStringLiteral("CREATE TABLE financial_years (id TEXT NOT NULL PRIMARY KEY, company_id TEXT NOT NULL, year TEXT NOT NULL, "
                        "is_current_year INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL, updated_at INTEGER, deleted_at INTEGER, "
                        "is_synced INTEGER NOT NULL DEFAULT 0)"),
         olderForm("sync_queue", {QStringLiteral("record_id")}),
         QStringLiteral("INSERT INTO financial_years VALUES ('fy1', 'c1', '2024-25', 1, 1700000000, NULL, NULL, 1)")},
        {{QStringLiteral("SELECT year || is_current_year || is_synced || version AS v FROM financial_years WHERE id = 'fy1'"),
          QStringLiteral("2024-25111")}}});

    // The row has a NULL unit and no tax or sync columns. The expected 3.0//0.0/30.0/0 reads as
    // quantity 3.0, an empty unit, tax 0.0, the unchanged total 30.0 and is_synced 0. A NULL in
    // any of the five would turn the whole joined text into NULL.
    cases.push_back({"version 18: purchase lines keep their rows through the two replacements", 18,
        {QStringLiteral("CREATE TABLE purchase_items (id TEXT NOT NULL PRIMARY KEY, purchase_id TEXT NOT NULL, product_id TEXT NOT NULL, "
                        "quantity REAL NOT NULL, unit_id TEXT, price_per_unit REAL NOT NULL, total_amount REAL NOT NULL, "
                        "created_at INTEGER NOT NULL, updated_at INTEGER, deleted_at INTEGER)"),
         olderForm("sync_queue", {QStringLiteral("record_id")}),
         QStringLiteral("INSERT INTO purchase_items VALUES ('pi1', 'pu1', 'i1', 3, NULL, 10, 30, 1700000000, NULL, NULL)")},
        {{QStringLiteral("SELECT quantity || '/' || unit_id || '/' || tax_percentage || '/' || total_amount || '/' || is_synced AS v "
                         "FROM purchase_items WHERE id = 'pi1'"),
          QStringLiteral("3.0//0.0/30.0/0")}}});

    // Here companies already has its state column, so st-7 must survive, unlike in the version 4
    // file, where the column is new and empty. The replace call makes serial_no NOT NULL as it
    // used to be; it depends on the exact text of the current statement and does nothing if that
    // text is not found. The index on items(name) must still exist at the end. The expected
    // admin12341 is user type admin, pin 1234 and version 1; 10SN1 is item type 1, is_line_item 0
    // and serial number SN1.
    cases.push_back({"version 29: keeps the state of companies and runs the steps to 30 through 43", 29,
        {olderForm("companies", kVersionColumns),
         QStringLiteral("CREATE TABLE users (id TEXT NOT NULL, name TEXT NOT NULL, email TEXT NOT NULL, phone TEXT NOT NULL, pin TEXT NULL, "
                        "company_id TEXT NOT NULL REFERENCES companies (id), is_synced INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (\"id\"))"),
         olderForm("sync_queue", {QStringLiteral("record_id")}),
         olderForm("items", withoutVersionColumns({QStringLiteral("item_type"), QStringLiteral("is_line_item"), QStringLiteral("description")}))
             .replace(QStringLiteral("\"serial_no\" TEXT NULL"), QStringLiteral("\"serial_no\" TEXT NOT NULL")),
         olderForm("parties", withoutVersionColumns({QStringLiteral("business_name"), QStringLiteral("email"), QStringLiteral("walking_customer")})),
         olderForm("sales", withoutVersionColumns({QStringLiteral("is_pos_entry"), QStringLiteral("terminal_id"), QStringLiteral("reference_notes"),
                                                   QStringLiteral("advance_payment_note"), QStringLiteral("terms_and_conditions")})),
         olderForm("sale_items", withoutVersionColumns({QStringLiteral("description"), QStringLiteral("group_date")})),
         olderForm("purchases", withoutVersionColumns({QStringLiteral("terms_and_conditions"), QStringLiteral("reference_notes")})),
         olderForm("purchase_items", withoutVersionColumns({QStringLiteral("description")})),
         olderForm("stock_transaction", withoutVersionColumns({QStringLiteral("batch_id")})),
         olderForm("transactions", kVersionColumns),
         QStringLiteral("CREATE INDEX idx_items_name ON items(name)"),
         QStringLiteral("INSERT INTO companies (id, buisness_name, name, state, updated_at) VALUES ('c1', 'Shop', 'Asha', 'st-7', 1700000000)"),
         QStringLiteral("INSERT INTO users VALUES ('u1', 'Asha', 'a@x.in', '98', '1234', 'c1', 1)"),
         QStringLiteral("INSERT INTO items (id, company_id, name, serial_no, selling_price, updated_at) VALUES ('i1', 'c1', 'Rice', 'SN1', 50, 1700000000)"),
         QStringLiteral("INSERT INTO parties (id, company_id, party_group_id, name, type, created_at) VALUES ('p1', 'c1', '', 'Ravi', 1, 1700000000)"),
         QStringLiteral("INSERT INTO sales (id, company_id, type, order_date, customer_id, warehouse_id, total_amount, total_tax, total_discount, "
                        "total_amount_with_tax, advance_amount, balance_amount, financial_year_id, created_by, created_at) "
                        "VALUES ('s1', 'c1', 2, 1700000000, 'p1', 'wh1', 100, 0, 0, 100, 0, 100, 'fy1', 'u1', 1700000000)")},
        {{QStringLiteral("SELECT state AS v FROM companies"), QStringLiteral("st-7")},
         {QStringLiteral("SELECT user_type || pin || version AS v FROM users"), QStringLiteral("admin12341")},
         {QStringLiteral("SELECT item_type || is_line_item || serial_no AS v FROM items"), QStringLiteral("10SN1")},
         {QStringLiteral("SELECT count(*) AS v FROM sqlite_master WHERE type = 'index' AND name = 'idx_items_name'"), QStringLiteral("1")},
         {QStringLiteral("SELECT walking_customer || ifnull(email, '-') AS v FROM parties"), QStringLiteral("0-")},
         {QStringLiteral("SELECT is_pos_entry || ifnull(terminal_id, '-') || total_amount AS v FROM sales"), QStringLiteral("0-100.0")}}});

    // The expected 0.0/0.0/0/- shows that the added cash columns are REAL with default 0, that the
    // transaction count is a whole number, and that closed_at stays NULL, so an old session does
    // not turn into a closed one.
    cases.push_back({"version 34: the point-of-sale step completes sessions stored without their cash columns", 34,
        version34Shape(),
        {{QStringLiteral("SELECT opening_cash || '/' || total_sales || '/' || total_transactions || '/' || ifnull(closed_at, '-') AS v "
                         "FROM pos_terminal_sessions"),
          QStringLiteral("0.0/0.0/0/-")},
         {QStringLiteral("SELECT walking_customer AS v FROM parties"), QStringLiteral("0")},
         {QStringLiteral("SELECT is_pos_entry || ifnull(terminal_id, '-') AS v FROM sales"), QStringLiteral("0-")}}});

    // The condition sql IS NOT NULL leaves out the indexes SQLite makes by itself for keys and
    // unique constraints. The last check joins a column name and an index name, so if either is
    // missing the text shows which one did arrive.
    cases.push_back({"version 42: sale batch picks get their line column, version columns arrive", 42,
        version42Shape() << kOldPick
                         << QStringLiteral("INSERT INTO companies (id, buisness_name, name, updated_at) VALUES ('c1', 'Shop', 'Asha', 1700000000)"),
        {{QStringLiteral("SELECT sale_item_id || '/' || batch_id AS v FROM sale_item_batches WHERE id = 'line-1'"), QStringLiteral("line-1/batch-1")},
         {QStringLiteral("SELECT group_concat(name, ',') AS v FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                         "AND tbl_name = 'sale_item_batches' AND sql IS NOT NULL ORDER BY name)"),
          QStringLiteral("idx_sale_item_batches_line_batch")},
         {QStringLiteral("SELECT version || has_conflict AS v FROM companies"), QStringLiteral("10")},
         {QStringLiteral("SELECT group_concat(name, ',') AS v FROM (SELECT name FROM pragma_table_info('sync_queue') WHERE name = 'record_id' "
                         "UNION ALL SELECT name FROM sqlite_master WHERE name = 'idx_sync_queue_record')"),
          QStringLiteral("record_id,idx_sync_queue_record")}}});

    // This file already carries the target version, so its number gives no sign that anything is
    // missing. Two tables lack a column all the same, and opening the file has to add them; the
    // other tables are in the current form.
    QStringList version43;
    for (const ExpectedTable& t : kExpectedTables)
        version43 << (qstrcmp(t.name, "sale_item_batches") == 0 ? olderForm(t.name, {QStringLiteral("sale_item_id")})
                      : qstrcmp(t.name, "sync_queue") == 0      ? olderForm(t.name, {QStringLiteral("record_id")})
                                                                : QString::fromUtf8(t.createSql));
    // The indexes a version-43 file was made with that no statement reads any more.
    const QStringList unread{QStringLiteral("CREATE INDEX idx_sales_order_no ON sales(order_no)"),
                             QStringLiteral("CREATE INDEX idx_sales_sale_order_id ON sales(sale_order_id)"),
                             QStringLiteral("CREATE INDEX idx_sales_sale_bill_id ON sales(sale_bill_id)"),
                             QStringLiteral("CREATE INDEX idx_purchases_company_date ON purchases(company_id, order_date)"),
                             QStringLiteral("CREATE INDEX idx_purchases_vendor_id ON purchases(vendor_id)"),
                             QStringLiteral("CREATE INDEX idx_purchases_purchase_order_id ON purchases(purchase_order_id)"),
                             QStringLiteral("CREATE INDEX idx_purchases_purchase_bill_id ON purchases(purchase_bill_id)"),
                             QStringLiteral("CREATE INDEX idx_purchase_item_batches_purchase_item_id ON purchase_item_batches(purchase_item_id)"),
                             QStringLiteral("CREATE INDEX idx_purchase_item_batches_batch_id ON purchase_item_batches(batch_id)"),
                             QStringLiteral("CREATE INDEX idx_transaction_payments_account_id ON transaction_payments(account_id)"),
                             QStringLiteral("CREATE INDEX idx_batches_company_id ON batches(company_id)"),
                             QStringLiteral("CREATE INDEX idx_sale_item_batches_batch_id ON sale_item_batches(batch_id)"),
                             QStringLiteral("CREATE INDEX idx_transaction_payments_transaction_id ON transaction_payments(transaction_id)")};
    // Twelve of the thirteen old indexes are looked up by name, and group_concat over no rows
    // gives NULL, which ifnull turns into "none". The thirteenth,
    // idx_transaction_payments_transaction_id, is covered by the full index list of its table. The
    // queue row must keep its payload and a NULL record_id: the repair adds the column but does
    // not fill it from the id inside the payload, hence "none yet".
    cases.push_back({"version 43 written before picks had a line column and the queue its record ids: repaired on opening", 43,
        version43 << kOldPick << QStringLiteral("INSERT INTO sync_queue (id, type, payload) VALUES ('q1', 'unit', '{\"unit\":{\"id\":\"u1\"}}')")
                  << unread,
        {{QStringLiteral("SELECT sale_item_id AS v FROM sale_item_batches WHERE id = 'line-1'"), QStringLiteral("line-1")},
         {QStringLiteral("SELECT ifnull(group_concat(name, ','), 'none') AS v FROM sqlite_master WHERE name IN ('idx_sales_order_no', "
                         "'idx_sales_sale_order_id', 'idx_sales_sale_bill_id', 'idx_purchases_company_date', 'idx_purchases_vendor_id', "
                         "'idx_purchases_purchase_order_id', 'idx_purchases_purchase_bill_id', 'idx_purchase_item_batches_purchase_item_id', "
                         "'idx_purchase_item_batches_batch_id', 'idx_transaction_payments_account_id', 'idx_batches_company_id', "
                         "'idx_sale_item_batches_batch_id')"),
          QStringLiteral("none")},
         {QStringLiteral("SELECT group_concat(name, ',') AS v FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                         "AND tbl_name = 'transaction_payments' AND sql IS NOT NULL ORDER BY name)"),
          QStringLiteral("idx_transaction_payments_payment_date,idx_transaction_payments_payment_transaction_id,"
                         "idx_transaction_payments_transaction_account,idx_transaction_payments_transaction_type")},
         {QStringLiteral("SELECT group_concat(name, ',') AS v FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                         "AND tbl_name = 'sales' AND sql IS NOT NULL ORDER BY name)"),
          QStringLiteral("idx_sales_company_date,idx_sales_company_type_date_live,idx_sales_converted_orders,idx_sales_customer_id,"
                         "idx_sales_edited_live,idx_sales_list_search,idx_sales_newest_live,idx_sales_series,"
                         "idx_sales_series_numbers,idx_sales_series_other_numbers")},
         {QStringLiteral("SELECT group_concat(name, ',') AS v FROM (SELECT name FROM pragma_table_info('sync_queue') WHERE name = 'record_id' "
                         "UNION ALL SELECT name FROM sqlite_master WHERE name = 'idx_sync_queue_record')"),
          QStringLiteral("record_id,idx_sync_queue_record")},
         {QStringLiteral("SELECT ifnull(record_id, 'none yet') || ' ' || payload AS v FROM sync_queue"),
          QStringLiteral("none yet {\"unit\":{\"id\":\"u1\"}}")}}});
    return cases;
}

} // namespace

// Runs the cases one after another through the standard path and holds each result against a
// database created from nothing.
TEST_F(SchemaTest, OldFilesReachVersion43InTheCurrentShapeKeepingTheirRows)
{
    // Lives in a second file, so removing the standard file between cases does not touch it. It
    // stays open through the loop because its column shapes are read again for every case.
    AppDatabase fresh(optionsFor(QStringLiteral("fresh.sqlite")));
    QStringList expectedNames = tableNames(fresh);
    // Sorted on both sides because an upgraded file creates its tables in another order than a
    // fresh one.
    std::sort(expectedNames.begin(), expectedNames.end());

    for (const UpgradeCase& c : upgradeCases()) {
        SCOPED_TRACE(c.label);
        // Each case needs an empty place, or its CREATE TABLE statements would meet the tables of
        // the case before. The previous AppDatabase is local to the loop body and so already
        // destroyed here. In the first round there is no file, and remove just returns false.
        QFile::remove(DatabaseOpenOptions::standard().path);
        // The error state is shared by the whole process. Without the reset, the message printed
        // below could come from an earlier case.
        DatabaseErrorStateService::resetForTests();
        writeOldFile(c.version, c.setup);

        AppDatabase database;
        // A non-fatal check on purpose of order: when the version is wrong, the run still reaches
        // the next assertion, which prints the stored error.
        EXPECT_EQ(database.userVersion(), 43);
        // A fatal check, since the comparisons below mean little on a database that is not the
        // file. It ends the whole test, so later cases do not run.
        ASSERT_EQ(database.connectionKind(), DatabaseConnectionKind::File)
            << "the upgrade failed: " << DatabaseErrorStateService::error().value_or(DatabaseError{}).message.toStdString();

        QStringList names = tableNames(database);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expectedNames) << "all 50 tables and nothing left over";
        // A table missing from the upgraded file gives an empty map, because table_info returns no
        // rows for it, and so fails here under its own name.
        for (const QString& table : expectedNames)
            EXPECT_EQ(columnShape(database, table), columnShape(fresh, table)) << table.toStdString();
        // Results are compared as text, so the number format counts: a REAL 100 reads "100.0", an
        // INTEGER 0 reads "0".
        for (const auto& [sql, expected] : c.checks)
            EXPECT_EQ(value(database, sql), expected) << sql.toStdString();
    }
}

// Checks that one sale line can hold several picks after the upgrade, which a table keyed by the
// line alone could not store.
TEST_F(SchemaTest, AnUpgradedFileStoresEveryPickOfALineDrawnFromTwoBatches)
{
    // The file starts with one pick of line-1 from batch-1, whose line is known only by the pick's
    // own id.
    writeOldFile(42, version42Shape() << kOldPick);
    AppDatabase database;
    ASSERT_EQ(database.userVersion(), 43);

    // Shares the line with the old pick but has its own id and another batch, so it must become a
    // second row. The total is 3 x 10 = 30.
    SaleItemBatchesCompanion second{.id = QStringLiteral("pick-2"), .saleItemId = QStringLiteral("line-1"),
                                    .saleId = QStringLiteral("sale-1"), .batchId = QStringLiteral("batch-2"),
                                    .itemId = QStringLiteral("item-1"), .quantity = 3.0, .unitPrice = 10.0, .totalAmount = 30.0,
                                    .batchNumber = QStringLiteral("B-2"), .itemName = QStringLiteral("Rice"),
                                    .createdAt = QDateTime::currentDateTime(), .updatedAt = QDateTime::currentDateTime()};
    // The call updates a row instead when the keys collide. If the upgraded table still took the
    // line as its key, the old pick would be overwritten and the query below would find one row.
    database.insertOnConflictUpdate(database.saleItemBatches(), second);

    // Filtering by the line also finds the old pick, but only if the upgrade filled its
    // sale_item_id.
    const auto picks = database.select(database.saleItemBatches())
                           .where(database.saleItemBatches().saleItemId().equals(QStringLiteral("line-1")))
                           .get();
    // Must be fatal, because the next line reads picks[0] and picks[1].
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].batchId + picks[1].batchId, QStringLiteral("batch-1batch-2"));
}

namespace {

// Keeps the info and error lines of the process-wide logger.
class CapturingLogger : public Logger {
public:
    // Joins the message and the error, if there is one, as "message | error". The last argument is
    // ignored.
    void log(LogLevel level, const QString& message, const std::optional<QString>& error, const std::optional<QString>&) override
    {
        if (level >= LogLevel::Info)
            lines << message + (error ? QStringLiteral(" | ") + *error : QString());
    }
    // In the order logged. A line that carried an error differs from its bare message, so an exact
    // search for the message does not find it.
    QStringList lines;
};

} // namespace

// Follows the version 34 upgrade through its log, which tells columns added to an existing table
// from a table created whole; the final shape alone would look the same.
TEST_F(SchemaTest, PointOfSaleStepLogsEachColumnItAdds)
{
    auto owned = std::make_unique<CapturingLogger>();
    // Taken before the move below, which leaves the unique_ptr empty. The installed logger is
    // owned elsewhere from then on, and this pointer is valid only as long as it stays installed.
    CapturingLogger* logger = owned.get();
    // Has to happen before AppDatabase is constructed, or the lines of the upgrade would go to the
    // logger in place before.
    setLoggerForTests(std::move(owned));
    writeOldFile(34, version34Shape());

    AppDatabase database;
    ASSERT_EQ(database.userVersion(), 43);

    const QStringList& lines = logger->lines;
    // QStringList::contains compares whole lines, so these texts must match the logged messages to
    // the letter.
    EXPECT_TRUE(lines.contains(QStringLiteral("Starting migration from v34 to v35")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Successfully added walking_customer column to parties table")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Successfully added terminal_id column to sales table")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Successfully created pos_terminals table")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Successfully added opening_cash column to pos_terminal_sessions table")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Successfully added notes column to pos_terminal_sessions table")));
    // The old file already has this table, so the step must take the path that adds columns.
    // Creating it would mean the existing table was not noticed.
    EXPECT_FALSE(lines.contains(QStringLiteral("Successfully created pos_terminal_sessions table")));
    // filter matches parts of a line, so this counts the completion message even with text around
    // it, and requires that the step finished exactly once.
    EXPECT_EQ(lines.filter(QStringLiteral("Migration from v34 to v35 completed successfully")).size(), 1);
}
