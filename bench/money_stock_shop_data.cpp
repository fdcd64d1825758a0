#include "money_stock_shop_data.h"

#include "bench_paths.h"

#include "db/tables/account_transactions_table.h"
#include "db/tables/accounts_table.h"
#include "db/tables/cheques_table.h"
#include "db/tables/stock_internal_transfer_item_table.h"
#include "db/tables/stock_internal_transfer_table.h"
#include "db/tables/stock_transaction_table.h"

#include <QUuid>

#include <cstdio>
#include <random>

namespace money_stock_shop {

MoneyStockSize MoneyStockSize::of(const ShopSize& shop)
{
    MoneyStockSize s;
    s.cashEntries = shop.bills / 25;
    s.transfers = shop.bills / 200;
    return s;
}

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

struct Writer {
    AppDatabase& db;
    const ShopSize& size;
    const MoneyStockSize& counts;
    QDateTime start;
    std::mt19937 random{20270101};

    QDateTime dayOf(int n, int count) const { return start.addSecs(365LL * 86400 * n / std::max(1, count)); }

    // Every n-th payment in or out paid in cash was paid by cheque: deposited into the bank
    // account (its entry there stays, as the deposit's), or, in the year's last month, still
    // pending (no entry yet). Returns how many cheques were written.
    int cheques()
    {
        const QDateTime pendingFrom = start.addDays(365 - 30);
        const auto lines = db.customSelect(
            QStringLiteral("SELECT tp.id AS line, tp.transaction_id AS txn, tp.amount AS amount, tp.payment_date AS day, "
                           "tp.account_id AS account FROM transaction_payments tp JOIN transactions t ON t.id = tp.transaction_id "
                           "WHERE t.transaction_type_id IN ('type-payment-in', 'type-payment-out') AND tp.payment_type = 1 "
                           "AND tp.deleted_at IS NULL ORDER BY t.transaction_date, t.id"));
        int written = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (int(i % std::size_t(counts.chequeEvery)) != 0)
                continue;
            const db::ResultRow& line = lines[i];
            const QString lineId = line.readText(QStringLiteral("line"));
            const QDateTime day = line.readDateTime(QStringLiteral("day"));
            const bool pending = day >= pendingFrom;
            const QString number = QStringLiteral("%1").arg(400001 + written, 6, 10, QLatin1Char('0'));
            auto cheque = ChequesCompanion::insert(shop::kCompany, lineId, line.readReal(QStringLiteral("amount")), number, day,
                                                   line.readText(QStringLiteral("account")), pending ? 1 : 2);
            cheque.id = newId();
            cheque.createdAt = day;
            db.insert(db.cheques(), cheque);
            db.customStatement(QStringLiteral("UPDATE transaction_payments SET payment_type = 2, payment_status = ?, ref_no = ? WHERE id = ?"),
                               {db::SqlValue(qint64(pending ? 1 : 2)), number, lineId}, {QStringLiteral("transaction_payments")});
            if (pending)
                db.customStatement(QStringLiteral("DELETE FROM account_transactions WHERE transaction_id = ?"),
                                   {line.readText(QStringLiteral("txn"))}, {QStringLiteral("account_transactions")});
            ++written;
        }
        return written;
    }

    // The shop's cash in hand: an opening balance, then money put in and taken out over the year.
    void cashAccount()
    {
        auto cash = AccountsCompanion::insert(shop::kCompany, 2, QStringLiteral("Cash in Hand"), 5000.0, start, 5000.0);
        cash.id = kCashInHand;
        db.insert(db.accounts(), cash);
        auto opening = AccountTransactionsCompanion::insert(kCashInHand, start, 1, 5000.0, shop::kUser);
        opening.id = newId();
        opening.isOpeningBalance = 2;
        opening.narration = QStringLiteral("Opening Balance");
        opening.createdAt = start;
        db.insert(db.accountTransactions(), opening);
        for (int n = 0; n < counts.cashEntries; ++n) {
            const QDateTime when = dayOf(n, counts.cashEntries).addSecs(3600);
            const bool in = n % 3 != 2;
            const double amount = 100.0 + double(random() % 4900);
            auto entry = AccountTransactionsCompanion::insert(kCashInHand, when, in ? 1 : 2, amount, shop::kUser);
            entry.id = newId();
            entry.narration = in ? QStringLiteral("Income received - %1 (Ref: CASH-%2)").arg(amount, 0, 'f', 2).arg(n + 1)
                                 : QStringLiteral("Expense paid - %1 (Ref: CASH-%2)").arg(amount, 0, 'f', 2).arg(n + 1);
            entry.createdAt = when;
            db.insert(db.accountTransactions(), entry);
        }
    }

