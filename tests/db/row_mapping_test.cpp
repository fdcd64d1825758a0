/*
 * Checks how rows travel between the table classes and SQLite: values go in through companions or
 * raw SQL, and come back through the mappers as typed rows. The tests cover column prefixes in
 * joins, conversion of stored values, dates, text and JSON forms, conditions, watches on joins and
 * numbers stored as text. Most use the fixture's encrypted database, while the mapper test builds
 * its rows by hand to reach values a normal insert would not give.
 */
#include "db/probe_database.h"

#include <QSet>

TEST_F(ProbeDatabaseTest, JoinedSelectReadsEachTableUnderItsAliasPrefix)
{
    addAccount(QStringLiteral("a1"), QStringLiteral("Cash"));
    addAccount(QStringLiteral("a2"), QStringLiteral("Bank"));
    auto e = ProbeEntriesCompanion::insert(QStringLiteral("e1"), QStringLiteral("a1"), 12.5, 1);
    e.remark = QStringLiteral("tea");
    db.insert(db.probeEntries(), e);

    // createAlias gives a separate table object: the alias names it in the query, the actual name
    // still says which table is read, and the database's own object keeps its name.
    const ProbeAccountsTable owner = db.probeAccounts().createAlias(QStringLiteral("entry_owner"));
    EXPECT_EQ(owner.aliasedName(), QStringLiteral("entry_owner"));
    EXPECT_EQ(owner.actualTableName(), QStringLiteral("probe_accounts"));
    EXPECT_EQ(db.probeAccounts().aliasedName(), QStringLiteral("probe_accounts"));

    // Sorted by name, Bank (a2) comes before Cash (a1). Only a1 has an entry, so row 0 is the
    // unmatched side of the outer join and row 1 the matched one.
    const auto rows = db.selectJoined(owner)
                          .leftJoin(db.probeEntries(), db.probeEntries().accountId().equalsColumn(owner.id()))
                          .orderBy({owner.name().asc()})
                          .get();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].read(owner).name, QStringLiteral("Bank"));
    EXPECT_FALSE(rows[0].readOrNull(db.probeEntries()).has_value()) << "an unmatched outer join gives no row";
    EXPECT_EQ(rows[1].read(owner).id, QStringLiteral("a1"));
    const auto entry = rows[1].readOrNull(db.probeEntries());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->remark, std::optional<QString>(QStringLiteral("tea")));
    EXPECT_EQ(entry->amount, 12.5);
}

TEST_F(ProbeDatabaseTest, MapperReadsOnlyPrefixedKeysAndRefusesNullInNotNullColumns)
{
    // Maps each key to its position in the value list, so the values below must stand in the order
    // of `keys`. Both hand-made rows share this map.
    auto names = std::make_shared<QHash<QString, int>>();
    const QStringList keys = {QStringLiteral("id"), QStringLiteral("o.id"), QStringLiteral("o.account_id"), QStringLiteral("o.amount"),
                              QStringLiteral("o.type"), QStringLiteral("o.delete"), QStringLiteral("o.created_at")};
    for (int i = 0; i < keys.size(); ++i)
        names->insert(keys[i], i);
    // The bare "id" holds a different text from "o.id", which shows a mapper that ignores the
    // prefix. The amount is an integer, the type a text and the boolean 2, each unlike its
    // column's usual form. The date is in seconds, so -1 becomes -1000 ms.
    const db::ResultRow row(names, {QStringLiteral("bare"), QStringLiteral("pref"), QStringLiteral("a1"), qint64(3), QStringLiteral("2"),
                                    qint64(2), qint64(-1)});
    const ProbeEntry e = db.probeEntries().map(row, QStringLiteral("o"));
    EXPECT_EQ(e.id, QStringLiteral("pref"));
    EXPECT_EQ(e.amount, 3.0) << "a stored integer widens to real";
    EXPECT_EQ(e.type, 2) << "a stored text parses as integer";
    EXPECT_TRUE(e.delete_) << "any non-zero boolean reads true";
    EXPECT_FALSE(e.remark.has_value()) << "a missing nullable key reads absent";
    EXPECT_EQ(e.createdAt.toMSecsSinceEpoch(), -1000);
    EXPECT_EQ(e.createdAt.timeSpec(), Qt::LocalTime);

    // Without a prefix only "id" is found; account_id, amount and the other required columns have
    // no bare key.
    EXPECT_THROW(db.probeEntries().map(row), db::RowMappingException) << "without the prefix the NOT NULL columns are missing";
    // Only the date is out of range here; the other values are ones the mapper accepts, so the
    // exception comes from the date. The test pins that this second count is refused, not where
    // the limit lies.
    const db::ResultRow outOfRange(names, {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("a"), 1.0, qint64(1), qint64(0),
                                           qint64(8640000000001LL)});
    EXPECT_THROW(db.probeEntries().map(outOfRange, QStringLiteral("o")), db::RowMappingException);
}

