/*
 * Runs list-taking reads and writes of batches, items and stock on a small seeded database and
 * compares each outcome as text. SetUp stores live, deleted and stale rows, and one test walks a
 * table of cases over them. A case calls one function with an awkward id list and returns a
 * string, which for the writes also holds the table as it stands afterwards. The runner calls it
 * inside a transaction and throws once the string is taken, so the cases share the seed but not
 * each other's writes.
 */
#include "master_repos_fixture.h"

#include "repositories/batch_repository.h"
#include "repositories/item_repository.h"
#include "repositories/item_repository_pos_extension.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouse_stock_refresh.h"
#include "db/warehouse_stock_sums.h"

#include <functional>

// The reads and writes that take a list of ids (a document's batches, items and stock rows), on
// the lists that tell one way of reading them from another: an id given twice, ids of no row or
// of a deleted one, and the order the rows come back in.
namespace {

// The synced mark starts set, so a case can tell a write that clears it (adjustQuantities) from
// one that keeps it (increaseBatchQuantities).
BatchModel batch(const QString& id, double quantity)
{
    BatchModel b{.id = id, .companyId = QStringLiteral("c1"), .itemId = QStringLiteral("soap"), .batchNumber = id, .quantity = quantity,
                 .isSynced = true};
    return b;
}

// A pick for the reduce and increase calls: only the id and the amount to move are filled in, so
// quantity here is a change, not a stock level.
BatchModel take(const QString& id, double quantity)
{
    BatchModel b;
    b.id = id;
    b.quantity = quantity;
    return b;
}

// "id:quantity" of each, in their order; a quantity in full (17 digits), so that a value that
// did not come back bit for bit shows.
QString listed(const std::vector<BatchModel>& batches)
{
    // With 17 digits 0.1 + 0.2 prints as 0.30000000000000004 and 0.3 as 0.29999999999999999, while
    // 2.0 stays a plain 2.
    QStringList out;
    for (const BatchModel& b : batches)
        out << b.id + QLatin1Char(':') + QString::number(b.quantity, 'g', 17);
    return out.join(QLatin1Char(' '));
}

// The quantity carries no sign: type gives the direction, so m2, an "out" of 0.3, lowers soap's
// stock.
StockTransactionModel movement(const QString& id, const QString& item, const QString& type, double quantity)
{
    const QDateTime date(QDate(2026, 3, 2), QTime(9, 0));
    StockTransactionModel m{.id = id, .warehouseId = QStringLiteral("w1"), .itemId = item, .quantity = quantity, .type = type,
                            .pricePerUnit = 5, .transactionType = QStringLiteral("purchase"), .transactionDate = date, .createdAt = date,
                            .updatedAt = date};
    return m;
}

class ReadsByIdListsTest : public MasterReposTest {
protected:
    void SetUp() override
    {
        MasterReposTest::SetUp();
        // Ids whose order differs between UTF-16 and UTF-8: the fullwidth letter (U+FF21) comes
        // after the emoji's surrogates in UTF-16 and before its bytes in UTF-8.
        for (const QString& id : {QStringLiteral("soap"), QStringLiteral("rice"), QStringLiteral("pen"), QStringLiteral("gone"),
                                  QStringLiteral("item-\uFF21"), QStringLiteral("item-\U0001F600")})
            repo<ItemRepository>()->insertItem(itemRecord(id, id));
        sql(QStringLiteral("UPDATE items SET deleted_at = 1 WHERE id = 'gone'"));
        auto batches = repo<BatchRepository>();
        batches->insert(batch(QStringLiteral("b1"), 2.0));
        batches->insert(batch(QStringLiteral("b2"), 0.1 + 0.2));
        batches->insert(batch(QStringLiteral("b3"), 7.0));
        // Deleting keeps the row, its quantity 7 and its synced mark, so b3 shows as b3:7:real:1
        // wherever storedBatches() is compared.
        batches->softDelete(QStringLiteral("b3"), at(2026, 3, 1));
        auto moves = repo<StockTransactionRepository>();
        // Soap's movements sum to about 9.8 while its stock row below says 1, so a result shows
        // which of the two was read.
        moves->insertTransaction(movement(QStringLiteral("m1"), QStringLiteral("soap"), QStringLiteral("in"), 10.1));
        moves->insertTransaction(movement(QStringLiteral("m2"), QStringLiteral("soap"), QStringLiteral("out"), 0.3));
        moves->insertTransaction(movement(QStringLiteral("m3"), QStringLiteral("rice"), QStringLiteral("in"), 4));
        moves->insertTransaction(movement(QStringLiteral("m4"), QStringLiteral("pen"), QStringLiteral("in"), 6));
        // Stock rows: soap's is stale, rice has an old deleted row beside its live one, pen only
        // a deleted one, and an item of no row at all is asked for too.
        stockRow(QStringLiteral("wi-soap"), QStringLiteral("soap"), 1, 100, false);
        // Inserted before the live rice row, so storedStock(), which orders an item's rows by
        // rowid, prints the deleted 9 ahead of the live 4.
        stockRow(QStringLiteral("wi-rice-old"), QStringLiteral("rice"), 9, 50, true);
        stockRow(QStringLiteral("wi-rice"), QStringLiteral("rice"), 4, 200, false);
        stockRow(QStringLiteral("wi-pen"), QStringLiteral("pen"), 2, 100, true);
    }

