#pragma once

#include "composition/document_registrations.h"
#include "documents/document_fixture.h"
#include "composition/money_holders.h"

#include "cubit/payment/payment_cubit.h"
#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_cubit.h"
#include "cubit/reports/daily_sales_report/daily_sales_report_cubit.h"
#include "cubit/reports/payment_mode_report/payment_mode_report_cubit.h"
#include "composition/pos_report_registrations.h"
#include "cubit/reports/tax_summary_report/tax_summary_report_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/user_repository.h"
#include "db/tables/pos_terminals_table.h"
#include "platform/ui_host.h"
#include "api/api_client.h"
#include "repositories/firm_repository.h"
#include "repositories/staff_company_repository.h"
#include "services/pdf/pdf_repository.h"
#include "services/staff_permission_service.h"
#include "utils/amounts/amount_text.h"
#include "support/fixture_toast_recorder.h"
#include "support/fixture_tax_rows.h"
#include "support/report_payments.h"
#include "support/shop_time_zone.h"
#include "support/staff_seed.h"

#include <QStringList>

#include <cstdlib>
#include <ctime>
#include <string>

// The point-of-sale report tests' own names (the report tests of every area share one executable).
namespace pos_report_test {

// Runs a test in a given time zone and restores the machine's afterwards.
using PosTimeZone = test_support::ShopTimeZone;

// Toasts as the screens would show them.
using PosRecordingUiHost = test_support::ToastRecorder;

// A shop in India (Asia/Kolkata) with two counters, cash and bank accounts, tax groups at 0, 5, 12
// and 18 %, a firm, and one busy day of point-of-sale bills written through the program's own
// sale and payment holders:
//
//   time      no.     counter    cashier  lines (qty x price, tax)                 paid
//   (day before 23:59:59) POS-0 T1 Ravi  svc 1 x 70                                cash 70
//   09:30     POS-1   T1         Ravi     item-a 2 x 100 @5%, item-b 1.5 x 200 @18%  cash 500 + cash 64
//   10:00     INV-1   (not POS)  Ravi     svc 1 x 1000                              cash 1000
//   10:15     F-1     (the firm) Ravi     svc 1 x 250                               unpaid
//   11:00     POS-2   T1         Meena    svc 1 x 500, discount 50                  UPI 450 (ref UPI-77)
//   12:15     POS-3   T2         Meena    item-a 3 x 100 @12% (+ item-b 1 x 200 @18%, removed by an edit)
//                                                                                   cash 200 + UPI 136 (ref UPI-88)
//   13:00     POS-5   T2         Ravi     svc 1 x 999, then the bill is deleted     cash 999
//   14:00     payment in from cust-2, no document (ref RCPT-9)                     cash 300
//   16:00     POS-R1  T1         Ravi     return of POS-1: item-b 0.5 x 200 @18%   refund cash 118
//   23:59:59  POS-4   no counter Ravi     svc 1 x 100, item-b 1 x 50 @0% (nil rated) cash 150
//   (next day 00:00:00) POS-6 T1 Ravi    svc 1 x 300                               cash 300
class PosReportTest : public DocumentTest {
protected:
    static inline const QDate kDay{2026, 4, 15};
    static inline const QString kFirm = QStringLiteral("firm-1");
    static inline const QString kOtherCompany = QStringLiteral("company-2");
    static inline const QString kUser2 = QStringLiteral("user-2");

    PosReportTest()
        : m_zone("Asia/Kolkata")
    {
    }

    void SetUp() override
    {
        DocumentTest::SetUp();
        registerPermissions();
        registerPosReportServices(getIt());
        UiHost::install(&ui);
        seedShop();
        signInAs(true);
    }
    void TearDown() override
    {
        UiHost::install(nullptr);
        PdfRepository::setPrintHandler({});
        DocumentTest::TearDown();
    }

    // The company, user and permission pieces of the sign-in (the document fixture has the rest).
    void registerPermissions() { test_support::registerRights(); }

    static QDateTime at(QTime time, int dayOffset = 0) { return QDateTime(kDay.addDays(dayOffset), time); }

