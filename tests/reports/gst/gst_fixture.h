#pragma once

#include "models/gst_split.h"
#include "sale_editor/sale_editor_fixture.h"

#include "cubit/reports/gst_rate_report_cubit.h"
#include "cubit/reports/gstr1_report_cubit.h"
#include "repositories/party_address_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/state_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "support/fixture_toast_recorder.h"
#include "support/report_items.h"
#include "support/fixture_document_holders.h"
#include "support/fixture_tax_rows.h"
#include "platform/ui_host.h"
#include "services/line_items/line_arithmetic.h"
#include "composition/gst_report_registrations.h"
#include "utils/amounts/amount_text.h"

#include <QDate>
#include <QTime>

#include <functional>
#include <iterator>
#include <vector>

// A company in Gujarat with a customer in Gujarat (two live billing addresses, a removed one and a
// shipping address elsewhere), a customer and a supplier in Maharashtra, GST groups for both kinds
// of supply (one with a cess), items with HSN codes, number series, and the GST report services.
// Documents are written through the program's sale and purchase state holders, their lines worked
// out by the grid's line arithmetic, so that stored splits, charges and returns are the program's.
class GstReportTest : public SaleEditorTest, public test_support::DocumentHolders {
protected:
    // The report tests save through their own holders, dropped before the registry goes.
    using test_support::DocumentHolders::purchases;
    using test_support::DocumentHolders::sales;

    static inline const QString kGujarat = QStringLiteral("st-gj");
    static inline const QString kMaharashtra = QStringLiteral("st-mh");

    void SetUp() override
    {
        SaleEditorTest::SetUp();
        registerGstReportServices(getIt());
        const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(9, 0));

        CompanyModel company = *repo<CompanyRepository>()->getCompanyById(kCompany);
        company.businessName = QStringLiteral("Test Co");
        company.gstin = QStringLiteral("24AAACT1234C1Z5");
        company.stateId = kGujarat;
        repo<CompanyRepository>()->upsert(company);

        StateRepository states(database);
        for (const auto& [id, name] : std::vector<std::pair<QString, QString>>{{kGujarat, QStringLiteral("Gujarat")},
                                                                               {kMaharashtra, QStringLiteral("Maharashtra")},
                                                                               {QStringLiteral("st-rj"), QStringLiteral("Rajasthan")},
                                                                               {QStringLiteral("st-ka"), QStringLiteral("Karnataka")}}) {
            StateModel s;
            s.id = id;
            s.name = name;
            s.createdAt = t0;
            states.insert(s);
        }
        // cust-1: a removed billing address (Rajasthan) first, then the live ones, Gujarat first.
        address(QStringLiteral("cust-1"), 1, QStringLiteral("st-rj"), true);
        address(QStringLiteral("cust-1"), 1, kGujarat);
        address(QStringLiteral("cust-1"), 1, kMaharashtra);
        address(QStringLiteral("cust-1"), 2, QStringLiteral("st-ka"));
        address(QStringLiteral("cust-2"), 1, kMaharashtra);
        address(QStringLiteral("supp-1"), 1, kMaharashtra);
        database->customStatement(QStringLiteral("UPDATE parties SET business_name = 'Kiran Traders', gstin = '27AAAPK1234A1Z1' WHERE id = 'cust-2'"));

        rate(QStringLiteral("r-cgst9"), 3, 9);
        rate(QStringLiteral("r-sgst9"), 2, 9);
        rate(QStringLiteral("r-igst18"), 1, 18);
        rate(QStringLiteral("r-cgst2.5"), 3, 2.5);
        rate(QStringLiteral("r-sgst2.5"), 2, 2.5);
        rate(QStringLiteral("r-igst5"), 1, 5);
        rate(QStringLiteral("r-cgst14"), 3, 14);
        rate(QStringLiteral("r-sgst14"), 2, 14);
        rate(QStringLiteral("r-cess12"), 4, 12);
        group(QStringLiteral("g-gst18"), 18, {QStringLiteral("r-cgst9"), QStringLiteral("r-sgst9")});
        group(QStringLiteral("g-igst18"), 18, {QStringLiteral("r-igst18")});
        group(QStringLiteral("g-gst5"), 5, {QStringLiteral("r-cgst2.5"), QStringLiteral("r-sgst2.5")});
        group(QStringLiteral("g-igst5"), 5, {QStringLiteral("r-igst5")});
        group(QStringLiteral("g-gst28cess"), 40, {QStringLiteral("r-cgst14"), QStringLiteral("r-sgst14"), QStringLiteral("r-cess12")});

