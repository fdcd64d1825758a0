/*
 * Pins the SQL text and bound arguments that the query builders hand over, the table name read out
 * of an insert statement, and the bytes of texts bound as parameters. The fixture seeds two
 * accounts and three entries. Its run() listens on the connection's statement observer while a
 * builder call executes for real, so what is compared is what was sent. The table of cases is
 * walked from top to bottom on one database, so the rows that one case updates are seen by the
 * cases after it. The expected texts are compared whole, and column order, quoting and brackets
 * all count.
 */
#include "db/insert_follow_ups.h"
#include "db/probe_database.h"

#include <QStringList>

// The statement texts the builders hand to the library, byte for byte, on the real encrypted
// file: the texts are kept per shape and reused, so each shape is built twice (the second time
// from what was kept) and a neighbouring shape in between.

namespace {

// One statement as the observer received it: the text with its placeholders still in it, and the
// values bound to them in placeholder order.
struct Seen {
    QString sql;
    std::vector<db::SqlValue> args;
};

// The select list of a select that reads the accounts table alone. Each result column is named by
// its bare column name, which is enough while there is no second table to clash with.
const QString kAccountColumns = QStringLiteral(
    "\"probe_accounts\".\"id\" AS \"id\", \"probe_accounts\".\"company_id\" AS \"company_id\", "
    "\"probe_accounts\".\"name\" AS \"name\", \"probe_accounts\".\"email\" AS \"email\", "
    "\"probe_accounts\".\"opening_balance\" AS \"opening_balance\", \"probe_accounts\".\"is_default\" AS \"is_default\", "
    "\"probe_accounts\".\"opened_on\" AS \"opened_on\", \"probe_accounts\".\"created_at\" AS \"created_at\", "
    "\"probe_accounts\".\"updated_at\" AS \"updated_at\", \"probe_accounts\".\"version\" AS \"version\"");

// The same ten columns as a joined select writes them under the alias owner. The result names
// carry the alias too, so that owner.id and probe_entries.id stay apart in one row. The word owner
// occurs here just as that prefix, and a case below relies on this when it swaps in another name
// by text replacement.
const QString kOwnerColumns = QStringLiteral(
    "\"owner\".\"id\" AS \"owner.id\", \"owner\".\"company_id\" AS \"owner.company_id\", \"owner\".\"name\" AS \"owner.name\", "
    "\"owner\".\"email\" AS \"owner.email\", \"owner\".\"opening_balance\" AS \"owner.opening_balance\", "
    "\"owner\".\"is_default\" AS \"owner.is_default\", \"owner\".\"opened_on\" AS \"owner.opened_on\", "
    "\"owner\".\"created_at\" AS \"owner.created_at\", \"owner\".\"updated_at\" AS \"owner.updated_at\", "
    "\"owner\".\"version\" AS \"owner.version\"");

// The builders reach the column note through remark(). The column delete bears an SQL keyword, so
// it can be read only because the identifiers are quoted.
const QString kEntryColumns = QStringLiteral(
    "\"probe_entries\".\"id\" AS \"probe_entries.id\", \"probe_entries\".\"account_id\" AS \"probe_entries.account_id\", "
    "\"probe_entries\".\"amount\" AS \"probe_entries.amount\", \"probe_entries\".\"type\" AS \"probe_entries.type\", "
    "\"probe_entries\".\"note\" AS \"probe_entries.note\", \"probe_entries\".\"delete\" AS \"probe_entries.delete\", "
    "\"probe_entries\".\"created_at\" AS \"probe_entries.created_at\"");

class StatementTextTest : public ProbeDatabaseTest {
protected:
    void SetUp() override
    {
        addAccount(QStringLiteral("a1"), QStringLiteral("Cash"));
        addAccount(QStringLiteral("a2"), QStringLiteral("Bank"));
        for (int i = 1; i <= 3; ++i) {
            // Gives e1, e2 and e3 the amounts 10, 20 and 30 and the types 1, 2 and 3, all on
            // account a1. Account a2 has no entries.
            auto e = ProbeEntriesCompanion::insert(QStringLiteral("e%1").arg(i), QStringLiteral("a1"), 10.0 * i, i);
            db.insert(db.probeEntries(), e);
        }
    }

