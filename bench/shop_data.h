#pragma once

#include "db/app_database.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <random>

// The size of the busy shop the benchmark fills its file with.
struct ShopSize {
    int bills = 100000;
    int linesPerBill = 20;
    int items = 10000;
    int parties = 2000;
    int warehouses = 3;

    static ShopSize full() { return {}; }
    static ShopSize quick() { return {10000, 20, 1000, 200, 3}; }
    // A hundredth: for reading plans and profiles in a debug build.
    static ShopSize tiny() { return {1000, 20, 500, 200, 3}; }
};

// Fixed identities of the reference rows (new rows get UUIDs, as the program makes them).
namespace shop {
inline const QString kCompany = QStringLiteral("company-1");
inline const QString kUser = QStringLiteral("user-1");
inline const QString kYear = QStringLiteral("fy-1");
inline const QString kPrefix = QStringLiteral("prefix-1");
inline const QString kUnit = QStringLiteral("unit-pcs");
inline const QString kSaleType = QStringLiteral("type-sale");
inline const QString kCash = QStringLiteral("account-cash");
QString itemId(int i);
QString partyId(int i);
QString warehouseId(int i);
QString batchId(int i);

// A ledger transaction with its one payment and, with a narration, the account's entry of it.
// `number` is the receipt number, `direction` 1 for money in and 2 for money out.
struct LedgerEntry {
    QString id, typeId;
    qint64 direction = 1;
    double amount = 0;
    qint64 paymentStatus = 1;
    QString party;
    QDateTime when;
    QString number;
    std::optional<QString> saleId, purchaseId;
    qint64 paymentType = 1;
    QString account = kCash;
    std::optional<QString> narration;
};
void writeLedger(AppDatabase& db, const LedgerEntry& e);
} // namespace shop

// Writes the shop through the program's data layer: reference rows, items with stock, parties,
// and the bills with their lines, stock movements, ledger rows, payments and cash entries.
class ShopWriter {
public:
    ShopWriter(AppDatabase& db, ShopSize size);

    void writeReferenceRows();
    void writeItemsAndParties();
    // One bill (header, lines, stock movements, ledger transaction, payment, cash entry); with
    // `withBatches` each line also picks its item's batch and the warehouse stock goes down.
    void writeBill(int number, const QDateTime& when, bool withBatches);
    // The whole year of bills, in transactions of a thousand; prints progress.
    void writeBills();

    QDateTime dayOf(int bill) const;

private:
    AppDatabase& m_db;
    ShopSize m_size;
    std::mt19937 m_random{20260415};
    QDateTime m_start;
};
