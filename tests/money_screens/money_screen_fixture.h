#pragma once

#include "holders/holder_fixture.h"
#include "composition/money_holders.h"

#include "repositories/account_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/party_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/transaction_types_table.h"
#include "cubit/payment/payment_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "composition/auth_registrations.h"
#include "composition/document_registrations.h"
#include "screens/payments/shared/payment_link.h"
#include "services/staff_permission_service.h"
#include "composition/holder_registrations.h"
#include "support/document_lines.h"
#include "support/shop_toasts.h"
#include "support/staff_seed.h"
#include "widgets/common/common_snackbar.h"

#include <QDir>
#include <QTest>

// A signed-in device with the state holders of the money screens, two customers, a bank and a
// cash account and the ledger transaction types.
// One link of a payment to an open transaction, as the link dialog hands it over.
inline PaymentLinkEntry linkEntry(const TransactionModel& t, double amount)
{
    PaymentLinkEntry e{.transaction = t, .transactionId = *t.id, .amount = amount, .remainingBalance = t.balanceAmount - amount,
                       .balance = t.balanceAmount};
    return e;
}

class MoneyScreenTest : public HolderTest {
protected:
    // The company's record ("Shree Traders") and the sign-in services that read it.
    void storeCompanyForSignIn()
    {
        if (!getIt().isRegistered<StaffPermissionService>())
            registerAuthServices(getIt());
        test_support::seedCompany({.id = kCompany, .businessName = QStringLiteral("Shree Traders"), .updatedAt = QDateTime::currentDateTimeUtc()});
    }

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
    // An open ledger transaction of the party (p-1 unless named) of `amount` with `balance` still open.
    TransactionModel addBill(const QString& id, double amount, double balance, const QString& type = QStringLiteral("t-sale"),
                             std::optional<QString> saleId = std::nullopt, const QString& partyId = QStringLiteral("p-1"))
    {
        TransactionModel t;
        t.id = id;
        t.companyId = kCompany;
        t.transactionTypeId = type;
        t.receiptNo = id;
        t.partyId = partyId;
        t.amount = amount;
        t.balanceAmount = balance;
        t.paymentStatus = balance < amount ? 2 : 1;
        t.saleId = saleId;
        t.transactionDate = QDateTime::currentDateTimeUtc();
        t.createdAt = *t.transactionDate;
        repo<TransactionRepository>()->insert(t);
        return *repo<TransactionRepository>()->getById(id);
    }
    // A sale document of the party (p-1 unless named) with its ledger transaction.
    TransactionModel addSale(const QString& id, double total, double due, const QString& type = QStringLiteral("t-sale"),
                             const QString& partyId = QStringLiteral("p-1"))
    {
        auto s = test_support::documentHeader<SaleModel>(
            {kCompany, type == QStringLiteral("t-sale") ? 2 : 3, id, QDateTime::currentDateTimeUtc(), QStringLiteral("w-1"), kUser});
        s.id = id;
        s.customerId = partyId;
        s.totalAmount = total;
        s.balanceAmount = due;
        s.financialYearId = QStringLiteral("fy-1");
        s.createdAt = s.orderDate;
        repo<SaleRepository>()->insert(s);
        return addBill(QStringLiteral("txn-") + id, total, due, type, id, partyId);
    }
    // The shop's current financial year, in which payments in are numbered.
    void addCurrentYear()
    {
        FinancialYearModel year{.id = QStringLiteral("fy-1"), .year = QStringLiteral("2026-27"), .isCurrentYear = true,
                                .createdAt = QDateTime::currentDateTimeUtc()};
        repo<FinancialYearRepository>()->insert(year);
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

// The money screens' fixture with a company record and a payment holder, signed in (signInAs) as
// the owner or as a staff member whose role grants only the given module keys; toasts are read back.
class SignedInMoneyTest : public MoneyScreenTest {
protected:
    void SetUp() override
    {
        MoneyScreenTest::SetUp();
        storeCompanyForSignIn();
        payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    }
    void TearDown() override
    {
        payments->close();
        CommonSnackbar::setHost(nullptr);
        MoneyScreenTest::TearDown();
    }
    void signInAs(bool owner, const QStringList& granted = {})
    {
        test_support::storeUser(kCompany, kUser, owner ? QStringLiteral("admin") : QStringLiteral("staff"));
        if (!owner)
            test_support::grantOnly({.company = kCompany, .user = kUser, .at = QDateTime(QDate(2025, 4, 1), QTime(9, 0))}, granted);
        waitForTask(getIt().get<StaffPermissionService>()->initialize());
    }
    // What p-1 owes (negative: what the business owes p-1).
    double owes()
    {
        const auto p = repo<PartyRepository>()->getById(QStringLiteral("p-1"));
        return p->typeOfBalance.value_or(1) == 1 ? p->totalBalance.value_or(0) : -p->totalBalance.value_or(0);
    }
    // Shows `w` at `size` and saves its picture when ORVANE_MONEY_SHOTS names a folder.
    void show(QWidget* w, const QString& name, QSize size = QSize(1366, 768))
    {
        w->resize(size);
        w->show();
        QTest::qWait(60);
        // A layout answers in steps (a list's holder first, then the scroll area around it, on
        // the next pass); the picture waits for the last, as the screen's own painting does.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString dir = qEnvironmentVariable("ORVANE_MONEY_SHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
        }
    }
    QList<ToastCard*> toasts() const
    {
        return CommonSnackbar::overlay() ? CommonSnackbar::overlay()->toasts() : QList<ToastCard*>{};
    }
    bool toastSays(ToastCard::Kind kind, const QString& text) const { return test_support::toastSays(text, kind); }

    std::shared_ptr<PaymentCubit> payments;
};

// Signed in as the owner, who may use every screen; the opening-balance types exist.
class OwnerMoneyTest : public SignedInMoneyTest {
protected:
    void SetUp() override
    {
        SignedInMoneyTest::SetUp();
        addType(QStringLiteral("t-ob-r"), QStringLiteral("Opening Balance"), 7, 1);
        addType(QStringLiteral("t-ob-p"), QStringLiteral("Opening Balance"), 8, 2);
        signInAs(true);
    }
};
