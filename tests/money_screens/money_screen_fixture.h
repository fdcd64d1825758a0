#pragma once

#include "holders/holder_fixture.h"

#include "db/repositories/account_repository.h"
#include "db/repositories/party_repository.h"
#include "db/repositories/sale_repository.h"
#include "db/repositories/transaction_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/transaction_types_table.h"
#include "services/documents/document_registrations.h"
#include "services/money/holder_registrations.h"
#include "widgets/common/common_snackbar.h"

#include <QTest>

// A signed-in device with the state holders of the money screens, two customers, a bank and a
// cash account and the ledger transaction types.
class MoneyScreenTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        registerDocumentServices(getIt());
        registerHolderServices(getIt());
        addType(QStringLiteral("t-in"), QStringLiteral("Payment In"), 9, 1);
        addType(QStringLiteral("t-out"), QStringLiteral("Payment Out"), 10, 2);
        addType(QStringLiteral("t-sale"), QStringLiteral("Sale Bill"), 5, 1);
        addType(QStringLiteral("t-return"), QStringLiteral("Sale Return"), 6, 2);
        addParty(QStringLiteral("p-1"), QStringLiteral("Ramesh Traders"), 1000);
        addParty(QStringLiteral("p-2"), QStringLiteral("Suresh Stores"), 0);
        addAccount(QStringLiteral("bank-1"), 1);
        addAccount(QStringLiteral("cash-1"), 2);
    }
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        QTest::qWait(5);
        HolderTest::TearDown();
    }

    void addType(const QString& id, const QString& name, qint64 moduleType, qint64 type)
    {
        auto c = TransactionTypesCompanion::insert(name, type, moduleType);
        c.id = id;
        database->insert(database->transactionTypes(), c);
    }
    void addParty(const QString& id, const QString& name, double owes)
    {
        auto c = PartiesCompanion::insert(kCompany, QString(), name, 1);
        c.id = id;
        c.totalBalance = owes;
        c.typeOfBalance = 1;
        database->insert(database->parties(), c);
    }
    void addAccount(const QString& id, qint64 type)
    {
        AccountModel a;
        a.id = id;
        a.companyId = kCompany;
        a.type = type;
        a.name = type == 1 ? QStringLiteral("HDFC Current") : QStringLiteral("Cash");
        a.initialBalanceDate = QDateTime::currentDateTimeUtc();
        a.createdAt = a.initialBalanceDate;
        repo<AccountRepository>()->insert(a);
    }
    // An open ledger transaction of p-1 of `amount` with `balance` still open.
    TransactionModel addBill(const QString& id, double amount, double balance, const QString& type = QStringLiteral("t-sale"),
                             std::optional<QString> saleId = std::nullopt)
    {
        TransactionModel t;
        t.id = id;
        t.companyId = kCompany;
        t.transactionTypeId = type;
        t.receiptNo = id;
        t.partyId = QStringLiteral("p-1");
        t.amount = amount;
        t.balanceAmount = balance;
        t.paymentStatus = balance < amount ? 2 : 1;
        t.saleId = saleId;
        t.transactionDate = QDateTime::currentDateTimeUtc();
        t.createdAt = *t.transactionDate;
        repo<TransactionRepository>()->insert(t);
        return *repo<TransactionRepository>()->getById(id);
    }
    // A sale document of p-1 with its ledger transaction.
    void addSale(const QString& id, double total, double due, const QString& type = QStringLiteral("t-sale"))
    {
        SaleModel s;
        s.id = id;
        s.companyId = kCompany;
        s.type = type == QStringLiteral("t-sale") ? 2 : 3;
        s.orderNo = id;
        s.orderDate = QDateTime::currentDateTimeUtc();
        s.customerId = QStringLiteral("p-1");
        s.warehouseId = QStringLiteral("w-1");
        s.totalAmount = total;
        s.balanceAmount = due;
        s.financialYearId = QStringLiteral("fy-1");
        s.createdBy = kUser;
        s.createdAt = s.orderDate;
        repo<SaleRepository>()->insert(s);
        addBill(QStringLiteral("txn-") + id, total, due, type, id);
    }
    double balanceOf(const QString& id)
    {
        return real(QStringLiteral("SELECT balance_amount AS v FROM transactions WHERE id = ?"), id);
    }
    qint64 payments()
    {
        return count(QStringLiteral("SELECT COUNT(*) AS n FROM transactions WHERE transaction_type_id IN ('t-in','t-out') AND deleted_at IS NULL"));
    }
};