        item(QStringLiteral("rice"), QStringLiteral("Rice"), QStringLiteral("1006"), QStringLiteral("Basmati"));
        item(QStringLiteral("soap"), QStringLiteral("Soap"), QStringLiteral("3401"), std::nullopt);
        item(QStringLiteral("oil"), QStringLiteral("Oil"), QStringLiteral("1512"), std::nullopt);
        item(QStringLiteral("tea"), QStringLiteral("Tea"), QStringLiteral("0902"), std::nullopt);
        item(QStringLiteral("cigarette"), QStringLiteral("Cigarette"), QStringLiteral("2402"), std::nullopt);

        prefix(QStringLiteral("pf-inv"), 2, QStringLiteral("INV-"));
        prefix(QStringLiteral("pf-cn"), 3, QStringLiteral("CN-"));
        prefix(QStringLiteral("pf-pur"), 5, QStringLiteral("PUR-"));
    }

    void TearDown() override
    {
        UiHost::install(nullptr);
        resetDocumentHolders();
        SaleEditorTest::TearDown();
    }

    // --- master data ---------------------------------------------------------------------------
    void address(const QString& party, qint64 addressType, const QString& state, bool removed = false)
    {
        PartyAddressModel a{.id = QStringLiteral("addr-%1").arg(++m_addresses), .companyId = kCompany, .partyId = party,
                            .addressType = addressType, .address = QStringLiteral("Street %1").arg(m_addresses), .stateId = state,
                            .createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addSecs(m_addresses)};
        if (removed)
            a.deletedAt = a.createdAt;
        repo<PartyAddressRepository>()->insert(a);
    }
    void rate(const QString& id, qint64 type, double value)
    {
        repo<TaxRateRepository>()->insert(test_support::taxRateRow(id, id, type, value, QDateTime(QDate(2026, 3, 1), QTime(9, 0))));
    }
    void group(const QString& id, double value, const QStringList& rates)
    {
        repo<TaxGroupRepository>()->insert(test_support::taxGroupRow(id, id, value, rates, QDateTime(QDate(2026, 3, 1), QTime(9, 0))));
    }
    void item(const QString& id, const QString& name, const QString& hsn, const std::optional<QString>& description)
    {
        ItemModel i = report_items::product(kCompany, id, name, QStringLiteral("u-pcs"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        i.hsnCode = hsn;
        i.description = description;
        i.sellingPrice = 100;
        repo<ItemRepository>()->insertItem(i);
    }
    void prefix(const QString& id, qint64 type, const QString& text)
    {
        PrefixSettingsModel p{.id = id, .companyId = kCompany, .type = codeOf<ModuleType>(type), .financialYearId = kYear, .prefix = text,
                              .createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
        repo<PrefixSettingsRepository>()->insertPrefixSettings(p);
    }

    // --- documents -------------------------------------------------------------------------
    // A line as the grid works it out from quantity, price, discount and the group's rate.
    struct LineSpec {
        QString item;
        double qty = 1;
        double price = 0;
        double discountPct = 0;
        QString group; // empty: no tax
    };
    template <typename Line>
    Line line(const LineSpec& wanted, qint64 priceTaxType)
    {
        double groupRate = 0;
        if (!wanted.group.isEmpty())
            groupRate = repo<TaxGroupRepository>()->getById(wanted.group)->rate;
        // An IGST group is a supply to another state: its tax is the one IGST part.
        const LineArithmetic arithmetic{int(priceTaxType), wanted.group.contains(QLatin1String("igst"))};
        LineTexts t;
        t.qty = amounts::shortestReal(wanted.qty);
        t.price = amounts::shortestReal(wanted.price);
        t.discPct = amounts::fixed2(wanted.discountPct);
        t.discAmt = amounts::fixed2(0);
        t.taxPct = amounts::fixed2(groupRate);
        arithmetic.recalculateDiscount(t);
        arithmetic.recalculateTax(t);
        arithmetic.recalculateAmount(t);
        Line l;
        l.productId = wanted.item;
        l.quantity = wanted.qty;
        l.unitId = QStringLiteral("u-pcs");
        l.pricePerUnit = wanted.price;
        l.priceTaxType = priceTaxType;
        l.discountPercentage = wanted.discountPct;
        l.subTotal = arithmetic.lineSubTotal(t);
        l.totalDiscount = amounts::parseAmount(t.discAmt);
        l.taxableAmount = arithmetic.taxableAmt(t);
        l.totalTax = amounts::parseAmount(t.taxAmt);
        l.totalAmount = amounts::parseAmount(t.total);
        l.taxPercentage = groupRate;
        if (!wanted.group.isEmpty())
            l.taxGroupId = wanted.group;
        return l;
    }
    static AdditionalChargeModel charge(const QString& name, double amount, double taxRate)
    {
        AdditionalChargeModel c;
        c.id = db::newUuidV4();
        c.name = name;
        c.amount = amount;
        c.isTaxable = taxRate > 0;
        c.taxRate = taxRate;
        c.taxAmount = gst_split::chargeTax(amount, c.isTaxable, taxRate, false).rupees();
        return c;
    }
    // The header figures the editor stores: total with tax and round-off, line and charge tax.
    template <typename Header, typename Line>
    static void totals(Header& h, const std::vector<Line>& lines, const std::vector<AdditionalChargeModel>& charges)
    {
        double sub = 0, tax = 0, discount = 0;
        for (const Line& l : lines) {
            sub += l.subTotal;
            tax += l.totalTax;
            discount += l.totalDiscount;
        }
        const double pre = sub + tax - discount + document_totals::extraChargesAmount(charges) + document_totals::extraChargesTax(charges, false);
        h.totalAmount = h.totalAmountWithTax = pre + document_totals::roundOff(pre, true);
        h.totalTax = tax + document_totals::extraChargesTax(charges, false);
        h.totalDiscount = discount;
    }

    struct SaleSpec {
        qint64 type = 2;
        QString number;
        QDateTime when;
        QString customer = QStringLiteral("cust-1");
        qint64 priceTaxType = 2;
        std::vector<LineSpec> lines;
        std::vector<AdditionalChargeModel> charges;
        std::optional<QString> saleBillId;
        QString company = kCompany;
        // Another number series (a bill of an earlier financial year).
        std::optional<QString> prefixId;
        std::optional<QString> financialYearId;
    };
    SaleModel saleModel(const SaleSpec& spec, const std::vector<SaleItemModel>& lines)
    {
        SaleModel s = saleHeader(spec.type, 0, spec.number, spec.customer);
        s.companyId = spec.company;
        s.orderDate = spec.when;
        s.priceTaxType = spec.priceTaxType;
        s.prefixId = spec.type == 3 ? QStringLiteral("pf-cn") : QStringLiteral("pf-inv");
        s.saleBillId = spec.saleBillId;
        if (spec.prefixId)
            s.prefixId = spec.prefixId;
        if (spec.financialYearId)
            s.financialYearId = *spec.financialYearId;
        totals(s, lines, spec.charges);
        return s;
    }
    QString saveSale(const SaleSpec& spec)
    {
        std::vector<SaleItemModel> lines;
        for (const LineSpec& l : spec.lines)
            lines.push_back(line<SaleItemModel>(l, spec.priceTaxType));
        const SaleModel header = saleModel(spec, lines);
        waitForTask(sales().createSaleOrder(lines, Json::array(), {}, header, spec.charges));
        EXPECT_EQ(failureOf(sales()), QString()) << spec.number.toStdString();
        return sales().lastSavedId().value_or(QString());
    }
    // Saves the stored document again with `keep` of its lines (by item) and its charges.
    void editSaleKeeping(const QString& id, const QStringList& keep)
    {
        std::vector<SaleItemModel> lines;
        for (const SaleItemModel& l : repo<SaleItemRepository>()->getBySaleId(id))
            if (keep.contains(l.productId))
                lines.push_back(l);
        const auto stored = repo<SaleRepository>()->getById(id);
        if (!stored) {
            ADD_FAILURE() << "no stored sale " << id.toStdString();
            return;
        }
        SaleModel header = *stored;
        const std::vector<AdditionalChargeModel> charges = repo<SaleAdditionalChargeRepository>()->getBySaleId(id);
        totals(header, lines, charges);
        waitForTask(sales().updateSale(header, lines, {}, Json::array(), charges, std::nullopt));
        EXPECT_EQ(failureOf(sales()), QString());
    }

    struct PurchaseSpec {
        qint64 type = 2;
        QString number;
        QDateTime when;
        qint64 priceTaxType = 2;
        std::vector<LineSpec> lines;
        std::vector<AdditionalChargeModel> charges;
    };
    QString savePurchase(const PurchaseSpec& spec)
    {
        std::vector<PurchaseItemModel> lines;
        for (const LineSpec& l : spec.lines)
            lines.push_back(line<PurchaseItemModel>(l, spec.priceTaxType));
        PurchaseModel p = purchaseHeader(spec.type, 0, spec.number);
        p.orderDate = spec.when;
        p.priceTaxType = spec.priceTaxType;
        p.prefixId = QStringLiteral("pf-pur");
        totals(p, lines, spec.charges);
        waitForTask(purchases().createPurchaseOrder(spec.charges, {}, lines, Json::array(), {}, p));
        EXPECT_EQ(failureOfPurchase(purchases()), QString()) << spec.number.toStdString();
        return purchases().lastSavedId().value_or(QString());
    }

    static QDateTime at(int month, int day, int hour = 10, int minute = 0)
    {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute));
    }

    // The documents the sums tests start from and then edit, return and delete.
    struct SumsShop {
        QString bill1, bill2, bill3, purchase1, purchase2;
    };
    // An intra-state bill with a taxed and an untaxed charge.
    void saveIntraStateBill(SumsShop& shop)
    {
        shop.bill1 = saveSale({2, QStringLiteral("1"), at(4, 2), QStringLiteral("cust-1"), 2,
                               {{QStringLiteral("rice"), 2, 100, 0, QStringLiteral("g-gst5")}, {QStringLiteral("soap"), 3, 45.5, 10, QStringLiteral("g-gst18")},
                                {QStringLiteral("tea"), 1, 80}},
                               {charge(QStringLiteral("Freight"), 100, 18), charge(QStringLiteral("Packing"), 20, 0)}});
    }
    // An inter-state bill with a cess line, on the last minute of April.
    void saveInterStateBill(SumsShop& shop)
    {
        shop.bill2 = saveSale({2, QStringLiteral("2"), at(4, 30, 23, 59), QStringLiteral("cust-2"), 1,
                               {{QStringLiteral("oil"), 4, 250, 0, QStringLiteral("g-igst18")}, {QStringLiteral("cigarette"), 10, 30, 0, QStringLiteral("g-gst28cess")}},
                               {charge(QStringLiteral("Freight"), 50, 18)}});
    }
    // A bill on the first minute of May, a purchase of April with a charge and one of May.
    void saveNextMonthBillAndPurchases(SumsShop& shop)
    {
        shop.bill3 = saveSale({2, QStringLiteral("3"), at(5, 1, 0, 0), QStringLiteral("cust-1"), 2, {{QStringLiteral("rice"), 1, 999.99, 0, QStringLiteral("g-gst5")}}});
        shop.purchase1 = savePurchase({2, QStringLiteral("P1"), at(4, 5), 2,
                                       {{QStringLiteral("oil"), 10, 200, 0, QStringLiteral("g-igst18")}, {QStringLiteral("rice"), 5, 90, 0, QStringLiteral("g-gst5")}},
                                       {charge(QStringLiteral("Cartage"), 75, 5)}});
        shop.purchase2 = savePurchase({2, QStringLiteral("P2"), at(5, 20), 2, {{QStringLiteral("tea"), 2, 60, 0, QStringLiteral("g-gst5")}}});
    }
    // A named write of a sums test, checked after it runs.
    struct SumsStep {
        const char* name;
        std::function<void()> run;
    };
    // The shop's first writes (the three methods above), then `more`.
    std::vector<SumsStep> afterFirstWrites(SumsShop& shop, std::vector<SumsStep> more)
    {
        std::vector<SumsStep> steps{
            {"an intra-state bill with charges", [this, &shop] { saveIntraStateBill(shop); }},
            {"an inter-state bill with a cess line", [this, &shop] { saveInterStateBill(shop); }},
            {"a bill of the next month and purchases", [this, &shop] { saveNextMonthBillAndPurchases(shop); }},
        };
        steps.insert(steps.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        return steps;
    }
    void deletePurchase(const QString& id)
    {
        const auto deleted = waitForTask(purchases().deletePurchaseOrder(id));
        EXPECT_TRUE(deleted.has_value());
    }
    void savePurchaseReturn() { savePurchase({3, QStringLiteral("R1"), at(5, 7), 2, {{QStringLiteral("oil"), 1, 200, 0, QStringLiteral("g-igst18")}}}); }
    // A return of one oil line of the inter-state bill.
    void returnPartOf(const QString& bill)
    {
        saveSale({3, QStringLiteral("1"), at(5, 3), QStringLiteral("cust-2"), 1, {{QStringLiteral("oil"), 1, 250, 0, QStringLiteral("g-igst18")}}, {}, bill});
    }
    // The rice line of `bill` given a tax split that cannot be read, written straight to the file.
    void spoilRiceSplit(const QString& bill)
    {
        database->customStatement(QStringLiteral("UPDATE sale_items SET tax_rate = 'not json' WHERE sale_id = ? AND product_id = 'rice'"), {db::toSql(bill)});
    }

    // A staff member with the modules `keys` (none: no right at all) instead of the owner.
    void signInAsStaff(const QStringList& keys)
    {
        const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
        database->customStatement(QStringLiteral("UPDATE users SET user_type = 'staff'"));
        database->customStatement(QStringLiteral("INSERT OR IGNORE INTO roles (role_id, name, company_id, created_at, updated_at) VALUES ('role-1', 'Clerk', ?, ?, ?)"),
                                  {db::toSql(kCompany), db::toSql(now), db::toSql(now)});
        database->customStatement(QStringLiteral("INSERT OR IGNORE INTO staffs (staff_id, user_id, name, phone, role_id, company_id, created_at, updated_at) "
                                                 "VALUES ('staff-1', ?, 'Clerk', '9000000001', 'role-1', ?, ?, ?)"),
                                  {db::toSql(kUser), db::toSql(kCompany), db::toSql(now), db::toSql(now)});
        database->customStatement(QStringLiteral("INSERT OR IGNORE INTO module_groups (module_group_id, name, created_at, updated_at) VALUES ('group-1', 'Reports', ?, ?)"),
                                  {db::toSql(now), db::toSql(now)});
        database->customStatement(QStringLiteral("DELETE FROM role_permissions"));
        int n = 0;
        for (const QString& key : keys) {
            const QString module = QStringLiteral("module-") + key;
            ++n;
            database->customStatement(QStringLiteral("INSERT OR IGNORE INTO modules (module_id, module_group_id, name, module_key, created_at, updated_at) "
                                                     "VALUES (?, 'group-1', ?, ?, ?, ?)"),
                                      {db::toSql(module), db::toSql(key), db::toSql(key), db::toSql(now), db::toSql(now)});
            database->customStatement(QStringLiteral("INSERT INTO role_permissions (role_permission_id, role_id, module_id, created_at, updated_at) "
                                                     "VALUES (?, 'role-1', ?, ?, ?)"),
                                      {db::toSql(QStringLiteral("grant-%1").arg(n)), db::toSql(module), db::toSql(now), db::toSql(now)});
        }
        getIt().get<StaffPermissionService>()->clear();
    }

    int m_addresses = 0;
};

// Records the toasts an export shows.
class GstRecordingUiHost : public test_support::ToastRecorder {
public:
    GstRecordingUiHost() : ToastRecorder(false) {}
};
