#pragma once

// The books of the first day (the purchase, the two bills and the expense of the walk in
// first_day_test.cpp) written without the window, for the walks that start where the day ends:
// the documents through the sale and purchase state holders the editors save with, the records
// they name through the repositories, all in the company the sign-up made.

#include "first_day_steps.h"

#include "repositories/expense_repository.h"
#include "db/tables/party_addresses_table.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "support/document_lines.h"
#include "support/fixture_document_holders.h"
#include "support/shop_seed.h"

class FirstDayBooks : public FirstDay, public test_support::DocumentHolders {
protected:
    void TearDown() override
    {
        resetDocumentHolders();
        FirstDay::TearDown();
    }

    // Signs up as on the first day and writes its books: Shah Wholesale (Gujarat) sells 50 packets
    // at 120 (6,000 + GST 300); bill 1 to Mehta Kirana (Gujarat), 7 at 145 = 1,015 + CGST 25.38 +
    // SGST 25.38, rounded to 1,066 and paid in cash; bill 2 to Patil Traders (Maharashtra), 12 at
    // 145 = 1,740 + IGST 87 = 1,827, 1,000 of it paid; the 250 of tea and snacks.
    void openTheFirstDaysBooks()
    {
        startFresh();
        ASSERT_NO_FATAL_FAILURE(signUp(QStringLiteral("Asha Patel"), kPhone, QStringLiteral("Asha Stores"),
                                       QStringLiteral("24ABCDE1234F1Z5"), QStringLiteral("CG Road, Ahmedabad"), QStringLiteral("books-")));
        ASSERT_TRUE(waitFor([&] { return shown("desktopDashboard") != nullptr; }, 30000));
        m_company = SessionManager::getCompanyId().value_or(QString());
        m_user = SessionManager::getUserId().value_or(QString());
        ASSERT_FALSE(m_company.isEmpty());
        m_warehouse = text(QStringLiteral("SELECT id FROM warehouses WHERE company_id = ? AND deleted_at IS NULL ORDER BY created_at"));
        m_year = text(QStringLiteral("SELECT id FROM financial_years WHERE is_current_year = 1 AND deleted_at IS NULL"));
        m_unit = text(QStringLiteral("SELECT id FROM units WHERE (company_id = ? OR company_id IS NULL) AND name = 'Pieces'"));
        m_cash = text(QStringLiteral("SELECT id FROM accounts WHERE company_id = ? AND type = 2 AND deleted_at IS NULL"));
        for (const QString* id : {&m_warehouse, &m_year, &m_unit, &m_cash})
            ASSERT_FALSE(id->isEmpty()) << "the sign-up left out a record the day's documents need";

        party(QStringLiteral("party-mehta"), QStringLiteral("Mehta Kirana"), 1, QStringLiteral("Gujarat"));
        party(QStringLiteral("party-patil"), QStringLiteral("Patil Traders"), 1, QStringLiteral("Maharashtra"));
        party(QStringLiteral("party-shah"), QStringLiteral("Shah Wholesale"), 2, QStringLiteral("Gujarat"));
        const QString group = text(QStringLiteral("SELECT id FROM tax_groups WHERE name = 'GST@5%' AND deleted_at IS NULL"));
        ASSERT_FALSE(group.isEmpty()) << "no GST@5% group";
        test_support::seedItem({.id = QStringLiteral("item-rice"), .companyId = m_company, .name = kRice, .purchasePrice = 120,
                                .sellingPrice = 145, .unitId = m_unit, .taxGroupId = group, .createdAt = QDateTime::currentDateTimeUtc()});

        PurchaseModel p = header<PurchaseModel>(QStringLiteral("1"), 6300, 0);
        p.vendorId = QStringLiteral("party-shah");
        waitForTask(purchases().createPurchaseOrder({}, {}, {line<PurchaseItemModel>(50, 120, 300, false)}, Json::array(), {}, p));
        ASSERT_FALSE(std::holds_alternative<PurchaseFailure>(purchases().state()));

        SaleModel first = header<SaleModel>(QStringLiteral("1"), 1066, 1066);
        first.customerId = QStringLiteral("party-mehta");
        waitForTask(sales().createSaleOrder({line<SaleItemModel>(7, 145, 50.76, false)}, Json::array(), {cash(1066)}, first, {}));
        ASSERT_FALSE(std::holds_alternative<SaleFailure>(sales().state()));
        SaleModel second = header<SaleModel>(QStringLiteral("2"), 1827, 1000);
        second.customerId = QStringLiteral("party-patil");
        waitForTask(sales().createSaleOrder({line<SaleItemModel>(12, 145, 87, true)}, Json::array(), {cash(1000)}, second, {}));
        ASSERT_FALSE(std::holds_alternative<SaleFailure>(sales().state()));

        // A new company has no expense category until the expense form first opens: the shop's own.
        const QString category = QStringLiteral("category-shop");
        test_support::seedExpenseCategory({.id = category, .companyId = m_company, .name = QStringLiteral("Shop Expenses"), .createdBy = m_user});
        getIt().get<ExpenseRepository>()->insertExpense(
            {.id = QStringLiteral("expense-tea"), .companyId = m_company, .financialYearId = m_year, .expenseNo = QStringLiteral("1"),
             .expenseDate = QDateTime::currentDateTime(), .expenseCategoryId = category, .accountId = m_cash, .title = QStringLiteral("Tea and snacks"),
             .amount = 250, .totalAmount = 250, .paymentMode = 1, .status = 3, .createdBy = m_user, .createdAt = QDateTime::currentDateTimeUtc()});
    }

private:
    using Json = nlohmann::ordered_json;