TEST_F(ProbeDatabaseTest, DateTimesKeepWholeSecondsAndRowsCompareByValue)
{
    // The 750 ms are lost on storing, so 10:20:30.750 reads back as 10:20:30.
    const QDateTime local(QDate(2024, 3, 5), QTime(10, 20, 30, 750), Qt::LocalTime);
    auto c = ProbeAccountsCompanion::insert(QStringLiteral("c1"), QStringLiteral("Cash"));
    c.id = QStringLiteral("a1");
    c.openedOn = local;
    // -1500 ms is -1.5 s; cutting toward zero stores -1, where rounding down would store -2 and
    // read back as -2000 ms. The UTC kind is not kept either: the value comes back as local time.
    c.createdAt = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);
    db.insert(db.probeAccounts(), c);
    const ProbeAccount a = db.select(db.probeAccounts()).getSingle();
    EXPECT_EQ(*a.openedOn, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::LocalTime));
    EXPECT_EQ(a.createdAt.toMSecsSinceEpoch(), -1000) << "divided toward zero";

    const ProbeAccount again = db.select(db.probeAccounts()).getSingle();
    EXPECT_EQ(a, again);
    EXPECT_EQ(a.hash(), again.hash());
    ProbeAccount differs = again;
    differs.isDefault = true;
    EXPECT_NE(a, differs);
    ProbeAccount utc = again;
    utc.createdAt = again.createdAt.toUTC();
    EXPECT_NE(a, utc) << "same instant, other kind of zone";
    // The set drops the second row only if equality and hash agree, so a field compared in one
    // must not contradict the other.
    EXPECT_EQ(QSet<ProbeAccount>({a, again}).size(), 1);
}

TEST_F(ProbeDatabaseTest, TextFormsAndJsonFollowColumnOrder)
{
    auto c = ProbeEntriesCompanion::insert(QStringLiteral("e1"), QStringLiteral("a1"), 9.0, 2);
    EXPECT_EQ(c.toString(), QStringLiteral("ProbeEntriesCompanion(id: Value(e1), accountId: Value(a1), amount: Value(9.0), type: Value(2), "
                                           "remark: Value.absent(), delete: Value.absent(), createdAt: Value.absent(), rowid: Value.absent())"));
    // The account must exist before the entry, because the foreign key refuses an entry without
    // its owner.
    addAccount(QStringLiteral("a1"), QStringLiteral("Cash"));
    // Set only after the text check above, which expects createdAt to be absent. The JSON below
    // gives the same instant in milliseconds: 1700000000 s becomes 1700000000000.
    c.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    db.insert(db.probeEntries(), c);
    const ProbeEntry e = db.select(db.probeEntries()).getSingle();
    // The check stops before the date's text, since that value is a local time; the JSON number
    // does not depend on the zone.
    EXPECT_TRUE(e.toString().startsWith(QStringLiteral("ProbeEntry(id: e1, accountId: a1, amount: 9.0, type: 2, remark: null, delete: false, createdAt: ")));
    EXPECT_EQ(e.toJson().dump(), std::string(R"({"id":"e1","accountId":"a1","amount":9.0,"type":2,"remark":null,"delete":false,"createdAt":1700000000000})"));
}

