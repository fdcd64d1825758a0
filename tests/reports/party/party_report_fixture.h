#pragma once

#include "composition/api_registrations.h"
#include "composition/money_holders.h"
#include "utils/startup_wait.h"
#include "cubit/cheque/cheque_cubit.h"
#include "cubit/expense/expense_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/purchase/purchase_cubit.h"
#include "composition/party_reports_registrations.h"
#include "cubit/sale/sale_cubit.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/company_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/item_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/user_repository.h"
#include "repositories/warehouse_repository.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/transaction_types_table.h"
#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "platform/ui_host.h"
#include "composition/service_locator.h"
#include "composition/auth_registrations.h"
#include "composition/document_registrations.h"
#include "composition/master_data_registrations.h"
#include "composition/holder_registrations.h"
#include "services/order_number_generator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_file_writer.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "sync/sync_registry.h"
#include "composition/sync_services.h"
#include "composition/transaction_registrations.h"
#include "support/fixture_document_holders.h"
#include "support/fresh_state.h"
#include "support/offline_shop.h"
#include "support/qstring_print.h"
#include "support/report_items.h"
#include "support/report_payments.h"
#include "support/shop_seed.h"
#include "support/temp_app_folders.h"
#include "support/staff_seed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTime>

#include <functional>
#include <memory>
#include <vector>

namespace party_reports_test {

// Every toast the exports show.
class PartyRecordingUiHost : public UiHost {
public:
    struct Toast {
        bool error = false;
        QString message;
    };
    bool hasCurrentScreen() const override { return true; }
    void showSuccess(const QString& message) override { toasts.push_back({false, message}); }
    void showError(const QString& message, bool) override { toasts.push_back({true, message}); }
    std::vector<Toast> toasts;
};

// Keeps what each export handed to the file writer, as a saved file named as the writer names it.
class PartyRecordingWriter : public reports::ReportFileWriter {
public:
    struct Written {
        reports::ReportDocument document;
        reports::ReportFileFormat format = reports::ReportFileFormat::pdf;
        bool temporary = false;
    };
    QCoro::Task<reports::ReportFileOutcome> write(CompanyModel, reports::ReportDocument document, reports::ReportFileFormat format,
                                                  bool temporary) override
    {
        written.push_back({document, format, temporary});
        reports::ReportFileOutcome outcome;
        outcome.status = temporary ? reports::ReportFileOutcome::Status::temporary : reports::ReportFileOutcome::Status::saved;
        outcome.path = document.stem + QStringLiteral("1.pdf");
        co_return outcome;
    }
    QByteArray render(const CompanyModel&, const reports::ReportDocument&, reports::ReportFileFormat) override { return {}; }
    std::vector<Written> written;
};

} // namespace party_reports_test

// A signed-in owner with a real encrypted database, the document, money and party holders in the
// registry, and the master data documents need: a unit, an item, a warehouse, a cash and a bank
// account, an expense category, the current financial year and every ledger transaction type.
// Documents, payments, parties and expenses are written through the program's own holders.
class PartyReportsTest : public test_support::OfflineShopTest, public test_support::DocumentHolders {
public:
    static inline const QString kOtherCompany = QStringLiteral("company-2");

    void SetUp() override
    {
        openShop(QStringLiteral("Shree Traders"));
        auto& locator = getIt();
        registerAuthServices(locator);
        registerTransactionServices(locator);
        registerDocumentServices(locator);
        registerHolderServices(locator);
        registerPartyReportServices(locator);
        writer = std::make_shared<party_reports_test::PartyRecordingWriter>();
        locator.replaceLazySingletonForTests<reports::ReportFileWriter>([w = writer] { return w; });
        UiHost::install(&ui);
        seed();
        signInAs(true);
    }

    void TearDown() override
    {
        UiHost::install(nullptr);
        resetDocumentHolders();
        closeShop();
    }

