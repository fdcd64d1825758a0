#pragma once

#include "frame/frame_fixture.h"

#include "cubit/document_list/document_list_controller.h"
#include "db/app_database.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/warehouse_repository.h"
#include "db/tables/transaction_types_table.h"
#include "routes/navigator.h"
#include "screens/document_lists/document_list_screen.h"
#include "support/shop_seed.h"

#include <QSet>

#include <cmath>

// The document list at `route` opened in the window in place of the page shown, once its table
// shows (content page 3); nullptr, with a failure, when it does not.
inline DocumentListScreen* openDocumentList(MyApp& app, const QString& route)
{
    app.navigator()->pushReplacementNamed(route);
    DocumentListScreen* screen = nullptr;
    EXPECT_TRUE(test_support::waitFor([&] {
        QWidget* page = app.navigator()->currentPage();
        screen = page ? page->findChild<DocumentListScreen*>() : nullptr;
        return screen && screen->contentIndex() == 3;
    }));
    return screen;
}

// Seeded documents of the list tests: what was stored, so that the expected rows and totals can
// be worked out in plain C++ beside the queries under test.
struct SeededDoc {
    QString id;
    QString companyId;
    QString warehouseId;
    QString partyName;
    QString orderNo;
    QDateTime orderDate;
    qint64 status = 1;
    double total = 0;
    std::optional<double> ledgerAmount; // none: no ledger transaction
    double ledgerBalance = 0;
    double paid = 0; // purchase: sum of payment lines
};

// The real registry and encrypted database of the frame tests, signed in as the owner of
// "Shree Traders", with a firm under it, two warehouses, customers and suppliers.
class DocumentListTest : public FrameTest {
protected:
    static inline const QString kFirm = QStringLiteral("firm-1");
    static inline const QStringList kNames = {QStringLiteral("Asha Traders"), QStringLiteral("Bharat Stores"), QStringLiteral("Chetan Agencies"),
                                              QStringLiteral("Deepak Kirana"), QStringLiteral("Ekta Textiles")};

    void SetUp() override
    {
        FrameTest::SetUp();
        seedCompanies();
        for (auto [id, name] : {std::pair{kFirm, QStringLiteral("Shree Traders Branch")},
                                std::pair{QStringLiteral("firm-2"), QStringLiteral("Shree Traders Depot")}}) {
            test_support::seedCompany({.id = id, .businessName = name, .parentCompanyId = kCompanyId, .updatedAt = kT0});
        }
        seedUser(true);
        signIn();
        test_support::seedWarehouse({.id = QStringLiteral("wh-1"), .name = QStringLiteral("Main Godown"), .createdAt = kT0});
        test_support::seedWarehouse({.id = QStringLiteral("wh-2"), .name = QStringLiteral("Shop Floor"), .createdAt = kT0});
        for (int i = 0; i < kNames.size(); ++i)
            for (qint64 type : {1, 2})
                test_support::seedParty({.id = QStringLiteral("%1-%2").arg(type == 1 ? "cust" : "supp").arg(i), .name = kNames[i], .type = type, .createdAt = kT0});
    }

    std::shared_ptr<AppDatabase> db() { return getIt().get<AppDatabase>(); }

    // The kinds a pull from the server brings: the seeded ledger rows' own and the payments'.
    void seedLedgerAndPaymentKinds()
    {
        test_support::seedTransactionTypes(*db(), {{"tt", 5, 1, "Sale Bill"}, {"tt-pay-in", 9, 1, "Payment In"}, {"tt-pay-out", 10, 2, "Payment Out"}});
    }

    static QDateTime day(int n, int hour = 10, int minute = 0)
    {
        return QDateTime(QDate(2026, 3, 1).addDays(n), QTime(hour, minute));
    }

