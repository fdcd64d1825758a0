#pragma once

#include "documents/document_fixture.h"

#include "cubit/reports/report_support.h"
#include "composition/sales_report_registrations.h"
#include "repositories/company_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "db/tables/party_addresses_table.h"
#include "db/tables/prefix_settings_table.h"
#include "models/tax_model.h"
#include "platform/ui_host.h"
#include "api/api_client.h"
#include "repositories/staff_company_repository.h"
#include "services/reports/report_file_writer.h"
#include "services/staff_permission_service.h"
#include "support/fixture_toast_recorder.h"
#include "support/fixture_document_holders.h"
#include "support/staff_seed.h"

#include <QDate>

#include <functional>
#include <vector>

// The document fixture with what the sales, purchase and expense reports read besides the
// documents: the company (in Gujarat) with an owner signed in, billing addresses (cust-1 and
// supp-1 in Gujarat, cust-2 in Maharashtra), document prefixes, the GST groups whose splits the
// lines store, and the report services in the registry. Documents are written through the sale
// and purchase state holders, as the editors save them.
class SalesReportTest : public DocumentTest, public test_support::DocumentHolders {
protected:
    // The report tests save through their own holders, dropped before the registry goes.
    using test_support::DocumentHolders::purchases;
    using test_support::DocumentHolders::sales;

    // What the state holders told the user.
    using Toasts = test_support::ToastRecorder;

    // Keeps the documents it is given instead of writing files.
    class KeptWriter : public reports::ReportFileWriter {
    public:
        QCoro::Task<reports::ReportFileOutcome> write(CompanyModel, reports::ReportDocument document, reports::ReportFileFormat format,
                                                      bool temporary) override
        {
            documents.push_back(document);
            formats.push_back(format);
            co_return reports::ReportFileOutcome{temporary ? reports::ReportFileOutcome::Status::temporary
                                                           : reports::ReportFileOutcome::Status::saved,
                                                 QStringLiteral("/kept")};
        }
        QByteArray render(const CompanyModel&, const reports::ReportDocument&, reports::ReportFileFormat) override { return {}; }
        std::vector<reports::ReportDocument> documents;
        std::vector<reports::ReportFileFormat> formats;
    };

    void SetUp() override
    {
        DocumentTest::SetUp();
        if (withPermissions())
            registerPermissions();
        else
            getIt().registerLazySingleton<CompanyRepository>([] { return std::make_shared<CompanyRepository>(getIt().get<AppDatabase>()); });
        registerSalesReportServices(getIt());
        CompanyModel c{.id = kCompany, .businessName = QStringLiteral("Shree Traders"), .stateId = QStringLiteral("st-gj"),
                       .updatedAt = QDateTime::currentDateTimeUtc()};
        repo<CompanyRepository>()->insertCompany(c);
        if (withPermissions()) {
            addUser(QStringLiteral("admin"));
            waitForTask(getIt().get<StaffPermissionService>()->initialize());
        }
        billingAddress(QStringLiteral("cust-1"), QStringLiteral("st-gj"));
        billingAddress(QStringLiteral("cust-2"), QStringLiteral("st-mh"));
        billingAddress(QStringLiteral("supp-1"), QStringLiteral("st-gj"));
        prefix(QStringLiteral("pfx-sale"), 2, QStringLiteral("SB/"));
        prefix(QStringLiteral("pfx-return"), 3, QStringLiteral("SR/"));
        prefix(QStringLiteral("pfx-purchase"), 2, QStringLiteral("PB/"));
        prefix(QStringLiteral("pfx-expense"), 9, QStringLiteral("EXP-"));
        UiHost::install(&toasts);
    }
    void TearDown() override
    {
        UiHost::install(nullptr);
        resetDocumentHolders();
        DocumentTest::TearDown();
    }

    // Without the permission service (a headless tool) every report may be opened.
    virtual bool withPermissions() const { return true; }

    // The signed-in user's permissions and the records they are read from.
    void registerPermissions() { test_support::registerRights(); }