    static QDateTime at(int month, int day, int hour = 11, int minute = 0)
    {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute));
    }

    void seed()
    {
        const QDateTime t0 = at(3, 1);
        for (const QString& id : {kCompany, kOtherCompany}) {
            CompanyModel c;
            c.id = id;
            c.businessName = id == kCompany ? QStringLiteral("Shree Traders") : QStringLiteral("Other Traders");
            c.updatedAt = t0;
            repo<CompanyRepository>()->insertCompany(c);
        }
        test_support::seedTransactionTypes(*database, {{"tt-po", 1, 2, "Purchase Order"},
                                                       {"tt-pb", 2, 2, "Purchase Bill"},
                                                       {"tt-pr", 3, 1, "Purchase Return"},
                                                       {"tt-so", 4, 1, "Sale Order"},
                                                       {"tt-sb", 5, 1, "Sale Bill"},
                                                       {"tt-sr", 6, 2, "Sale Return"},
                                                       {"tt-obr", 7, 1, "Opening Balance"},
                                                       {"tt-obp", 8, 2, "Opening Balance"},
                                                       {"tt-pin", 9, 1, "Payment In"},
                                                       {"tt-pout", 10, 2, "Payment Out"}});
        test_support::seedFinancialYear(t0);
        test_support::seedUnit(
            {.id = QStringLiteral("u-pcs"), .companyId = kCompany, .name = QStringLiteral("Pieces"), .shortName = QStringLiteral("pcs"), .createdAt = t0});
        ItemModel item = report_items::product(kCompany, QStringLiteral("item-a"), QStringLiteral("Basmati Rice"), QStringLiteral("u-pcs"), t0);
        item.sellingPrice = 100;
        repo<ItemRepository>()->insertItem(item);
        test_support::seedWarehouse({.id = QStringLiteral("wh-1"), .companyId = kCompany, .name = QStringLiteral("Main Godown"), .createdAt = t0});
        test_support::seedAccount({.id = QStringLiteral("acc-cash"), .companyId = kCompany, .type = 2, .name = QStringLiteral("Cash"), .createdAt = t0});
        test_support::seedAccount(
            {.id = QStringLiteral("acc-bank"), .companyId = kCompany, .type = 1, .name = QStringLiteral("HDFC Current"), .createdAt = t0});
        ExpenseCategoryModel category{.id = QStringLiteral("cat-rent"), .companyId = kCompany, .name = QStringLiteral("Shop Rent"),
                                      .isActive = true, .createdBy = kUser, .createdAt = t0};
        repo<ExpenseCategoryRepository>()->insertCategory(category);
    }

    // The owner, or a staff member whose role grants only `granted` (module keys).
    void signInAs(bool owner, const QStringList& granted = {})
    {
        test_support::storeUser(kCompany, kUser, owner ? QStringLiteral("admin") : QStringLiteral("staff"));
        if (!owner)
            test_support::grantOnly({.company = kCompany, .user = kUser, .at = at(3, 1)}, granted);
        test_support::reloadPermissions();
    }

    // A customer of the other company (other-party), "Elsewhere" unless named.
    void storeOtherCompanysParty(const QString& name = QStringLiteral("Elsewhere"))
    {
        PartyModel other{.id = QStringLiteral("other-party"), .companyId = kOtherCompany, .name = name, .type = 1, .createdAt = at(3, 1)};
        repo<PartyRepository>()->insert(other);
    }

    // --- writing the books through the program's holders ----------------------------------------
    QString addParty(const QString& name, qint64 type, double opening = 0.0, qint64 direction = 1,
                     std::optional<QDateTime> asOf = std::nullopt, std::optional<QString> gstin = std::nullopt,
                     std::optional<QString> businessName = std::nullopt)
    {
        auto cubit = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
        PartyForm form{.name = name, .businessName = businessName, .gstin = gstin, .partyType = type, .openingBalance = opening,
                       .balanceDirection = direction, .asOfDate = asOf};
        waitForTask(cubit->addParty(form));
        const auto* created = std::get_if<PartyCreated>(&cubit->state());
        EXPECT_NE(created, nullptr) << "party " << name.toStdString() << " not saved";
        cubit->close();
        return created && created->createdParty.id ? *created->createdParty.id : QString();
    }

    static TransactionPaymentModel pay(qint64 type, double amount, std::optional<QString> account, const QDateTime& when,
                                       std::optional<QString> ref = std::nullopt)
    {
        TransactionPaymentModel p{.paymentType = type, .accountId = std::move(account), .amount = amount, .refNo = std::move(ref),
                                  .paymentDate = when, .paymentStatus = type == 2 ? 1 : 2};
        return p;
    }

    // What a sale and a purchase document of the books here share: the company, warehouse wh-1,
    // year fy-1, the signed-in user as the author and the totals; and their one line of item-a
    // worth `taxable` with `tax` on top.
    template <typename Document>
    static void fillDocument(Document& d, qint64 type, const QString& number, const QDateTime& when, double taxable, double tax)
    {
        d.companyId = kCompany;
        d.type = codeOf<DocumentType>(type);
        d.orderNo = number;
        d.orderDate = when;
        d.warehouseId = QStringLiteral("wh-1");
        d.totalAmount = taxable;
        d.totalTax = tax;
        d.totalAmountWithTax = taxable + tax;
        d.financialYearId = QStringLiteral("fy-1");
        d.createdBy = kUser;
    }
    template <typename Line>
    static Line oneLine(double taxable, double tax)
    {
        Line l;
        l.productId = QStringLiteral("item-a");
        l.quantity = 1;
        l.unitId = QStringLiteral("u-pcs");
        l.pricePerUnit = taxable;
        l.subTotal = l.taxableAmount = taxable;
        l.totalTax = tax;
        l.totalAmount = taxable + tax;
        return l;
    }

    // A sale document (1 order, 2 bill, 3 return, 4 quotation) of one line worth `taxable`, with
    // `tax` on top, dated `when`; its id.
    QString sale(qint64 type, const QString& number, const QString& party, const QDateTime& when, double taxable, double tax,
                 std::vector<TransactionPaymentModel> payments = {}, std::optional<QString> returnOf = std::nullopt,
                 std::optional<QString> prefixId = std::nullopt)
    {
        SaleModel s;
        fillDocument(s, type, number, when, taxable, tax);
        s.status = type == 4 ? DocumentStatus::draft : DocumentStatus::active;
        s.customerId = party;
        s.saleBillId = returnOf;
        s.prefixId = prefixId;
        waitForTask(sales().createSaleOrder({oneLine<SaleItemModel>(taxable, tax)}, Json::array(), std::move(payments), s));
        if (const auto* f = std::get_if<SaleFailure>(&sales().state()))
            ADD_FAILURE() << "sale " << number.toStdString() << ": " << f->error.toStdString();
        return sales().lastSavedId().value_or(QString());
    }

    QString purchase(qint64 type, const QString& number, const QString& party, const QDateTime& when, double taxable, double tax,
                     std::vector<TransactionPaymentModel> payments = {})
    {
        PurchaseModel p;
        fillDocument(p, type, number, when, taxable, tax);
        p.vendorId = party;
        waitForTask(purchases().createPurchaseOrder({}, {}, {oneLine<PurchaseItemModel>(taxable, tax)}, Json::array(), std::move(payments), p));
        if (const auto* f = std::get_if<PurchaseFailure>(&purchases().state()))
            ADD_FAILURE() << "purchase " << number.toStdString() << ": " << f->error.toStdString();
        return purchases().lastSavedId().value_or(QString());
    }

    QString ledgerOfSale(const QString& saleId) { return repo<TransactionRepository>()->getBySaleId(saleId)->id.value_or(QString()); }
    QString ledgerOfPurchase(const QString& id) { return repo<TransactionRepository>()->getByPurchaseId(id)->id.value_or(QString()); }

    // A payment in (1) or out (2) of `party` through the payment holder; `account` empty pays by
    // cheque `chequeNo`. Its ledger transaction's id.
    QString payment(qint64 direction, const QString& party, const QDateTime& when, double amount, const QString& account,
                    const Json& links = Json::array(), std::optional<QString> chequeNo = std::nullopt,
                    const QString& receiptNo = QString())
    {
        auto cubit = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
        PaymentForm form = report_payments::paymentForm(direction, party, when, amount, account, receiptNo);
        form.links = links;
        if (chequeNo) {
            form.paymentMode = 2;
            form.chequeNo = chequeNo;
            form.chequeDate = when;
        }
        const auto before = database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM transactions")).front().readInt(QStringLiteral("n"));
        waitForTask(cubit->createPayment(form));
        if (const auto* e = std::get_if<PaymentError>(&cubit->state()))
            ADD_FAILURE() << "payment: " << e->message.toStdString();
        cubit->close();
        const auto rows = database->customSelect(
            QStringLiteral("SELECT id FROM transactions WHERE party_id = ? AND sale_id IS NULL AND purchase_id IS NULL "
                           "ORDER BY created_at DESC, rowid DESC LIMIT 1"),
            {db::toSql(party)});
        EXPECT_GT(database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM transactions")).front().readInt(QStringLiteral("n")), before);
        return rows.empty() ? QString() : rows.front().readText(QStringLiteral("id"));
    }
    static Json link(const QString& transactionId, double amount)
    {
        return Json::array({Json{{"transactionId", transactionId.toStdString()}, {"amount", amount}}});
    }

    // Marks the cheque of a payment line bounced through the cheque holder.
    void bounceChequeOf(const QString& transactionId)
    {
        QString chequeId;
        for (const auto& l : repo<TransactionPaymentRepository>()->listByTransaction(transactionId))
            if (l.paymentType == 2 && l.id)
                if (const auto c = repo<ChequeRepository>()->getByTransactionPaymentId(*l.id))
                    chequeId = c->id.value_or(QString());
        ASSERT_FALSE(chequeId.isEmpty()) << "no cheque on " << transactionId.toStdString();
        auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
        waitForTask(cheques->loadCheques());
        EXPECT_TRUE(waitForTask(cheques->updateChequeStatus(chequeId, 3)));
        cheques->close();
    }

    // What the party owes the business as the program stores it (negative: what it is owed).
    double storedBalance(const QString& partyId)
    {
        const auto p = repo<PartyRepository>()->getById(partyId);
        const double v = p->totalBalance.value_or(0);
        return p->typeOfBalance.value_or(1) == 2 ? -v : v;
    }

    // The SELECT statements `work` runs.
    QStringList selectsDuring(const std::function<void()>& work)
    {
        QStringList seen;
        database->connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>&) {
            if (sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) || sql.trimmed().startsWith(QStringLiteral("WITH")))
                seen << sql;
        });
        work();
        database->connection().setStatementObserver({});
        return seen;
    }

    // Records the index of every state `cubit` publishes.
    template <typename C>
    std::shared_ptr<std::vector<int>> record(C& cubit)
    {
        auto seen = std::make_shared<std::vector<int>>();
        QObject::connect(&cubit, &CubitBase::changed, &cubit, [seen, c = &cubit] { seen->push_back(int(c->state().index())); });
        return seen;
    }

    std::shared_ptr<party_reports_test::PartyRecordingWriter> writer;
    party_reports_test::PartyRecordingUiHost ui;
    TempAppFolders folders;
};

// The party reports written by the program's own file writer (stamped 1776000000000) into the
// Downloads folder, the save dialog answering the name it suggests (kept in `saved`).
class PartyReportFilesTest : public PartyReportsTest {
protected:
    void SetUp() override
    {
        PartyReportsTest::SetUp();
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>(
            [] { return std::make_shared<reports::GenericReportFileWriter>([] { return qint64(1776000000000); }); });
        PdfRepository::setSaveDialog([this](QString suggested) -> QCoro::Task<std::optional<QString>> {
            saved << suggested;
            co_return QDir(folders.downloads()).filePath(suggested);
        });
    }
    void TearDown() override
    {
        PdfRepository::setSaveDialog({});
        PartyReportsTest::TearDown();
    }
    QStringList saved;
};