    void sql(const QString& text) { db->customStatement(text); }

    // One time serves as created_at, updated_at and, for a deleted row, deleted_at; a live row
    // gets NULL there.
    void stockRow(const QString& id, const QString& item, double quantity, qint64 at, bool deleted)
    {
        db->customStatement(QStringLiteral("INSERT INTO warehouses_items (id, warehouse_id, item_id, available_quantity, is_synced, created_at, "
                                           "updated_at, deleted_at) VALUES (?, 'w1', ?, ?, 1, ?, ?, ?)"),
                            {id, item, quantity, at, at, deleted ? db::SqlValue(at) : db::SqlValue()});
    }

    // Each stored batch's id, quantity in full, its type as stored and whether it is synced.
    QString storedBatches()
    {
        // Deleted rows are listed too, and typeof() tells a REAL 7 from an INTEGER 7, which would
        // print alike.
        QStringList out;
        for (const auto& r : db->customSelect(QStringLiteral("SELECT id, quantity, typeof(quantity) AS kind, is_synced FROM batches ORDER BY id")))
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(r.readText(QStringLiteral("id")), QString::number(r.readReal(QStringLiteral("quantity")), 'g', 17),
                            r.readText(QStringLiteral("kind")), QString::number(r.readInt(QStringLiteral("is_synced"))));
        return out.join(QLatin1Char(' '));
    }