    void seedShop()
    {
        const QDateTime t0(QDate(2025, 4, 1), QTime(9, 0));
        CompanyModel c;
        c.id = kCompany;
        c.businessName = QStringLiteral("Shree Traders");
        c.updatedAt = t0;
        repo<CompanyRepository>()->insertCompany(c);
        CompanyModel firm = c;
        firm.id = kFirm;
        firm.businessName = QStringLiteral("Shree Traders Annexe");
        firm.parentCompanyId = kCompany;
        repo<CompanyRepository>()->insertCompany(firm);
        CompanyModel other = c;
        other.id = kOtherCompany;
        other.businessName = QStringLiteral("Other Co");
        repo<CompanyRepository>()->insertCompany(other);

        for (const auto& [id, name] : {std::pair{kUser, QStringLiteral("Ravi")}, std::pair{kUser2, QStringLiteral("Meena")}}) {
            UserModel u{.id = id, .userType = QStringLiteral("admin"), .name = name,
                        .phone = QStringLiteral("91234567%1").arg(id.right(1).toInt(), 2, 10, QLatin1Char('0')), .companyId = kCompany};
            repo<UserRepository>()->upsertUser(u);
        }

        terminal(QStringLiteral("T1"), kCompany, QStringLiteral("Counter 1"), QStringLiteral("Front Desk"));
        terminal(QStringLiteral("T2"), kCompany, QStringLiteral("Counter 2"), std::nullopt);
        terminal(QStringLiteral("T9"), kOtherCompany, QStringLiteral("Their Counter"), std::nullopt);

        for (const auto& [id, type, rate] : {std::tuple{"cgst", 3, 0.0}, std::tuple{"sgst", 2, 0.0}})
            repo<TaxRateRepository>()->insert(test_support::taxRateRow(QString::fromLatin1(id), QString::fromLatin1(id).toUpper(), type, rate, t0));
        for (const auto& [id, name, rate] : {std::tuple{"g0", "Nil rated", 0.0}, std::tuple{"g5", "GST@5%", 5.0},
                                             std::tuple{"g12", "GST@12%", 12.0}, std::tuple{"g18", "GST@18%", 18.0}})
            repo<TaxGroupRepository>()->insert(
                test_support::taxGroupRow(QString::fromLatin1(id), QString::fromLatin1(name), rate, {QStringLiteral("cgst"), QStringLiteral("sgst")}, t0));

        bills[QStringLiteral("POS-0")] = save(2, QStringLiteral("POS-0"), at(QTime(23, 59, 59), -1), QStringLiteral("T1"), kUser,
                                              {line(QStringLiteral("svc"), 1, 70)}, {cash(70)});
        bills[QStringLiteral("POS-1")] =
            save(2, QStringLiteral("POS-1"), at(QTime(9, 30)), QStringLiteral("T1"), kUser,
                 {line(QStringLiteral("item-a"), 2, 100, 0, QStringLiteral("g5"), 5), line(QStringLiteral("item-b"), 1.5, 200, 0, QStringLiteral("g18"), 18)},
                 {cash(500), cash(64)});
        bills[QStringLiteral("INV-1")] = save(2, QStringLiteral("INV-1"), at(QTime(10, 0)), std::nullopt, kUser,
                                              {line(QStringLiteral("svc"), 1, 1000)}, {cash(1000)}, kCompany, false);
        bills[QStringLiteral("F-1")] =
            save(2, QStringLiteral("F-1"), at(QTime(10, 15)), std::nullopt, kUser, {line(QStringLiteral("svc"), 1, 250)}, {}, kFirm);
        bills[QStringLiteral("POS-2")] = save(2, QStringLiteral("POS-2"), at(QTime(11, 0)), QStringLiteral("T1"), kUser2,
                                              {line(QStringLiteral("svc"), 1, 500, 50)}, {upi(450, QStringLiteral("UPI-77"))});
        // Saved with two lines, then edited: the 18 % line is removed.
        const QString pos3 = save(2, QStringLiteral("POS-3"), at(QTime(12, 15)), QStringLiteral("T2"), kUser2,
                                  {line(QStringLiteral("item-a"), 3, 100, 0, QStringLiteral("g12"), 12),
                                   line(QStringLiteral("item-b"), 1, 200, 0, QStringLiteral("g18"), 18)},
                                  {cash(200), upi(136, QStringLiteral("UPI-88"))});
        bills[QStringLiteral("POS-3")] = pos3;
        removeLastLine(pos3);
        const QString pos5 = save(2, QStringLiteral("POS-5"), at(QTime(13, 0)), QStringLiteral("T2"), kUser,
                                  {line(QStringLiteral("svc"), 1, 999)}, {cash(999)});
        {
            SaleCubit sales(documentHolderStoresOf(getIt()));
            const auto deleted = waitForTask(sales.deleteSaleOrder(pos5));
            EXPECT_TRUE(deleted.has_value());
        }
        paymentIn(300, at(QTime(14, 0)), QStringLiteral("RCPT-9"));
        bills[QStringLiteral("POS-R1")] =
            save(3, QStringLiteral("POS-R1"), at(QTime(16, 0)), QStringLiteral("T1"), kUser,
                 {line(QStringLiteral("item-b"), 0.5, 200, 0, QStringLiteral("g18"), 18)}, {cash(118)}, kCompany, true,
                 bills[QStringLiteral("POS-1")]);
        bills[QStringLiteral("POS-4")] =
            save(2, QStringLiteral("POS-4"), at(QTime(23, 59, 59)), std::nullopt, kUser,
                 {line(QStringLiteral("svc"), 1, 100), line(QStringLiteral("item-b"), 1, 50, 0, QStringLiteral("g0"), 0)}, {cash(150)});
        bills[QStringLiteral("POS-6")] = save(2, QStringLiteral("POS-6"), at(QTime(0, 0), 1), QStringLiteral("T1"), kUser,
                                              {line(QStringLiteral("svc"), 1, 300)}, {cash(300)});
    }