    // The statements `work` runs, in order.
    std::vector<Seen> run(const std::function<void()>& work)
    {
        std::vector<Seen> seen;
        db.connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>& args) { seen.push_back({sql, args}); });
        work();
        // The observer holds a reference to the local vector, so it has to be taken off before
        // this method returns. A later statement would otherwise be pushed into a vector that no
        // longer exists.
        db.connection().setStatementObserver({});
        return seen;
    }
};

// One row of the table below: a label for the failure trace, the builder calls to run, and the
// single statement with its arguments that they have to cause.
struct TextCase {
    const char* name;
    std::function<void(TestTablesDatabase&)> work;
    QString sql;
    std::vector<db::SqlValue> args;
};

} // namespace

TEST_F(StatementTextTest, BuildersWriteTheSameTextsEachTimeAShapeComesBack)
{
    const auto accounts = [](TestTablesDatabase& d) { return d.probeAccounts(); };
    const std::vector<TextCase> cases = {
        {"select with conditions, order and a page",
         [&](TestTablesDatabase& d) {
             // The row limit is written into the text, but the offset is bound: limit(5, 1) ends
             // in LIMIT 5 OFFSET ? with 1 as the last argument. Another page therefore keeps the
             // text, while another page size changes it. The bool false is bound as the integer 0.
             const auto t = accounts(d);
             d.select(t)
                 .where(t.name().equals(QStringLiteral("Cash")) && t.isDefault().equals(false))
                 .orderBy({t.name().asc(), t.createdAt().desc()})
                 .limit(5, 1)
                 .get();
         },
         QStringLiteral("SELECT ") + kAccountColumns
             + QStringLiteral(" FROM \"probe_accounts\" WHERE (\"probe_accounts\".\"name\" = ?) AND (\"probe_accounts\".\"is_default\" = ?)"
                              " ORDER BY \"probe_accounts\".\"name\" ASC, \"probe_accounts\".\"created_at\" DESC LIMIT 5 OFFSET ?"),
         {QStringLiteral("Cash"), qint64(0), qint64(1)}},
        {"select with no clauses", [&](TestTablesDatabase& d) { d.select(accounts(d)).get(); },
         QStringLiteral("SELECT ") + kAccountColumns + QStringLiteral(" FROM \"probe_accounts\""), {}},
        {"select with each comparison",
         [&](TestTablesDatabase& d) {
             // Seven conditions joined by && nest to the left, which gives the six opening
             // brackets in front of NOT. An IN list gets one placeholder for each value, so its
             // length is part of the text. contains() escapes the wildcards in its input and then
             // adds its own on both sides: a_1% is bound as %a\_1\%%. A limit given without an
             // offset writes no OFFSET at all.
             const auto e = d.probeEntries();
             d.select(e)
                 .where(!(e.type().isBetween(1, 2) || e.remark().isNull()) && e.amount().isBiggerOrEqual(5.0) && e.amount().isSmallerThan(99.0)
                        && e.id().notEquals(QStringLiteral("x")) && e.type().isIn({1, 3}) && e.remark().isNotNull()
                        && e.accountId().contains(QStringLiteral("a_1%")))
                 .limit(3)
                 .get();
         },
         QStringLiteral("SELECT \"probe_entries\".\"id\" AS \"id\", \"probe_entries\".\"account_id\" AS \"account_id\", "
                        "\"probe_entries\".\"amount\" AS \"amount\", \"probe_entries\".\"type\" AS \"type\", \"probe_entries\".\"note\" AS \"note\", "
                        "\"probe_entries\".\"delete\" AS \"delete\", \"probe_entries\".\"created_at\" AS \"created_at\" FROM \"probe_entries\" WHERE "
                        "((((((NOT ((\"probe_entries\".\"type\" BETWEEN ? AND ?) OR (\"probe_entries\".\"note\" IS NULL))) AND "
                        "(\"probe_entries\".\"amount\" >= ?)) AND (\"probe_entries\".\"amount\" < ?)) AND (\"probe_entries\".\"id\" != ?)) AND "
                        "(\"probe_entries\".\"type\" IN (?, ?))) AND (\"probe_entries\".\"note\" IS NOT NULL)) AND "
                        "(\"probe_entries\".\"account_id\" LIKE ? ESCAPE '\\') LIMIT 3"),
         {qint64(1), qint64(2), 5.0, 99.0, QStringLiteral("x"), qint64(1), qint64(3), QStringLiteral("%a\\_1\\%%")}},
        {"joined select under an alias, with a column of its own",
         [&](TestTablesDatabase& d) {
             // With an alias, FROM names the table once and every other reference goes through
             // owner. The added COUNT(*) follows the columns of both tables. An offset of 0 that
             // is passed explicitly is still written and bound, unlike the limit without an offset
             // in the case above. startsWith() puts a wildcard at the end only, so C is bound as
             // C%.
             const auto owner = d.probeAccounts().createAlias(QStringLiteral("owner"));
             const auto e = d.probeEntries();
             d.selectJoined(owner)
                 .leftJoin(e, e.accountId().equalsColumn(owner.id()))
                 .addColumn(db::countAll(), QStringLiteral("n"))
                 .where(owner.name().startsWith(QStringLiteral("C")))
                 .groupBy({owner.id().expr(), owner.name().expr()})
                 .orderBy({owner.name().asc()})
                 .limit(10, 0)
                 .get();
         },
         QStringLiteral("SELECT ") + kOwnerColumns + QStringLiteral(", ") + kEntryColumns
             + QStringLiteral(", COUNT(*) AS \"n\" FROM \"probe_accounts\" AS \"owner\" LEFT OUTER JOIN \"probe_entries\" ON "
                              "\"probe_entries\".\"account_id\" = \"owner\".\"id\" WHERE \"owner\".\"name\" LIKE ? ESCAPE '\\' "
                              "GROUP BY \"owner\".\"id\", \"owner\".\"name\" ORDER BY \"owner\".\"name\" ASC LIMIT 10 OFFSET ?"),
         {QStringLiteral("C%"), qint64(0)}},
        {"joined select of the plain table",
         [&](TestTablesDatabase& d) {
             // The table the select starts from lists its columns first and the joined table
             // follows, so the entries lead here. Without an alias the prefix is the table's own
             // name, which is why the expected text is the owner list with owner replaced. The
             // replacement works on a copy, because replace() changes the string it is called on.
             const auto a = d.probeAccounts();
             const auto e = d.probeEntries();
             d.selectJoined(e).innerJoin(a, a.id().equalsColumn(e.accountId())).where(e.type().isBiggerThan(1)).get();
         },
         QStringLiteral("SELECT ") + kEntryColumns + QStringLiteral(", ") + QString(kOwnerColumns).replace(QStringLiteral("owner"), QStringLiteral("probe_accounts"))
             + QStringLiteral(" FROM \"probe_entries\" INNER JOIN \"probe_accounts\" ON \"probe_accounts\".\"id\" = \"probe_entries\".\"account_id\" "
                              "WHERE \"probe_entries\".\"type\" > ?"),
         {qint64(1)}},
        {"update of two columns",
         [&](TestTablesDatabase& d) {
             ProbeAccountsCompanion c;
             c.name = QStringLiteral("Till");
             // An optional without a value makes the column present and null: it appears in SET
             // and binds a null. Columns that are not assigned at all, such as version here, stay
             // out of the text.
             c.email = std::optional<QString>();
             d.update(d.probeAccounts(), c, d.probeAccounts().id().equals(QStringLiteral("a1")));
         },
         QStringLiteral("UPDATE \"probe_accounts\" SET \"name\" = ?, \"email\" = ? WHERE \"probe_accounts\".\"id\" = ?"),
         {QStringLiteral("Till"), db::SqlValue{}, QStringLiteral("a1")}},
        {"update of one column, no condition",
         [&](TestTablesDatabase& d) {
             ProbeAccountsCompanion c;
             c.version = 4;
             // An empty expression means no condition, so the text has no WHERE and all accounts
             // get version 4. The check on a1 after the loop depends on this.
             d.update(d.probeAccounts(), c, db::Expr{});
         },
         QStringLiteral("UPDATE \"probe_accounts\" SET \"version\" = ?"), {qint64(4)}},
        {"update under an alias",
         [&](TestTablesDatabase& d) {
             // The alias stands after the table name and qualifies the column in WHERE, while the
             // column in SET stays bare, since SQLite takes no qualified name there.
             const auto o = d.probeAccounts().createAlias(QStringLiteral("o"));
             ProbeAccountsCompanion c;
             c.name = QStringLiteral("Safe");
             d.update(o, c, o.id().equals(QStringLiteral("a2")));
         },
         QStringLiteral("UPDATE \"probe_accounts\" AS \"o\" SET \"name\" = ? WHERE \"o\".\"id\" = ?"), {QStringLiteral("Safe"), QStringLiteral("a2")}},
        {"delete with a condition",
         [&](TestTablesDatabase& d) { d.deleteWhere(d.probeEntries(), d.probeEntries().type().isSmallerOrEqual(0)); },
         QStringLiteral("DELETE FROM \"probe_entries\" WHERE \"probe_entries\".\"type\" <= ?"), {qint64(0)}},
    };
    // The whole table is walked twice, rather than each case twice in a row, so all the other
    // shapes have been built before one returns. The rows found do not matter: after the first
    // pass a1 is no longer called Cash, and the select by that name must still write the same
    // text.
    for (int pass = 0; pass < 2; ++pass) {
        for (const TextCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pass ? " (kept text)" : " (first text)"));
            const auto seen = run([&] { c.work(db); });
            // Each case has to cause exactly one statement. This must be an ASSERT, because the
            // lines after it read seen[0].
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].sql, c.sql);
            // SqlValue is a variant, so the kind of each value is compared along with the value:
            // the integer 1 does not equal the real 1.0.
            EXPECT_EQ(seen[0].args, c.args);
        }
    }
    // The statements ran on the file: the two updates and the kept texts changed what they say.
    const auto a1 = db.select(db.probeAccounts()).where(db.probeAccounts().id().equals(QStringLiteral("a1"))).getSingle();
    EXPECT_EQ(a1.name, QStringLiteral("Till"));
    EXPECT_EQ(a1.version, 4);
    // The update under the alias reached a2 and no other account, although its WHERE names the row
    // through o.
    EXPECT_EQ(db.select(db.probeAccounts()).where(db.probeAccounts().name().equals(QStringLiteral("Safe"))).get().size(), 1u);
}