    // Stock sent from one godown to another: the transfer, its lines, a movement out of one godown
    // and into the other per line, and both godowns' stock.
    void transfers()
    {
        for (int n = 0; n < counts.transfers; ++n) {
            const QDateTime when = dayOf(n, counts.transfers).addSecs(5400);
            const int from = n % size.warehouses;
            const int to = (n + 1) % size.warehouses;
            const QString id = newId();
            auto transfer = StockInternalTransferCompanion::insert(id, shop::warehouseId(from), shop::warehouseId(to), shop::kUser, when, when);
            transfer.transferDate = when;
            double total = 0;
            std::vector<std::pair<QString, double>> lines;
            for (int l = 0; l < counts.linesPerTransfer; ++l) {
                lines.emplace_back(shop::itemId(int(random() % unsigned(size.items))), double(5 + random() % 20));
                total += lines.back().second;
            }
            transfer.totalQuantity = total;
            transfer.totalItems = qint64(lines.size());
            transfer.isSynced = true;
            db.insert(db.stockInternalTransfer(), transfer);
            for (const auto& [item, quantity] : lines) {
                auto line = StockInternalTransferItemCompanion::insert(newId(), id, item, quantity, when, when);
                line.unit = shop::kUnit;
                db.insert(db.stockInternalTransferItem(), line);
                for (const bool in : {true, false}) {
                    const QString warehouse = shop::warehouseId(in ? to : from);
                    auto move = StockTransactionCompanion::insert(newId(), warehouse, item, quantity, in ? QStringLiteral("in") : QStringLiteral("out"),
                                                                  quantity * 10.0, 10.0,
                                                                  in ? QStringLiteral("transfer_in") : QStringLiteral("transfer_out"), when, when);
                    move.unitId = shop::kUnit;
                    move.transactionDate = when;
                    move.stockInternalTransferId = id;
                    db.insert(db.stockTransaction(), move);
                    db.customStatement(QStringLiteral("UPDATE warehouses_items SET available_quantity = available_quantity + ?, updated_at = ? "
                                                      "WHERE item_id = ? AND warehouse_id = ? AND deleted_at IS NULL"),
                                       {in ? quantity : -quantity, db::toSql(when), item, warehouse}, {QStringLiteral("warehouses_items")});
                }
            }
        }
    }
};

} // namespace

void ensureMoneyAndStockRows(AppDatabase& db, const QDateTime& start, const ShopSize& size)
{
    auto& a = db.accounts();
    if (!db.select(a).where(a.id().equals(kCashInHand)).get().empty())
        return;
    const MoneyStockSize counts = MoneyStockSize::of(size);
    std::fprintf(stderr, "Writing the cheques, %d cash entries and %d stock transfers ...\n", counts.cashEntries, counts.transfers);
    const auto t0 = benchpaths::Clock::now();
    Writer w{db, size, counts, start};
    int cheques = 0;
    db.transaction([&] {
        cheques = w.cheques();
        w.transfers();
        // Last: the cash account is the marker that the rows are complete.
        w.cashAccount();
    });
    std::fprintf(stderr, "  %d cheques, the cash entries and the transfers written in %.1f s\n", cheques, benchpaths::secondsSince(t0));
}

} // namespace money_stock_shop