TEST_F(ProbeDatabaseTest, BooleanCheckAndLikeEscapingHold)
{
    addAccount(QStringLiteral("a1"), QStringLiteral("100% cash_box"));
    addAccount(QStringLiteral("a2"), QStringLiteral("1000 cashXbox"));
    EXPECT_THROW(db.customStatement(QStringLiteral("UPDATE probe_accounts SET is_default = 2")), db::DatabaseException);
    // Unescaped, % and _ would be wildcards and "1000 cashXbox" would match too: a 0, any text, "
    // cash", then X for the underscore. Escaped, only the account with the literal "0% cash_" is
    // left.
    const auto found = db.select(db.probeAccounts()).where(db.probeAccounts().name().contains(QStringLiteral("0% cash_"))).get();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().id, QStringLiteral("a1"));
    // Text that looks like SQL stays a value.
    EXPECT_TRUE(db.select(db.probeAccounts()).where(db.probeAccounts().id().equals(QStringLiteral("a1' OR '1'='1"))).get().empty());
    // Two rows match; a limit of one after skipping one leaves exactly one.
    EXPECT_EQ(db.select(db.probeAccounts()).where(db.probeAccounts().id().isIn({QStringLiteral("a1"), QStringLiteral("a2")})).limit(1, 1).get().size(), 1u);
    EXPECT_THROW(db.insert(db.probeEntries(), ProbeEntriesCompanion::insert(QStringLiteral("e"), QStringLiteral("nobody"), 1.0, 1)),
                 db::DatabaseException)
        << "foreign keys are on";
}

TEST_F(ProbeDatabaseTest, JoinedWatchKeepsWorkingAfterTheAliasObjectIsGone)
{
    std::vector<QString> owners;
    // Declared outside the block, so the watch lives on after the alias it was built with is
    // destroyed.
    db::WatchSubscription sub;
    {
        const ProbeAccountsTable owner = db.probeAccounts().createAlias(QStringLiteral("owner"));
        sub = db.selectJoined(db.probeEntries())
                  .innerJoin(owner, owner.id().equalsColumn(db.probeEntries().accountId()))
                  .watch([this](const std::vector<db::JoinedRow>&) {});
    }
    auto sub2 = db.selectJoined(db.probeEntries())
                    .innerJoin(db.probeAccounts().createAlias(QStringLiteral("owner")),
                               db.probeAccounts().createAlias(QStringLiteral("owner")).id().equalsColumn(db.probeEntries().accountId()))
                    .watch([&](const std::vector<db::JoinedRow>& rows) {
                        // This alias object is not the one the query was built with; the row is
                        // read by the alias name, so an equal name is enough.
                        const ProbeAccountsTable owner = db.probeAccounts().createAlias(QStringLiteral("owner"));
                        for (const auto& r : rows)
                            owners.push_back(r.read(owner).name);
                    });
    // With an account but no entry the inner join is empty, so nothing is collected yet. The
    // entry's insert then re-runs the watch with one row, which gives the single "Cash".
    addAccount(QStringLiteral("a1"), QStringLiteral("Cash"));
    db.insert(db.probeEntries(), ProbeEntriesCompanion::insert(QStringLiteral("e1"), QStringLiteral("a1"), 1.0, 1));
    EXPECT_EQ(owners, std::vector<QString>{QStringLiteral("Cash")});
}

TEST_F(ProbeDatabaseTest, NumberTextInANumberColumnReadsAsTheProgramReadsNumbers)
{
    // A stored text is read by the one strict number reader: a program's exponent form counts,
    // words for infinity and "not a number", grouping commas and trailing text read as 0.
    struct Case {
        const char* text;
        double real;
        qint64 integer;
    };
    // The integer is the real number cut toward zero: -3.75 gives -3 and 2.5e-7 gives 0. Spaces
    // around a number are allowed, but "12abc" is 0 as a whole, not 12 as SQLite's own cast would
    // give.
    const Case cases[] = {
        {"12.5", 12.5, 12},   {" 7 ", 7.0, 7},       {"-3.75", -3.75, -3},    {"1e3", 1000.0, 1000}, {"2.5e-7", 2.5e-7, 0},
        {"inf", 0.0, 0},      {"-infinity", 0.0, 0}, {"nan", 0.0, 0},         {"12abc", 0.0, 0},     {"1,000", 0.0, 0},
        {"", 0.0, 0},
    };
    for (const Case& c : cases) {
        // The cast keeps the value a text inside SQLite, so the conversion to a number happens in
        // readReal and readInt, the code being tested.
        const auto rows = db.customSelect(QStringLiteral("SELECT CAST(? AS TEXT) AS v"), {db::toSql(QString::fromLatin1(c.text))});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().readReal(QStringLiteral("v")), c.real) << c.text;
        EXPECT_EQ(rows.front().readInt(QStringLiteral("v")), c.integer) << c.text;
    }
}