TEST_F(StatementTextTest, UpdatesOfOtherColumnsOrTablesGetTextsOfTheirOwn)
{
    // Same columns on two tables, and two column sets on one table, in turn.
    const auto seen = run([&] {
        // From one round to the next only the values change, so the texts of round 0 have to come
        // back in round 1 with new arguments.
        for (int i = 0; i < 2; ++i) {
            ProbeAccountsCompanion a;
            a.createdAt = QDateTime::fromSecsSinceEpoch(1000 + i, Qt::UTC);
            db.update(db.probeAccounts(), a, db.probeAccounts().id().equals(QStringLiteral("a1")));
            // This sets a column of the same name as the update before it, but on another table. A
            // text looked up by its columns alone would write to the accounts here.
            ProbeEntriesCompanion e;
            e.createdAt = QDateTime::fromSecsSinceEpoch(2000 + i, Qt::UTC);
            db.update(db.probeEntries(), e, db.probeEntries().id().equals(QStringLiteral("e1")));
            // This is the table of the first update with one more column. A text looked up by the
            // table alone would leave the name out.
            ProbeAccountsCompanion b;
            b.name = QStringLiteral("n%1").arg(i);
            b.createdAt = QDateTime::fromSecsSinceEpoch(3000 + i, Qt::UTC);
            db.update(db.probeAccounts(), b, db.probeAccounts().id().equals(QStringLiteral("a2")));
        }
    });
    QStringList texts;
    for (const Seen& s : seen)
        texts << s.sql;
    const QString one = QStringLiteral("UPDATE \"probe_accounts\" SET \"created_at\" = ? WHERE \"probe_accounts\".\"id\" = ?");
    const QString other = QStringLiteral("UPDATE \"probe_entries\" SET \"created_at\" = ? WHERE \"probe_entries\".\"id\" = ?");
    const QString both = QStringLiteral("UPDATE \"probe_accounts\" SET \"name\" = ?, \"created_at\" = ? WHERE \"probe_accounts\".\"id\" = ?");
    EXPECT_EQ(texts, (QStringList{one, other, both, one, other, both}));
    // n1 is the value of the second round, so the returning text was bound to the new arguments
    // and not to those of round 0, which would read n0.
    EXPECT_EQ(db.select(db.probeAccounts()).where(db.probeAccounts().id().equals(QStringLiteral("a2"))).getSingle().name, QStringLiteral("n1"));
}