    // The first column of the first row of `sql`, whose one parameter (if any) is the company.
    QString text(const QString& sql) const
    {
        std::vector<db::SqlValue> args;
        if (sql.contains(QLatin1Char('?')))
            args.push_back(db::toSql(m_company));
        const auto rows = getIt().get<AppDatabase>()->customSelect(sql, args);
        return rows.empty() ? QString() : db::textFromSql(rows.front().values().front());
    }

    // A party of the company (`type` 1 customer, 2 supplier) whose billing address lies in `state`.
    void party(const QString& id, const QString& name, qint64 type, const QString& state)
    {
        test_support::seedParty({.id = id, .companyId = m_company, .name = name, .type = type, .totalBalance = 0, .typeOfBalance = 1,
                                 .createdAt = QDateTime::currentDateTimeUtc()});
        auto address = PartyAddressesCompanion::insert(m_company, id, 1, 1, QStringLiteral("Main road"));
        address.stateId = getIt()
                              .get<AppDatabase>()
                              ->customSelect(QStringLiteral("SELECT id FROM states WHERE name = ?"), {db::toSql(state)})
                              .front()
                              .readText(QStringLiteral("id"));
        getIt().get<AppDatabase>()->insert(getIt().get<AppDatabase>()->partyAddresses(), address);
    }

    template <typename Header>
    Header header(const QString& number, double total, double paid) const
    {
        auto h = test_support::documentHeader<Header>({m_company, 2, number, QDateTime::currentDateTime(), m_warehouse, m_user});
        h.financialYearId = m_year;
        h.totalAmount = h.totalAmountWithTax = total;
        h.advanceAmount = paid;
        h.balanceAmount = total - paid;
        return h;
    }

    // `qty` packets of rice at `price`, taxed `tax` at 5 %: IGST to another state, else CGST and
    // SGST halves, split by the program's one writer of the stored split.
    template <typename Line>
    Line line(double qty, double price, double tax, bool interState) const
    {
        Line l = test_support::untaxedLine<Line>(QStringLiteral("item-rice"), qty, price, m_unit, std::nullopt);
        TaxGroupModel group;
        group.rate = 5;
        std::vector<TaxRateModel> rates;
        auto rate = [&](const char* id, qint64 type, double r) {
            TaxRateModel t;
            t.id = QString::fromLatin1(id);
            t.type = type;
            t.rate = r;
            rates.push_back(t);
            group.taxRates << QString::fromLatin1(id);
        };
        if (interState) {
            rate("igst", 1, 5);
        } else {
            rate("cgst", 3, 2.5);
            rate("sgst", 2, 2.5);
        }
        l.totalTax = tax;
        l.taxPercentage = 5;
        l.totalAmount = l.taxableAmount + tax;
        l.taxRate = PurchaseItemModel::buildTaxRateJson(rates, group, tax);
        return l;
    }

    TransactionPaymentModel cash(double amount) const
    {
        TransactionPaymentModel p;
        p.paymentType = 1;
        p.amount = amount;
        p.accountId = m_cash;
        p.paymentDate = QDateTime::currentDateTimeUtc();
        p.paymentStatus = 2;
        return p;
    }

    QString m_company;
    QString m_user;
    QString m_warehouse;
    QString m_year;
    QString m_unit;
    QString m_cash;
};