    QString storedStock()
    {
        QStringList out;
        for (const auto& r : db->customSelect(QStringLiteral("SELECT item_id, available_quantity, deleted_at IS NOT NULL AS deleted "
                                                             "FROM warehouses_items ORDER BY item_id, rowid")))
            out << QStringLiteral("%1:%2%3")
                       .arg(r.readText(QStringLiteral("item_id")), QString::number(r.readReal(QStringLiteral("available_quantity")), 'g', 17),
                            r.readInt(QStringLiteral("deleted")) ? QStringLiteral(":deleted") : QString());
        return out.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(ReadsByIdListsTest, RepeatedMissingAndDeletedIdsAndTheOrderOfTheRows)
{
    auto batches = repo<BatchRepository>();
    const QString sum = QString::number(0.1 + 0.2, 'g', 17);
    // Soap's stock as the plain sum over its movements gives it.
    const QString soap = QString::number(warehouse_stock_sums::summedStock(*db, QStringLiteral("w1"), {QStringLiteral("soap")}).at(QStringLiteral("soap")), 'g', 17);
    struct Case {
        const char* name;
        std::function<QString()> run;
        QString expected;
    };
    // One arg() call fills each place where its marker stands, so a %1 used twice in an expected
    // text gets the same number both times.
    const std::vector<Case> cases{
        {"batches: each once in the order of its first id; unknown and deleted ones left out",
         [&] { return listed(batches->getByIds({QStringLiteral("b2"), QStringLiteral("nope"), QStringLiteral("b1"), QStringLiteral("b2"),
                                                QStringLiteral("b3")})); },
         QStringLiteral("b2:%1 b1:2").arg(sum)},
        {"batch reduction: a batch picked twice gives up both; the batches after in the order of their first pick",
         [&] {
             // The picks come off b2 one after the other: 0.30000000000000004 - 0.1 - 0.2 leaves
             // about 2.8e-17, where taking off their sum at once would leave exactly 0. The
             // expected value is computed in that same order.
             std::vector<BatchModel> after;
             const bool done = batches->reduceBatchQuantities({take(QStringLiteral("b2"), 0.1), take(QStringLiteral("b1"), 0.5),
                                                                take(QStringLiteral("b2"), 0.2)},
                                                               &after);
             return QStringLiteral("%1 | %2 | %3").arg(done ? QStringLiteral("done") : QStringLiteral("refused"), listed(after), storedBatches());
         },
         QStringLiteral("done | b2:%1 b1:1.5 | b1:1.5:real:1 b2:%1:real:1 b3:7:real:1").arg(QString::number(0.1 + 0.2 - 0.1 - 0.2, 'g', 17))},
        {"batch reduction: a deleted, an unknown or a short batch refuses every pick",
         [&] {
             QStringList out;
             // Each list opens with a good pick of 1 from b1, so a reduction that wrote as it went
             // would leave b1 below 2. In the last list b2 holds about 0.3 and 0.5 is asked.
             for (const auto& picks : {std::vector<BatchModel>{take(QStringLiteral("b1"), 1), take(QStringLiteral("b3"), 1)},
                                       std::vector<BatchModel>{take(QStringLiteral("b1"), 1), take(QStringLiteral("nope"), 1)},
                                       std::vector<BatchModel>{take(QStringLiteral("b1"), 1), take(QStringLiteral("b2"), 0.5)}})
                 out << (batches->reduceBatchQuantities(picks) ? QStringLiteral("done") : QStringLiteral("refused"));
             const QString stored = storedBatches();
             return out.join(QLatin1Char(' ')) + QStringLiteral(" | ") + stored;
         },
         QStringLiteral("refused refused refused | b1:2:real:1 b2:%1:real:1 b3:7:real:1").arg(sum)},
        {"batch moves: a batch named twice takes both amounts in order; unknown and deleted ones passed over",
         [&] {
             // b1 ends at 2 + 1.1 - 0.2, about 2.9, and is returned once, at its first place. The
             // two batches moved lose their synced mark; b3, passed over, keeps its own.
             const auto moved = batches->adjustQuantities({{QStringLiteral("b1"), 1.1}, {QStringLiteral("nope"), 5}, {QStringLiteral("b3"), 1},
                                                           {QStringLiteral("b2"), -0.3}, {QStringLiteral("b1"), -0.2}});
             return listed(moved) + QStringLiteral(" | ") + storedBatches();
         },
         QStringLiteral("b1:%1 b2:%2 | b1:%1:real:0 b2:%2:real:0 b3:7:real:1")
             .arg(QString::number(2.0 + 1.1 - 0.2, 'g', 17), QString::number(0.1 + 0.2 - 0.3, 'g', 17))},
        {"batch returns keep the batches' synced mark",
         [&] {
             // Quarters add exactly in binary, so 2 + 0.25 + 0.25 prints as 2.5; counting the
             // repeated batch once would give 2.25.
             const auto moved = batches->increaseBatchQuantities({take(QStringLiteral("b1"), 0.25), take(QStringLiteral("b1"), 0.25)});
             return listed(moved) + QStringLiteral(" | ") + storedBatches();
         },
         QStringLiteral("b1:2.5 | b1:2.5:real:1 b2:%1:real:1 b3:7:real:1").arg(sum)},
        {"items: each once in the order of the ids' UTF-8 bytes, deleted ones too, unknown ones left out",
         [&] {
             QStringList out;
             // Soap is asked first and comes back last, so the list's order does not count. The
             // two item- ids part at byte EF against F0, which puts the letter first; by UTF-16
             // units D83D would come before FF21.
             for (const ItemModel& item : repo<ItemRepository>()->getItemsByIds(
                      {QStringLiteral("soap"), QStringLiteral("item-\U0001F600"), QStringLiteral("nope"), QStringLiteral("gone"),
                       QStringLiteral("item-\uFF21"), QStringLiteral("soap")}))
                 out << item.id;
             return out.join(QLatin1Char(' '));
         },
         QStringLiteral("gone item-\uFF21 item-\U0001F600 soap")},
        {"stock sums: an item asked twice counts once; one of no movement is 0",
         [&] {
             // Three ids give two entries, and at() finds nope, so an item without movements has
             // an entry of its own rather than a missing key.
             const auto twice = warehouse_stock_sums::stock(*db, QStringLiteral("w1"),
                                                            {QStringLiteral("soap"), QStringLiteral("soap"), QStringLiteral("nope")});
             return QStringLiteral("%1 %2 %3")
                 .arg(QString::number(twice.size()), QString::number(twice.at(QStringLiteral("soap")), 'g', 17),
                      QString::number(twice.at(QStringLiteral("nope"))));
         },
         QStringLiteral("2 %1 0").arg(soap)},
        {"stock rows: an item asked twice refreshed once; a deleted row kept deleted; a missing one made",
         [&] {
             // Pen comes back as none, yet its deleted row goes from 2 to 6. Rice's old deleted
             // row keeps its 9 beside the live 4. The fullwidth item gets a new row of 0, and the
             // emoji item, not asked for, gets no row.
             const auto rows = refreshWarehouseStock(*db,
                                                     {QStringLiteral("soap"), QStringLiteral("rice"), QStringLiteral("pen"), QStringLiteral("soap"),
                                                      QStringLiteral("item-\uFF21")},
                                                     QStringLiteral("w1"));
             QStringList out;
             for (const auto& [item, row] : rows)
                 out << item + QLatin1Char('=') + (row ? QString::number(row->availableQuantity, 'g', 17) : QStringLiteral("none"));
             return out.join(QLatin1Char(' ')) + QStringLiteral(" | ") + storedStock();
         },
         QStringLiteral("item-\uFF21=0 pen=none rice=4 soap=%1 | item-\uFF21:0 pen:6:deleted rice:9:deleted rice:4 soap:%1").arg(soap)},
        {"counter quantities: an item asked twice once, the newest of its rows, none for an item of no row",
         [&] {
             // Reads the stock rows as they stand, without summing movements: soap=1 is the stale
             // figure. The refresh case before this one rewrote that row, so the result also
             // depends on the roll-back.
             QStringList out;
             for (const auto& [item, quantity] : ItemRepositoryPosExtension(*db).availableQuantities(
                      QStringLiteral("w1"), {QStringLiteral("rice"), QStringLiteral("soap"), QStringLiteral("rice"), QStringLiteral("nope")}))
                 out << item + QLatin1Char('=') + QString::number(quantity, 'g', 17);
             return out.join(QLatin1Char(' '));
         },
         QStringLiteral("rice=4 soap=1")},
    };
    // Each case on the same rows: its writes are rolled back after it.
    struct RolledBack {};
    for (const Case& c : cases) {
        QString got;
        // Only the local RolledBack type satisfies the check, so an exception from the case itself
        // is reported as a failure. The text survives the throw because got is declared outside
        // the transaction.
        EXPECT_THROW(db->transaction([&] {
            got = c.run();
            throw RolledBack{};
        }),
                     RolledBack);
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // The batches are back at the seed after the last case, which shows that the roll-backs took
    // effect.
    EXPECT_EQ(storedBatches(), QStringLiteral("b1:2:real:1 b2:%1:real:1 b3:7:real:1").arg(sum));
}