// insertTarget has to find the table from the text alone. Letter case and ordinary white space
// between the words do not matter, but the words must be separate, so INSERTINTO gives nothing.
TEST(InsertTargetTest, TheWrittenTableIsReadTheSameFromANewOrAKeptText)
{
    // An empty name stands for no target found. An unquoted main with a dot is passed over in
    // either letter case, so MAIN."items" gives items; a quoted "main", or main. with no name
    // after it, is itself the result. OR needs a word before INTO, so OR INTO and OR 1 INTO give
    // nothing. The verb has to come first: a no-break space or a WITH clause in front gives an
    // empty name. REINDEX shows that sharing its first letters with REPLACE is not enough.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("INSERT INTO \"sale_items\" (\"id\") VALUES (?)"), QStringLiteral("sale_items")},
        {QStringLiteral("  insert or replace into main.items (id) VALUES (?)"), QStringLiteral("items")},
        {QStringLiteral("REPLACE INTO stock_transaction (id) VALUES (?)"), QStringLiteral("stock_transaction")},
        {QStringLiteral("INSERT OR FAIL INTO \"batches\" (\"id\") VALUES (?), (?)"), QStringLiteral("batches")},
        {QStringLiteral("\nINSERT\tINTO parties DEFAULT VALUES"), QStringLiteral("parties")},
        {QStringLiteral("INSERTINTO parties DEFAULT VALUES"), QString()},
        {QStringLiteral("INSERT  OR  IGNORE\nINTO t2 SELECT 1"), QStringLiteral("t2")},
        {QStringLiteral("INSERT OR INTO parties DEFAULT VALUES"), QString()},
        {QStringLiteral("INSERT OR 1 INTO parties DEFAULT VALUES"), QString()},
        {QStringLiteral("insert into \"main\".items DEFAULT VALUES"), QStringLiteral("main")},
        {QStringLiteral("INSERT INTO MAIN.\"items\" DEFAULT VALUES"), QStringLiteral("items")},
        {QStringLiteral("INSERT INTO main.(id) VALUES (?)"), QStringLiteral("main")},
        {QStringLiteral("INSERT INTO \"\" DEFAULT VALUES"), QString()},
        {QStringLiteral("INSERT INTO"), QString()},
        {QString(QChar(0x00a0)) + QStringLiteral("INSERT INTO parties DEFAULT VALUES"), QString()},
        {QStringLiteral("WITH x AS (SELECT 1) INSERT INTO parties SELECT * FROM x"), QString()},
        {QStringLiteral("UPDATE items SET name = ?"), QString()},
        {QStringLiteral("REINDEX items"), QString()},
        {QStringLiteral("SELECT 1"), QString()},
        {QString(), QString()},
    };
    // QString treats a null string as equal to an empty one, so the empty expectations accept
    // either from insertTarget.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [sql, table] : cases)
            EXPECT_EQ(db::insert_follow_ups::insertTarget(sql), table) << qPrintable(sql) << " pass " << pass;
}