    static QDateTime april(int day, int hour = 10, int minute = 0) { return QDateTime(QDate(2026, 4, day), QTime(hour, minute)); }
    static reports::ReportPeriod aprilPeriod()
    {
        return {QDateTime(QDate(2026, 4, 1), QTime(0, 0)), QDateTime(QDate(2026, 4, 30), QTime(23, 59, 59))};
    }

    void addUser(const QString& type) { test_support::storeUser(kCompany, kUser, type); }
    // Signs the user in again as a staff member whose role grants only `keys`.
    void becomeStaff(const QStringList& keys)
    {
        addUser(QStringLiteral("staff"));
        ++m_roles;
        const QString role = QStringLiteral("role-%1").arg(m_roles);
        test_support::grantOnly({.company = kCompany,
                                 .user = kUser,
                                 .group = QStringLiteral("g-%1").arg(m_roles),
                                 .groupName = QStringLiteral("Reports"),
                                 .role = role,
                                 .roleName = role,
                                 .staff = QStringLiteral("s-%1").arg(m_roles),
                                 .moduleId = QStringLiteral("m-%1"),
                                 .permissionId = QStringLiteral("p-%1"),
                                 .firstKey = m_modules + 1,
                                 .replacesStaff = true},
                                keys);
        m_modules += int(keys.size());
        test_support::reloadPermissions();
    }

    // Customer `id` of the company, named as its id, with no address and nothing owed.
    static void storeBareCustomer(const QString& id)
    {
        PartyModel p{.id = id, .companyId = kCompany, .name = id, .type = 1, .totalBalance = 0, .typeOfBalance = 1,
                     .createdAt = QDateTime::currentDateTimeUtc()};
        test_support::seedParty(std::move(p));
    }

    void billingAddress(const QString& party, const QString& state)
    {
        auto c = PartyAddressesCompanion::insert(kCompany, party, 1, 1, QStringLiteral("Main road"));
        c.stateId = state;
        database->insert(database->partyAddresses(), c);
    }
    void prefix(const QString& id, qint64 type, const QString& text)
    {
        auto c = PrefixSettingsCompanion::insert(kCompany, type, kYear, text);
        c.id = id;
        database->insert(database->prefixSettings(), c);
    }

    // A line taxed by a group of `rate` % (split by the program's one writer of the stored split):
    // within the state CGST and SGST halves, to another state IGST. `taxable` and `tax` as the
    // editor stores them; `split` replaces the stored split text when given.
    template <typename Line>
    static Line taxed(Line l, double taxable, double tax, double rate, bool interState, std::optional<QString> split = std::nullopt)
    {
        std::vector<TaxRateModel> rates;
        TaxGroupModel group;
        group.rate = rate;
        auto addRate = [&](const QString& id, qint64 type, double r) {
            TaxRateModel t;
            t.id = id;
            t.type = type;
            t.rate = r;
            rates.push_back(t);
            group.taxRates << id;
        };
        if (interState) {
            addRate(QStringLiteral("igst"), 1, rate);
        } else {
            addRate(QStringLiteral("cgst"), 3, rate / 2);
            addRate(QStringLiteral("sgst"), 2, rate / 2);
        }
        l.taxableAmount = taxable;
        l.totalTax = tax;
        l.taxPercentage = rate;
        l.totalAmount = taxable + tax;
        l.taxRate = split ? *split : PurchaseItemModel::buildTaxRateJson(rates, group, tax);
        return l;
    }
    static AdditionalChargeModel charge(const QString& name, double amount, double rate)
    {
        AdditionalChargeModel c{.name = name, .amount = amount, .isTaxable = rate > 0, .taxRate = rate};
        return c;
    }