    void terminal(const QString& id, const QString& company, const QString& name, std::optional<QString> location)
    {
        PosTerminalsCompanion t{.id = id, .companyId = company, .name = name, .location = std::move(location),
                                .warehouseId = QStringLiteral("wh-1"), .cashAccountId = std::optional<QString>(QStringLiteral("acc-cash")),
                                .bankAccountId = std::optional<QString>(QStringLiteral("acc-bank")),
                                .createdAt = QDateTime(QDate(2025, 4, 1), QTime(9, 0)),
                                .updatedAt = QDateTime(QDate(2025, 4, 1), QTime(9, 0))};
        database->insert(database->posTerminals(), t);
    }

    // A counter line: qty x price less `discount`, taxed at `rate` % of its tax group.
    static SaleItemModel line(const QString& item, double qty, double price, double discount = 0,
                              std::optional<QString> group = std::nullopt, double rate = 0)
    {
        SaleItemModel l = saleLine(item, qty, price);
        l.subTotal = qty * price;
        l.totalDiscount = discount;
        l.taxableAmount = l.subTotal - discount;
        l.taxGroupId = std::move(group);
        l.priceTaxType = 1;
        l.taxPercentage = rate;
        l.totalTax = amounts::roundTo(l.taxableAmount * rate / 100.0, 2);
        l.totalAmount = l.taxableAmount + l.totalTax;
        return l;
    }
    TransactionPaymentModel cash(double amount) { return pay(1, amount, QStringLiteral("acc-cash")); }
    TransactionPaymentModel upi(double amount, const QString& ref) { return pay(3, amount, QStringLiteral("acc-bank"), ref); }

    // Saves a sale bill (2) or return (3) as the counter does: an ordinary sale with its terminal,
    // its payment lines dated with the bill. Returns its id.
    QString save(qint64 type, const QString& number, const QDateTime& when, std::optional<QString> terminalId, const QString& user,
                 std::vector<SaleItemModel> lines, std::vector<TransactionPaymentModel> payments, const QString& company = kCompany,
                 bool pointOfSale = true, std::optional<QString> returnOf = std::nullopt)
    {
        SaleModel h = saleHeader(type, 0, number, QStringLiteral("cust-2"));
        h.companyId = company;
        h.orderDate = when;
        h.isPosEntry = pointOfSale;
        h.terminalId = std::move(terminalId);
        h.createdBy = user;
        h.saleBillId = std::move(returnOf);
        h.priceTaxType = 1;
        double total = 0, tax = 0, discount = 0, paid = 0;
        for (const auto& l : lines) {
            total += l.totalAmount;
            tax += l.totalTax;
            discount += l.totalDiscount;
        }
        for (auto& p : payments) {
            p.paymentDate = when;
            paid += p.amount;
        }
        h.totalAmount = h.totalAmountWithTax = amounts::roundTo(total, 2);
        h.totalTax = amounts::roundTo(tax, 2);
        h.totalDiscount = discount;
        h.advanceAmount = paid;
        h.balanceAmount = amounts::roundTo(total - paid, 2);
        SaleCubit sales(documentHolderStoresOf(getIt()));
        waitForTask(sales.createSaleOrder(std::move(lines), Json::array(), std::move(payments), h));
        EXPECT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << number.toStdString() << ": " << failureOf(sales).toStdString();
        return sales.lastSavedId().value_or(QString());
    }