// The texts bound to a statement reach the file as their UTF-8, byte for byte, whatever they hold:
// plain ASCII (bound from one shared buffer), other scripts, an empty text (a text, not a null),
// an embedded NUL, a lone surrogate (as QString::toUtf8 writes it), and several of each kind in
// one statement, so that each bound text keeps its own bytes; once with texts short enough for
// the buffer on the stack, once with long ones beside them that are not.
TEST_F(StatementTextTest, BoundTextsReachTheFileByteForByte)
{
    // The first half of a surrogate pair with an ordinary letter where the second half belongs.
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x");
    // The text with the NUL needs its explicit length of 3; without it the literal would end at
    // the NUL and the case would shrink to a single letter.
    std::vector<QString> texts = {
        QStringLiteral("item-000123"),
        QString::fromUtf8("राम ट्रेडर्स"),
        QString(),
        QStringLiteral(""),
        QStringLiteral("2026-04-01T10:00:00"),
        QString::fromUtf8("abc ગુજરાતી"),
        QString::fromUtf8("a\0b", 3),
        lone,
        QStringLiteral("x"),
    };
    // Binds all the texts in one statement and lets SQLite report what arrived: hex() shows the
    // bytes and typeof() the storage class.
    const auto check = [this](const std::vector<QString>& texts) {
        QStringList columns;
        std::vector<db::SqlValue> args;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // arg() replaces all four markers at once, so i = 0 gives hex(?1) AS h1, typeof(?1) AS
            // t1. The numbered parameter lets one bound text be used twice, and SQLite counts
            // parameters from 1, hence i + 1.
            columns << QStringLiteral("hex(?%1) AS h%1, typeof(?%1) AS t%1").arg(i + 1);
            args.emplace_back(texts[i]);
        }
        const QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
        for (int pass = 0; pass < 2; ++pass) {
            const auto rows = db.customSelect(sql, args);
            // A SELECT without FROM yields one row. When this ASSERT fails it leaves only the
            // lambda, and the test itself goes on.
            ASSERT_EQ(rows.size(), 1u);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const QString n = QString::number(i + 1);
                // SQLite's hex() writes capital digits, so Qt's small ones are raised to match.
                // The text with the NUL has to read 610062; a binding that stopped at the NUL
                // would give 61.
                EXPECT_EQ(rows[0].readText(QStringLiteral("h") + n), QString::fromLatin1(texts[i].toUtf8().toHex().toUpper()))
                    << "text " << i << " of " << texts.size() << " pass " << pass;
                // hex() gives an empty string for a null as well as for an empty text, so only the
                // storage class tells the two apart.
                EXPECT_EQ(rows[0].readText(QStringLiteral("t") + n), QStringLiteral("text")) << "text " << i;
            }
        }
    };
    check(texts);
    // The long texts use different letters and the last one has its own ending, so bytes taken
    // from a neighbour's place would show up in the hex. The nine short texts remain in the list,
    // which makes twelve in the second call.
    texts.push_back(QString(700, QLatin1Char('q')));
    texts.push_back(QString::fromUtf8("मराठी ") + QString(400, QLatin1Char('m')));
    texts.push_back(QString(700, QLatin1Char('r')) + QStringLiteral("-end"));
    check(texts);
}