    // Saves a sale document dated `when` and returns its id.
    QString saveSale(qint64 type, const QString& number, const QDateTime& when, const QString& customer, double total,
                     std::vector<SaleItemModel> lines, std::vector<AdditionalChargeModel> charges = {},
                     std::vector<TransactionPaymentModel> payments = {}, std::optional<QString> billId = std::nullopt)
    {
        SaleModel s = saleHeader(type, total, number, customer);
        s.orderDate = when;
        s.prefixId = type == 3 ? QStringLiteral("pfx-return") : QStringLiteral("pfx-sale");
        s.saleBillId = billId;
        s.advanceAmount = 0;
        for (const auto& p : payments)
            s.advanceAmount += p.amount;
        s.balanceAmount = total - s.advanceAmount;
        waitForTask(sales().createSaleOrder(std::move(lines), Json::array(), std::move(payments), s, std::move(charges)));
        EXPECT_EQ(failureOf(sales()), QString()) << number.toStdString();
        return sales().lastSavedId().value_or(QString());
    }
    QString savePurchase(const QString& number, const QDateTime& when, double total, std::vector<PurchaseItemModel> lines,
                         std::vector<AdditionalChargeModel> charges = {}, std::vector<TransactionPaymentModel> payments = {},
                         qint64 type = 2)
    {
        PurchaseModel p = purchaseHeader(type, total, number);
        p.orderDate = when;
        p.prefixId = QStringLiteral("pfx-purchase");
        p.advanceAmount = 0;
        for (const auto& pay : payments)
            p.advanceAmount += pay.amount;
        p.balanceAmount = total - p.advanceAmount;
        waitForTask(purchases().createPurchaseOrder(std::move(charges), {}, std::move(lines), Json::array(), std::move(payments), p));
        EXPECT_EQ(failureOfPurchase(purchases()), QString()) << number.toStdString();
        return scalarText(QStringLiteral("SELECT id FROM purchases WHERE order_no = ? AND deleted_at IS NULL"), {db::toSql(number)});
    }
    QString scalarText(const QString& sql, const std::vector<db::SqlValue>& args = {})
    {
        const auto r = rows(sql, args);
        return r.empty() ? QString() : db::textFromSql(r.front().values().front());
    }

    void addExpenseCategory(const QString& id, const QString& name, std::optional<QString> parent, const QString& company = kCompany)
    {
        test_support::seedExpenseCategory({.id = id, .companyId = company, .name = name, .parentCategoryId = std::move(parent), .createdBy = kUser});
    }
    void addExpense(const QString& id, const QDateTime& when, const QString& category, double total, qint64 mode = 1,
                    qint64 status = 3, std::optional<QString> vendor = std::nullopt, std::optional<QString> reference = std::nullopt,
                    const QString& company = kCompany)
    {
        ExpenseModel e{.id = id, .companyId = company, .financialYearId = kYear, .expenseNo = id.toUpper(), .expenseDate = when,
                       .expenseCategoryId = category, .vendorId = std::move(vendor), .title = QStringLiteral("Title of ") + id,
                       .referenceNo = std::move(reference), .amount = total, .totalAmount = total, .paymentMode = mode, .status = status,
                       .prefixId = QStringLiteral("pfx-expense"), .createdBy = kUser, .createdAt = QDateTime::currentDateTimeUtc()};
        repo<ExpenseRepository>()->insertExpense(e);
    }

    template <typename Holder>
    std::unique_ptr<Holder> holder()
    {
        return getIt().create<Holder>();
    }
    std::shared_ptr<KeptWriter> keepWrittenFiles()
    {
        auto writer = std::make_shared<KeptWriter>();
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([writer] { return writer; });
        return writer;
    }
    // The documents an export hands the registry's writer, kept instead of written.
    std::vector<reports::ReportDocument> documentsHandedOver(const std::function<void()>& exportIt)
    {
        auto kept = keepWrittenFiles();
        exportIt();
        return kept->documents;
    }

    // A staff role's keys and whether they open the invoice register: another report's key or none
    // is refused, the register's own key or all the reports is allowed.
    struct ReportGrant {
        QStringList keys;
        bool allowed;
    };
    static std::vector<ReportGrant> invoiceRegisterGrants()
    {
        return {{{QStringLiteral("purchase_report")}, false}, {{}, false}, {{QStringLiteral("sales_report")}, true}, {{QStringLiteral("reports")}, true}};
    }

    Toasts toasts;
    int m_roles = 0;
    int m_modules = 0;
};