    // `n` documents of one kind, spread over 60 days, two companies, two warehouses and five
    // parties, a third paid, a third unpaid, a third half paid; all written in one transaction.
    std::vector<SeededDoc> seed(bool purchase, qint64 type, int n, int offset = 0)
    {
        std::vector<SeededDoc> out;
        out.reserve(size_t(n));
        db()->transaction([&] {
            for (int k = 0; k < n; ++k) {
                const int i = k + offset;
                SeededDoc d{.id = QStringLiteral("%1%2-%3").arg(purchase ? "p" : "s").arg(type).arg(i, 5, 10, QLatin1Char('0')),
                            .companyId = i % 5 == 0 ? kFirm : kCompanyId,
                            .warehouseId = i % 2 ? QStringLiteral("wh-1") : QStringLiteral("wh-2"), .partyName = kNames[i % kNames.size()],
                            .orderNo = QString::number(1000 + i), .orderDate = day(i % 60, 8 + i % 15, (i * 7) % 60),
                            .status = type == 1 ? 1 + i % 2 : (type == 4 ? 3 + i % 6 : 1), .total = 100 + (i * 37) % 900 + 0.5};
                if (type != 1 && type != 4) {
                    d.ledgerAmount = d.total;
                    d.ledgerBalance = i % 3 == 0 ? 0 : (i % 3 == 1 ? d.total : std::round(d.total / 2));
                    d.paid = *d.ledgerAmount - d.ledgerBalance;
                }
                store(purchase, type, d, i);
                out.push_back(d);
            }
        });
        return out;
    }

    // What a seeded sale and purchase header share.
    template <typename Doc>
    Doc header(qint64 type, const SeededDoc& d, const QDateTime& created) const
    {
        Doc m;
        m.id = d.id;
        m.companyId = d.companyId;
        m.type = codeOf<DocumentType>(type);
        m.status = codeOf<DocumentStatus>(d.status);
        m.orderNo = d.orderNo;
        m.orderDate = d.orderDate;
        m.warehouseId = d.warehouseId;
        m.financialYearId = QStringLiteral("fy-1");
        m.createdBy = kUserId;
        m.createdAt = created;
        m.totalAmountWithTax = d.total;
        m.balanceAmount = d.ledgerBalance;
        return m;
    }

    void store(bool purchase, qint64 type, const SeededDoc& d, int i)
    {
        const QString party = QStringLiteral("%1-%2").arg(purchase ? "supp" : "cust").arg(i % kNames.size());
        const QDateTime created = d.orderDate.addSecs(i);
        if (purchase) {
            auto m = header<PurchaseModel>(type, d, created);
            m.vendorId = party;
            getIt().get<PurchaseRepository>()->insert(m);
        } else {
            auto m = header<SaleModel>(type, d, created);
            m.customerId = party;
            m.totalAmount = d.total;
            getIt().get<SaleRepository>()->insert(m);
        }
        if (!d.ledgerAmount)
            return;
        TransactionModel t;
        t.id = QStringLiteral("t-") + d.id;
        t.companyId = d.companyId;
        t.transactionTypeId = QStringLiteral("tt");
        if (purchase)
            t.purchaseId = d.id;
        else
            t.saleId = d.id;
        t.partyId = party;
        t.amount = *d.ledgerAmount;
        t.balanceAmount = d.ledgerBalance;
        t.paymentStatus = d.ledgerBalance <= 0.01 ? 3 : (d.ledgerBalance < *d.ledgerAmount ? 2 : 1);
        t.transactionDate = d.orderDate;
        t.createdAt = created;
        getIt().get<TransactionRepository>()->insert(t);
        if (purchase && d.paid > 0) {
            TransactionPaymentModel p{.id = QStringLiteral("tp-") + d.id, .transactionId = *t.id, .amount = d.paid,
                                      .paymentDate = d.orderDate, .createdAt = created};
            getIt().get<TransactionPaymentRepository>()->insert(p);
        }
    }

    // The documents the filters keep, worked out without SQL.
    static std::vector<SeededDoc> expected(const std::vector<SeededDoc>& docs, const DocumentListFilters& f)
    {
        std::vector<SeededDoc> out;
        for (const SeededDoc& d : docs) {
            if (f.firm && d.companyId != *f.firm)
                continue;
            if (f.warehouse && d.warehouseId != *f.warehouse)
                continue;
            if (f.status && d.status != *f.status)
                continue;
            if (f.fromDay && d.orderDate.date() < *f.fromDay)
                continue;
            if (f.toDay && d.orderDate.date() > *f.toDay)
                continue;
            if (f.searchText && !d.orderNo.contains(*f.searchText, Qt::CaseInsensitive)
                && !d.partyName.contains(*f.searchText, Qt::CaseInsensitive))
                continue;
            out.push_back(d);
        }
        return out;
    }

    static DocumentListController::PermissionCheck granting(std::shared_ptr<QSet<QString>> keys)
    {
        return [keys](const QStringList& anyOf) {
            for (const QString& k : anyOf)
                if (keys->contains(k))
                    return true;
            return false;
        };
    }

    static QSet<QString> ids(const DocumentListView& v)
    {
        QSet<QString> out;
        for (const auto& r : v.rows)
            out.insert(r.documentId());
        return out;
    }
};
