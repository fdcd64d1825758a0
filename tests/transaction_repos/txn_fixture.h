#pragma once

#include "db/app_database.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/transaction_types_table.h"
#include "models/account_model.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "models/transaction_model.h"
#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "sync/sync_registry.h"
#include "composition/transaction_registrations.h"
#include "support/document_lines.h"
#include "support/fresh_state.h"
#include "support/qstring_print.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// A signed-in device with its own folders, a real encrypted database file and the transaction
// repositories in the registry.
class TxnTest : public ::testing::Test {
protected:
    static inline const QString kCompany = QStringLiteral("company-1");
    static inline const QString kUser = QStringLiteral("user-1");
    static inline const QString kYear = QStringLiteral("fy-1");

    void SetUp() override
    {
        test_support::startFresh();
        SessionManager::saveSession(QStringLiteral("tok"), kCompany, kUser, QStringLiteral("Test Co"));
        database = std::make_shared<AppDatabase>();
        getIt().registerLazySingleton<AppDatabase>([db = database] { return db; });
        registerTransactionServices(getIt());
    }

    void TearDown() override
    {
        test_support::endRegistrations();
        database.reset();
        test_support::forgetSession();
    }

    template <typename T>
    std::shared_ptr<T> repo() { return getIt().get<T>(); }

    static QDateTime at(int day, int hour = 10, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2026, 4, day), QTime(hour, minute, second));
    }

    // A sale or purchase document of the company in the year, numbered as its id, dated and made
    // by the user at `created`, for godown w1; its party each side names its own way.
    template <typename Document>
    static Document documentOf(const QString& id, qint64 type, const QDateTime& created)
    {
        auto d = test_support::documentHeader<Document>({kCompany, type, id, created, QStringLiteral("w1"), kUser});
        d.id = id;
        d.financialYearId = kYear;
        d.createdAt = created;
        return d;
    }

    // A ledger transaction of the company, of kind `type`, made at `made`.
    static TransactionModel ledgerRow(const QString& id, const QString& type, double amount, double balance = 0.0, QDateTime made = at(1))
    {
        TransactionModel t{.id = id, .companyId = kCompany, .transactionTypeId = type, .amount = amount, .balanceAmount = balance,
                           .createdAt = made};
        return t;
    }

    // Account `id` of the company (type 1 bank, 2 cash), named as its id, opened on day 1.
    static AccountModel account(const QString& id, qint64 type = 1)
    {
        AccountModel a;
        a.id = id;
        a.companyId = kCompany;
        a.type = type;
        a.name = id;
        a.initialBalanceDate = at(1);
        a.createdAt = at(1);
        return a;
    }

    // An entry of account `accountId` (type 1 in, 2 out), made by the user when it is dated.
    static AccountTransactionModel entry(const QString& id, const QString& accountId, qint64 type, double amount, QDateTime date,
                                         std::optional<QString> transactionId = std::nullopt, std::optional<QString> narration = std::nullopt)
    {
        AccountTransactionModel e{.id = id, .accountId = accountId, .date = date, .type = type, .amount = amount, .narration = narration,
                                  .transactionId = transactionId, .createdBy = kUser, .createdAt = date};
        return e;
    }

    void addParty(const QString& id, const QString& name, std::optional<QString> business = std::nullopt,
                  std::optional<QString> mobile = std::nullopt)
    {
        auto c = PartiesCompanion::insert(kCompany, QStringLiteral("g"), name, 1);
        c.id = id;
        c.businessName = business;
        c.mobileNo = mobile;
        database->insert(database->parties(), c);
    }

    void addPrefix(const QString& id, const QString& prefix)
    {
        auto c = PrefixSettingsCompanion::insert(kCompany, 2, kYear, prefix);
        c.id = id;
        database->insert(database->prefixSettings(), c);
    }

    void addType(const QString& id, const QString& name, qint64 moduleType, qint64 type = 1)
    {
        auto c = TransactionTypesCompanion::insert(name, type, moduleType);
        c.id = id;
        database->insert(database->transactionTypes(), c);
    }

    // A row of line `line`'s batch, as a sale pick of sale s1 and a purchase bill row of bill pb
    // both hold it: `batchNumber` of batch `batchId` of item `itemId` named `itemName`, written on day 1.
    template <typename Row>
    static Row batchRowOf(const QString& line, const QString& batchId, const QString& itemId, const QString& batchNumber,
                          const QString& itemName)
    {
        Row row;
        placeOnLine(row, line);
        row.batchId = batchId;
        row.itemId = itemId;
        row.batchNumber = batchNumber;
        row.itemName = itemName;
        row.createdAt = row.updatedAt = at(1);
        return row;
    }

    struct BatchFigures {
        double quantity, unitPrice, totalAmount, mrp, costPrice, sellingPrice;
    };

    // `row` with every field the two sides share filled in (written on day 2, changed on day 3),
    // and beside it a bare copy as batch b2 with none of the optional ones.
    template <typename Row>
    static std::pair<Row, Row> wholeAndBareBatchRows(Row row, const BatchFigures& figures, const QString& itemCode, const QString& itemUnit)
    {
        row.quantity = figures.quantity;
        row.unitPrice = figures.unitPrice;
        row.totalAmount = figures.totalAmount;
        row.batchMrp = figures.mrp;
        row.batchCostPrice = figures.costPrice;
        row.batchSellingPrice = figures.sellingPrice;
        row.batchExpiryDate = at(9);
        row.itemCode = itemCode;
        row.itemUnit = itemUnit;
        row.createdAt = at(2);
        row.updatedAt = at(3);
        Row bare = row;
        bare.batchId = QStringLiteral("b2");
        bare.batchMrp.reset();
        bare.batchCostPrice.reset();
        bare.batchSellingPrice.reset();
        bare.batchExpiryDate.reset();
        bare.itemCode.reset();
        bare.itemUnit = {};
        return {row, bare};
    }

    static void placeOnLine(SaleItemBatchModel& row, const QString& line)
    {
        row.saleItemId = line;
        row.saleId = QStringLiteral("s1");
    }
    static void placeOnLine(PurchaseItemBatchModel& row, const QString& line)
    {
        row.purchaseItemId = line;
        row.purchaseId = QStringLiteral("pb");
    }

    // Each written batch row read back whole (as its JSON) from `stored`, found by its batch;
    // `own` sets on the expected row what the store gives a row of its own.
    template <typename Row, typename Own>
    static void expectRowsReadBackWhole(const std::vector<Row>& stored, std::initializer_list<const Row*> written, Own own)
    {
        for (const Row* w : written) {
            const auto back = std::find_if(stored.begin(), stored.end(), [&](const Row& m) { return m.batchId == w->batchId; });
            ASSERT_NE(back, stored.end());
            Row expected = *w;
            own(expected, *back);
            EXPECT_EQ(back->toJson().dump(), expected.toJson().dump());
        }
    }
    template <typename Row>
    static void expectRowsReadBackWhole(const std::vector<Row>& stored, std::initializer_list<const Row*> written)
    {
        expectRowsReadBackWhole(stored, written, [](Row&, const Row&) {});
    }

    std::shared_ptr<AppDatabase> database;
    TempAppFolders folders;
};