    // Edits the bill through the sale holder, leaving out its last line (the totals follow).
    void removeLastLine(const QString& saleId)
    {
        SaleCubit sales(documentHolderStoresOf(getIt()));
        SaleModel h = *sales.getSaleById(saleId);
        std::vector<SaleItemModel> kept = *sales.getSaleItems(saleId);
        kept.pop_back();
        double total = 0, tax = 0;
        for (const auto& l : kept) {
            total += l.totalAmount;
            tax += l.totalTax;
        }
        h.totalAmount = h.totalAmountWithTax = total;
        h.totalTax = tax;
        const std::vector<TransactionPaymentModel> payments = *sales.getSalePayments(saleId);
        double paid = 0;
        for (const auto& p : payments)
            paid += p.amount;
        h.balanceAmount = total - paid;
        waitForTask(sales.updateSale(h, kept, payments, Json::array(), {}));
        EXPECT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
    }

    void paymentIn(double amount, const QDateTime& when, const QString& reference)
    {
        auto payments = makePaymentCubit(getIt());
        PaymentForm f = report_payments::paymentForm(1, QStringLiteral("cust-2"), when, amount, QStringLiteral("acc-cash"), QStringLiteral("PIN-1"));
        f.referenceNo = reference;
        waitForTask(payments->createPayment(f));
        EXPECT_TRUE(std::holds_alternative<PaymentSuccess>(payments->state()));
        payments->close();
    }

    // Signs in as the owner, or as a staff member whose role grants only `granted`.
    void signInAs(bool owner, const QStringList& granted = {})
    {
        const QString phone = QStringLiteral("9123456701");
        test_support::storeUser(kCompany, kUser, owner ? QStringLiteral("admin") : QStringLiteral("staff"), QStringLiteral("Ravi"), phone);
        if (!owner) {
            ++m_signIns;
            test_support::grantOnly({.company = kCompany,
                                     .user = kUser,
                                     .at = QDateTime(QDate(2025, 4, 1), QTime(9, 0)),
                                     .group = QStringLiteral("g-%1").arg(m_signIns),
                                     .role = QStringLiteral("counter-%1").arg(m_signIns),
                                     .staff = QStringLiteral("s-%1").arg(m_signIns),
                                     .moduleId = QStringLiteral("m%1-%2").arg(m_signIns),
                                     .permissionId = QStringLiteral("p%1-%2").arg(m_signIns),
                                     .phone = phone,
                                     .replacesStaff = true},
                                    granted);
        }
        test_support::reloadPermissions();
    }

    // The SELECT statements `work` runs.
    QStringList selectsOf(const std::function<void()>& work)
    {
        QStringList seen;
        database->connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>&) {
            if (sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)
                || sql.trimmed().startsWith(QStringLiteral("WITH"), Qt::CaseInsensitive))
                seen << sql;
        });
        work();
        database->connection().setStatementObserver({});
        return seen;
    }

    PosTimeZone m_zone;
    PosRecordingUiHost ui;
    std::map<QString, QString> bills; // number -> sale id
    int m_signIns = 0;
};

// The rows of a loaded state as readable text, for failure messages.
inline std::string describe(const std::vector<QVariantMap>& rows)
{
    std::string out;
    for (const auto& r : rows) {
        out += "{";
        for (auto it = r.begin(); it != r.end(); ++it)
            out += it.key().toStdString() + "=" + it.value().toString().toStdString() + " ";
        out += "}\n";
    }
    return out;
}

} // namespace pos_report_test
