// Every figure of a bill to the paisa, the same on every face: each GST part of a line is its
// taxable value times the part's rate rounded (CGST = SGST), the line's tax is the sum of its parts,
// a price with tax inside keeps the line's total, and the bill's figures are sums of its stored
// lines, with the round-off taken from the amount as shown. Each case is keyed through the line
// state of the desktop grid and of the phone cards of the sale and the purchase editor, saved by
// the editor holder into the encrypted file, and read back from the stored rows and the invoice's
// printable data. All cases of a face are saved into one file, which is then read back as the
// user's files and reports show it: the invoice PDF the program writes (its text by pdftotext),
// GSTR-1 (sale faces), the GST rate report and the Tally voucher export, every figure the
// hand-worked one and none of the old arithmetic's.

#include "purchase_editor_fixture.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "repositories/gst_rate_report_repository.h"
#include "repositories/gstr1_report_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/state_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "models/gst_split.h"
#include "platform/file_dialogs.h"
#include "platform/layout_mode.h"
#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "screens/purchase_editor/mobile/purchase_order_items_section.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "composition/pdf_registrations.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "services/tally/export_repository.h"
#include "support/fixture_tax_rows.h"
#include "support/report_tool.h"
#include "support/wait_and_shots.h"
#include "tally/tally_support.h"
#include "utils/amounts/amount_text.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"
#include "widgets/line_items/order_item_table.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>

namespace {

struct LineIn {
    const char* item;
    const char* qty;
    const char* price;
    const char* discPct = "";
};

// A stored line's figures as worked by hand.
struct LineOut {
    double subTotal, discount, taxable, cgst, sgst, igst, tax, total;
};

struct Case {
    const char* name;
    std::vector<LineIn> lines;
    std::vector<LineOut> expected;
    double totalTax;
    double total;
    bool taxInside = false;
    bool otherState = false;
    // A taxable charge (name, amount, rate), when the bill has one.
    std::optional<std::tuple<const char*, double, double>> charge = std::nullopt;
    // A return (of a sale or a purchase) instead of a bill.
    bool isReturn = false;
    // Figures the old arithmetic gave and no file of the bill may show.
    std::vector<double> never = {};
};

// Each figure worked by hand: a part is the taxable value x the part's rate, rounded half away
// from zero; the line's tax is the sum of its parts; the bill's figures are sums of its lines and
// charges; the round-off takes the amount as shown to the whole rupee.
const Case kCases[] = {
    // 7.60 x 6 % = 0.456 -> 0.46 each, 0.92 a line, 8.52; the bill 1.84 and 17.04 -> 17.00. (The
    // old split of a 0.91 line tax gave 0.46 + 0.45.)
    {"7.60 x 2 lines at 12 %", {{"t12", "1", "7.60"}, {"u12", "1", "7.60"}},
     {{7.60, 0, 7.60, 0.46, 0.46, 0, 0.92, 8.52}, {7.60, 0, 7.60, 0.46, 0.46, 0, 0.92, 8.52}}, 1.84, 17.00, false, false, std::nullopt,
     false, {0.45, 0.91}},
    // 62.51 x 9 % = 5.6259 -> 5.63 each, 11.26; 73.77 -> 74.00. (Old: 5.63 + 5.62.)
    {"62.51 at 18 %", {{"t18", "1", "62.51"}}, {{62.51, 0, 62.51, 5.63, 5.63, 0, 11.26, 73.77}}, 11.26, 74.00, false, false, std::nullopt,
     false, {5.62, 11.25}},
    // 419.61 x 9 % = 37.7649 -> 37.76 each, 75.52; 495.13 -> 495.00. (Old: 75.53 as 37.77 + 37.76.)
    {"419.61 at 18 %", {{"t18", "1", "419.61"}}, {{419.61, 0, 419.61, 37.76, 37.76, 0, 75.52, 495.13}}, 75.52, 495.00, false, false,
     std::nullopt, false, {37.77, 75.53}},
    // 677.68 x 9 % = 60.9912 -> 60.99 each, 121.98; 69.98 x 14 % = 9.7972 -> 9.80 each, 19.60; the
    // bill 141.58 and 889.24 -> 889.00. (Old: 19.59 a line, 141.57 printed.)
    {"677.68 at 18 % and 2 x 34.99 at 28 %", {{"t18", "1", "677.68"}, {"t28", "2", "34.99"}},
     {{677.68, 0, 677.68, 60.99, 60.99, 0, 121.98, 799.66}, {69.98, 0, 69.98, 9.80, 9.80, 0, 19.60, 89.58}}, 141.58, 889.00, false, false,
     std::nullopt, false, {19.59, 141.57}},
    // 2,859.4965 shows as 2,859.50, which rounds up to 2,860.00 (+0.50). (Old: -0.50 to 2,859.00.)
    {"an exempt 2,859.4965 shown as 2,859.50 rounds up", {{"tex", "1", "2859.4965"}}, {{2859.50, 0, 2859.50, 0, 0, 0, 0, 2859.50}}, 0,
     2860.00, false, false, std::nullopt, false, {2859.00, -0.50}},
    // 100.00 x 9 / 118 = 7.6271 -> 7.63 each, 15.26; taxable 100.00 - 15.26 = 84.74. (Old: 84.75 and 15.25.)
    {"100.00 with 18 % inside", {{"t18", "1", "100"}}, {{84.74, 0, 84.74, 7.63, 7.63, 0, 15.26, 100.00}}, 15.26, 100.00, true, false,
     std::nullopt, false, {84.75, 15.25}},
    // 2 x 100 = 200.00 less 10 % = 180.00; 180.00 x 9 / 118 = 13.7288 -> 13.73 each, 27.46; taxable
    // 180.00 - 27.46 = 152.54; before the discount 200 / 1.18 = 169.49, so the discount 16.95.
    {"2 x 100 with 18 % inside, 10 % off", {{"t18", "2", "100", "10"}}, {{169.49, 16.95, 152.54, 13.73, 13.73, 0, 27.46, 180.00}}, 27.46,
     180.00, true},
    // 3 x 33.33 = 99.99, 10 % = 9.999 -> 10.00 off, 89.99; x 6 % = 5.3994 -> 5.40 each, 10.80;
    // 100.79 -> 101.00.
    {"3 x 33.33 at 12 %, 10 % off", {{"t12", "3", "33.33", "10"}}, {{99.99, 10.00, 89.99, 5.40, 5.40, 0, 10.80, 100.79}}, 10.80, 101.00},
    // 62.51 x 18 % = 11.2518 -> 11.25 IGST; 73.76 -> 74.00.
    {"62.51 at 18 % to another state", {{"t18", "1", "62.51"}}, {{62.51, 0, 62.51, 0, 0, 11.25, 11.25, 73.76}}, 11.25, 74.00, false, true,
     std::nullopt, false, {5.63, 5.62}},
    // 3 x 12.50 = 37.50 at 0 % and 30.00 exempt: no tax; 67.50 -> 68.00.
    {"a 0 % line and an exempt line", {{"t0", "3", "12.50"}, {"tex", "1", "30"}},
     {{37.50, 0, 37.50, 0, 0, 0, 0, 37.50}, {30, 0, 30, 0, 0, 0, 0, 30}}, 0, 68.00},
    // The line as above (5.63 each); the freight 10.55 x 9 % = 0.9495 -> 0.95 each, 1.90; the bill's
    // tax 11.26 + 1.90 = 13.16; 73.77 + 10.55 + 1.90 = 86.22 -> 86.00.
    {"62.51 at 18 % with freight of 10.55 at 18 %", {{"t18", "1", "62.51"}}, {{62.51, 0, 62.51, 5.63, 5.63, 0, 11.26, 73.77}}, 13.16, 86.00,
     false, false, std::tuple{"Freight", 10.55, 18.0}, false, {5.62}},
    // The line's 5.63 each; the packing 7.60 x 6 % = 0.456 -> 0.46 each, 0.92 (the old charge tax
    // 7.60 x 12 % = 0.912 -> 0.91 halved into 0.46 + 0.45); the bill's tax 11.26 + 0.92 = 12.18;
    // 73.77 + 7.60 + 0.92 = 82.29 -> 82.00.
    {"62.51 at 18 % with packing of 7.60 at 12 %", {{"t18", "1", "62.51"}}, {{62.51, 0, 62.51, 5.63, 5.63, 0, 11.26, 73.77}}, 12.18, 82.00,
     false, false, std::tuple{"Packing", 7.60, 12.0}, false, {5.62, 0.45, 0.91, 12.17}},
    // IGST 11.25 on the line (as above); the packing 7.60 x 12 % = 0.912 -> 0.91 IGST; the bill's
    // tax 12.16; 73.76 + 7.60 + 0.91 = 82.27 -> 82.00.
    {"62.51 at 18 % with packing of 7.60 at 12 % to another state", {{"t18", "1", "62.51"}}, {{62.51, 0, 62.51, 0, 0, 11.25, 11.25, 73.76}},
     12.16, 82.00, false, true, std::tuple{"Packing", 7.60, 12.0}, false, {5.63, 5.62}},
    // A return: 62.51 x 9 % = 5.6259 -> 5.63 each, 11.26, 73.77; 7.60 x 6 % = 0.456 -> 0.46 each,
    // 0.92, 8.52; the return's tax 12.18; 82.29 -> 82.00.
    {"a return of 62.51 at 18 % and 7.60 at 12 %", {{"t18", "1", "62.51"}, {"t12", "1", "7.60"}},
     {{62.51, 0, 62.51, 5.63, 5.63, 0, 11.26, 73.77}, {7.60, 0, 7.60, 0.46, 0.46, 0, 0.92, 8.52}}, 12.18, 82.00, false, false, std::nullopt,
     true, {5.62, 0.45, 12.17}},
    // A return to another state: 419.61 x 18 % = 75.5298 -> 75.53 IGST; 495.14 -> 495.00.
    {"a return of 419.61 at 18 % to another state", {{"t18", "1", "419.61"}}, {{419.61, 0, 419.61, 0, 0, 75.53, 75.53, 495.14}}, 75.53,
     495.00, false, true, std::nullopt, true, {37.76, 37.77}},
};

// A saved document of a case.
struct SavedCase {
    const Case* c;
    QString id;
};

// The parts of a case's charge: within the state each half is the amount x half the rate,
// rounded (10.55 x 9 % = 0.9495 -> 0.95), to another state IGST is the amount x the rate.
struct ChargeOut {
    double cgst = 0, sgst = 0, igst = 0;
};
ChargeOut chargeOf(const Case& c)
{
    if (!c.charge)
        return {};
    const auto amount = amounts::Money::roundedFrom(std::get<1>(*c.charge));
    const double rate = std::get<2>(*c.charge);
    if (c.otherState)
        return {0, 0, amount.percentOf(rate).rupees()};
    const double half = amount.percentOf(rate / 2).rupees();
    return {half, half, 0};
}

// The rate of the case items' tax groups.
double rateOfItem(const char* item)
{
    const QString id = QString::fromLatin1(item);
    if (id == QLatin1String("tex"))
        return 0;
    return id.mid(1).toDouble();
}

qint64 paisaOf(double rupees)
{
    return amounts::Money::roundedFrom(rupees).paise();
}

// Every figure written in a text ("1,234.56", "-0.50", "₹17.00"), in paise.
std::multiset<qint64> paisaFiguresIn(QString text)
{
    static const QRegularExpression number(QStringLiteral("(?<![\\w.])-?\\d[\\d,]*(\\.\\d+)?(?![\\w])"));
    text.remove(QChar(0x20B9));
    std::multiset<qint64> out;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        QString n = it.next().captured(0);
        n.remove(QLatin1Char(','));
        bool ok = false;
        const double v = n.toDouble(&ok);
        if (ok)
            out.insert(paisaOf(v));
    }
    return out;
}

// One editor page with its line state: the desktop page or the phone page of a side.
class Face {
public:
    virtual ~Face() = default;
    virtual OrderItemTableState& grid() = 0;
    virtual void choose(const QString& partyId) = 0;
    virtual void pricesWithTax() = 0;
    virtual void charges(std::vector<AdditionalChargeModel> charges) = 0;
    // Saves through the editor holder; the stored id, or none with the messages shown.
    virtual std::optional<QString> save(QStringList& errors) = 0;
    virtual bool ready() = 0;
};

template <typename Screen>
class ScreenFace : public Face {
public:
    ScreenFace(std::unique_ptr<Screen> screen, std::function<OrderItemTableState&(Screen&)> grid, QSize size)
        : m_screen(std::move(screen))
        , m_grid(std::move(grid))
    {
        m_screen->resize(size);
        m_screen->show();
    }
    OrderItemTableState& grid() override { return m_grid(*m_screen); }
    bool ready() override
    {
        const auto& s = m_screen->cubit()->state();
        return !s.warehouses.empty() && !s.parties.empty() && s.selectedWarehouse && !grid().itemChoices().empty()
               && grid().taxGroups().has_value();
    }
    void choose(const QString& partyId) override { m_screen->cubit()->selectParty(getIt().get<PartyRepository>()->getById(partyId)); }
    void pricesWithTax() override
    {
        m_screen->cubit()->setPriceTaxType(1);
        QTest::qWait(10);
        grid().setPriceTaxType(1);
    }
    void charges(std::vector<AdditionalChargeModel> charges) override { m_screen->cubit()->chargesChanged(std::move(charges)); }
    std::optional<QString> save(QStringList& errors) override
    {
        auto* cubit = m_screen->cubit();
        // A supplier's bill number of its own for each bill of the test.
        static int bills = 0;
        if constexpr (requires { cubit->savedPurchaseId(); })
            cubit->setOrderNo(QStringLiteral("SUP-%1").arg(++bills));
        QSignalSpy shown(cubit, &DocumentEditorCubitBase::errorShown);
        waitForTask(cubit->save(false));
        for (const auto& e : shown)
            errors << e.at(0).toString();
        if constexpr (requires { cubit->savedPurchaseId(); })
            return cubit->savedPurchaseId();
        else
            return cubit->savedSaleId();
    }

private:
    std::unique_ptr<Screen> m_screen;
    std::function<OrderItemTableState&(Screen&)> m_grid;
};

struct FaceKind {
    const char* name;
    bool sale;
    bool phone;
};

// A business in Gujarat with a customer and a supplier there and in Maharashtra, GST groups of
// 0, 12, 18 and 28 % with their IGST twins, and an item for each rate and one without tax.
class FiguresToThePaisa : public PurchaseEditorTest, public ::testing::WithParamInterface<FaceKind> {
protected:
    void SetUp() override
    {
        PurchaseEditorTest::SetUp();
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-1);
        test_support::seedGujaratAndMaharashtra(database, t0);
        CompanyModel company = *getIt().get<CompanyRepository>()->getCompanyById(kCompany);
        company.stateId = QStringLiteral("st-gj");
        getIt().get<CompanyRepository>()->upsert(company);
        for (const auto& [id, type, state] : {std::tuple{"cust-gj", 1, "st-gj"}, std::tuple{"cust-mh", 1, "st-mh"},
                                              std::tuple{"supp-gj", 2, "st-gj"}, std::tuple{"supp-mh", 2, "st-mh"}}) {
            PartyModel p{.id = QString::fromLatin1(id), .companyId = kCompany, .partyGroupId = QStringLiteral("g"),
                         .name = QString::fromLatin1(id), .type = type, .totalBalance = 0, .typeOfBalance = 1};
            p.createdAt = t0;
            getIt().get<PartyRepository>()->insert(p);
            PartyAddressModel a{.id = QStringLiteral("addr-") + QString::fromLatin1(id), .companyId = kCompany,
                                .partyId = QString::fromLatin1(id), .addressType = 1, .type = type, .address = QStringLiteral("Main Road"),
                                .stateId = QString::fromLatin1(state), .createdAt = t0};
            getIt().get<PartyAddressRepository>()->insert(a);
        }
        auto& rates = *getIt().get<TaxRateRepository>();
        auto& groups = *getIt().get<TaxGroupRepository>();
        for (const double rate : {0.0, 12.0, 18.0, 28.0}) {
            const QString r = QString::number(rate);
            rates.insert(test_support::taxRateRow(QStringLiteral("cgst") + r, QStringLiteral("CGST ") + r, 3, rate / 2, t0));
            rates.insert(test_support::taxRateRow(QStringLiteral("sgst") + r, QStringLiteral("SGST ") + r, 2, rate / 2, t0));
            rates.insert(test_support::taxRateRow(QStringLiteral("igst") + r, QStringLiteral("IGST ") + r, 1, rate, t0));
            groups.insert(test_support::taxGroupRow(QStringLiteral("gst") + r, QStringLiteral("GST@%1%").arg(r), rate,
                                                    {QStringLiteral("cgst") + r, QStringLiteral("sgst") + r}, t0));
            groups.insert(test_support::taxGroupRow(QStringLiteral("igst") + r, QStringLiteral("IGST@%1%").arg(r), rate,
                                                    {QStringLiteral("igst") + r}, t0));
            seedTaxed(QStringLiteral("t") + r, QStringLiteral("gst") + r, t0);
        }
        seedTaxed(QStringLiteral("u12"), QStringLiteral("gst12"), t0);
        seedTaxed(QStringLiteral("tex"), std::nullopt, t0);
    }
    void TearDown() override
    {
        face.reset();
        LayoutMode::instance().setPhoneBuildForTesting(std::nullopt);
        PurchaseEditorTest::TearDown();
    }
    static void seedTaxed(const QString& id, std::optional<QString> group, const QDateTime& t0)
    {
        test_support::seedItem({.id = id, .companyId = kCompany, .itemType = 1, .name = id, .purchasePrice = 10, .sellingPrice = 10,
                                .unitId = QStringLiteral("u-box"), .taxGroupId = std::move(group), .createdAt = t0});
    }

    void openFace(bool isReturn)
    {
        const FaceKind k = GetParam();
        if (k.phone)
            LayoutMode::instance().setPhoneBuildForTesting(true);
        if (k.sale) {
            SaleEditorOpening o;
            o.type = isReturn ? DocumentType::returnNote : DocumentType::bill;
            if (k.phone)
                face = std::make_unique<ScreenFace<CreateSaleOrderScreenMobile>>(
                    std::make_unique<CreateSaleOrderScreenMobile>(o), [](auto& s) -> OrderItemTableState& { return *s.itemsHost()->state(); },
                    QSize(390, 844));
            else
                face = std::make_unique<ScreenFace<CreateSaleOrderScreenDesktop>>(
                    std::make_unique<CreateSaleOrderScreenDesktop>(o), [](auto& s) -> OrderItemTableState& { return *s.gridAdapter()->state(); },
                    QSize(1366, 720));
        } else {
            PurchaseEditorOpening o;
            o.type = isReturn ? DocumentType::returnNote : DocumentType::bill;
            if (k.phone)
                face = std::make_unique<ScreenFace<CreatePurchaseOrderScreenMobile>>(
                    std::make_unique<CreatePurchaseOrderScreenMobile>(o),
                    [](auto& s) -> OrderItemTableState& { return *s.itemsSection()->state(); }, QSize(390, 844));
            else
                face = std::make_unique<ScreenFace<CreatePurchaseOrderScreenDesktop>>(
                    std::make_unique<CreatePurchaseOrderScreenDesktop>(o),
                    [](auto& s) -> OrderItemTableState& { return *s.gridAdapter()->state(); }, QSize(1366, 720));
        }
        ASSERT_TRUE(waitUntil([&] { return face->ready(); })) << "the editor did not load";
    }
    ItemChoice choiceOf(const char* id)
    {
        for (const auto& c : face->grid().itemChoices())
            if (c.item.item.id == QLatin1String(id))
                return c;
        ADD_FAILURE() << "no choice for " << id;
        return {};
    }
    // Keys one line into row `row` of the line state, as the grid's and the cards' cells do.
    void enter(int row, const LineIn& in)
    {
        OrderItemTableState& g = face->grid();
        while (g.rowCount() <= row)
            g.addNewRow();
        g.itemChosen(row, choiceOf(in.item));
        QTest::qWait(5);
        g.qtyEdited(row, QString::fromLatin1(in.qty));
        g.priceEdited(row, QString::fromLatin1(in.price));
        if (*in.discPct)
            g.discPctEdited(row, QString::fromLatin1(in.discPct));
        QTest::qWait(5);
    }

    QString table() const { return GetParam().sale ? QStringLiteral("sale") : QStringLiteral("purchase"); }
    // The stored lines of the document in their order of entry: the amounts and the stored parts.
    std::vector<LineOut> storedLines(const QString& id)
    {
        std::vector<LineOut> out;
        const QString sql = QStringLiteral("SELECT sub_total, total_discount, taxable_amount, total_tax, total_amount, tax_rate FROM %1_items "
                                           "WHERE %1_id = ? AND deleted_at IS NULL ORDER BY created_at, rowid")
                                .arg(table());
        for (const auto& r : rows(sql, {db::toSql(id)})) {
            const auto& v = r.values();
            LineOut l{db::realFromSql(v[0]), db::realFromSql(v[1]), db::realFromSql(v[2]), 0, 0, 0, db::realFromSql(v[3]), db::realFromSql(v[4])};
            const QString split = std::holds_alternative<QString>(v[5]) ? std::get<QString>(v[5]) : QString();
            if (!split.isEmpty()) {
                const auto j = OrderedJson::parse(split.toStdString());
                const auto part = [&](const char* key) { return j.contains(key) ? j[key].value("amount", 0.0) : 0.0; };
                l.cgst = part("cgst");
                l.sgst = part("sgst");
                l.igst = part("igst");
            }
            out.push_back(l);
        }
        return out;
    }
    std::pair<double, double> storedHeader(const QString& id)
    {
        const auto r = rows(QStringLiteral("SELECT total_tax, total_amount FROM %1s WHERE id = ?").arg(table()), {db::toSql(id)});
        if (r.empty())
            return {-1, -1};
        return {db::realFromSql(r[0].values()[0]), db::realFromSql(r[0].values()[1])};
    }

    // The document's number as the reports and the Tally export show it, and its date.
    std::pair<QString, QDateTime> numberOf(const QString& id)
    {
        const auto r = rows(QStringLiteral("SELECT COALESCE(pf.prefix, '') AS prefix, d.order_no AS order_no, d.order_date AS order_date "
                                           "FROM %1s d LEFT JOIN prefix_settings pf ON pf.id = d.prefix_id WHERE d.id = ?")
                                .arg(table()),
                            {db::toSql(id)});
        if (r.empty())
            return {};
        const QString prefix = r[0].readText(QStringLiteral("prefix"));
        const QString number = r[0].readText(QStringLiteral("order_no"));
        return {prefix.trimmed().isEmpty() ? number : prefix + number, r[0].readDateTime(QStringLiteral("order_date"))};
    }

    // The invoice the program writes (the classic theme), as pdftotext reads it: every figure
    // of the lines and the bill's total tax and total are on it, and none of the old arithmetic's.
    void invoicePdfShowsTheFigures(const SavedCase& one)
    {
        const Case& c = *one.c;
        PdfDocumentData data;
        DocumentKind kind = DocumentKind::saleBill;
        if (GetParam().sale) {
            const auto doc = getIt().get<SaleRepository>()->getById(one.id);
            ASSERT_TRUE(doc.has_value());
            data = PdfDataConverter(pdfConverterStores(getIt())).convertSaleOrderToPdfWithFetch(*doc);
            kind = DocumentKind::ofSale(doc->type).value_or(kind);
        } else {
            const auto doc = getIt().get<PurchaseRepository>()->getById(one.id);
            ASSERT_TRUE(doc.has_value());
            data = PdfDataConverter(pdfConverterStores(getIt())).convertPurchaseOrderToPdfWithFetch(*doc);
            kind = DocumentKind::ofPurchase(doc->type).value_or(DocumentKind::purchaseBill);
        }
        PdfRepository pdf(pdfRepositoryParts(getIt()));
        const QByteArray bytes = pdf.renderInvoice(data, kind, QStringLiteral("theme1"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("invoice.pdf"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        const QString text = report_tool::pdfText(file);
        const std::multiset<qint64> shown = paisaFiguresIn(text);
        const auto shows = [&](double v, const char* what) {
            if (v != 0)
                EXPECT_TRUE(shown.count(paisaOf(v))) << what << " " << v << " not on the invoice:\n" << text.toStdString();
        };
        // Each line's amount; the tax summary's totals of the lines' taxable values and parts; the
        // charge with its tax; the bill's total tax, round-off and total.
        amounts::Money taxable, cgst, sgst, igst, before;
        for (const LineOut& l : c.expected) {
            shows(l.total, "line amount");
            taxable += amounts::Money::roundedFrom(l.taxable);
            cgst += amounts::Money::roundedFrom(l.cgst);
            sgst += amounts::Money::roundedFrom(l.sgst);
            igst += amounts::Money::roundedFrom(l.igst);
            before += amounts::Money::roundedFrom(l.total);
        }
        shows(taxable.rupees(), "taxable value");
        shows(cgst.rupees(), "CGST");
        shows(sgst.rupees(), "SGST");
        shows(igst.rupees(), "IGST");
        if (c.charge) {
            const ChargeOut ch = chargeOf(c);
            const double tax = (amounts::Money::roundedFrom(ch.cgst) + amounts::Money::roundedFrom(ch.sgst)
                                + amounts::Money::roundedFrom(ch.igst)).rupees();
            shows(std::get<1>(*c.charge), "charge");
            shows(tax, "charge tax");
            before += amounts::Money::roundedFrom(std::get<1>(*c.charge)) + amounts::Money::roundedFrom(tax);
        }
        shows(c.totalTax, "total tax");
        shows((amounts::Money::roundedFrom(c.total) - before).rupees(), "round-off");
        shows(c.total, "total");
        for (const double old : c.never)
            EXPECT_FALSE(shown.count(paisaOf(old))) << old << " is on the invoice:\n" << text.toStdString();
    }

    // GSTR-1 of the months of the bills: each bill's (or return's) rows are its lines with their
    // stored parts, then its charge with its halves (or its IGST), and the document's value is its total.
    void gstr1ShowsTheFigures(const std::vector<SavedCase>& saved)
    {
        QDateTime first, last;
        std::vector<QString> numbers;
        for (const SavedCase& one : saved) {
            const auto [number, date] = numberOf(one.id);
            numbers.push_back(number);
            first = first.isValid() ? std::min(first, date) : date;
            last = last.isValid() ? std::max(last, date) : date;
        }
        ASSERT_TRUE(first.isValid());
        const QDate from = first.toLocalTime().date(), to = last.toLocalTime().date();
        Gstr1ReportRepository repository(database);
        const Gstr1Report report = repository.fetchGstr1Report(kCompany, std::nullopt, from.month(), from.year(), to.month(), to.year());
        EXPECT_TRUE(report.warnings.isEmpty()) << report.warnings.join(QLatin1Char('\n')).toStdString();
        for (std::size_t i = 0; i < saved.size(); ++i) {
            const Case& c = *saved[i].c;
            SCOPED_TRACE(std::string("GSTR-1 of ") + c.name);
            std::vector<const Gstr1Row*> found;
            if (c.isReturn) {
                for (const auto& r : report.saleReturnLines)
                    if (r.document->number == numbers[i])
                        found.push_back(&r);
            } else {
                for (const auto& r : report.saleLines)
                    if (r.document->number == numbers[i])
                        found.push_back(&r);
            }
            ASSERT_EQ(found.size(), c.expected.size() + (c.charge ? 1 : 0)) << numbers[i].toStdString();
            EXPECT_EQ(found.front()->document->value, c.total);
            for (std::size_t l = 0; l < c.expected.size(); ++l) {
                SCOPED_TRACE(l);
                EXPECT_FALSE(found[l]->isAdditionalCharge);
                EXPECT_EQ(found[l]->taxableValue, c.expected[l].taxable);
                EXPECT_EQ(found[l]->cgst, c.expected[l].cgst);
                EXPECT_EQ(found[l]->sgst, c.expected[l].sgst);
                EXPECT_EQ(found[l]->igst, c.expected[l].igst);
            }
            if (c.charge) {
                const ChargeOut ch = chargeOf(c);
                const Gstr1Row& row = *found.back();
                EXPECT_TRUE(row.isAdditionalCharge);
                EXPECT_EQ(row.taxableValue, std::get<1>(*c.charge));
                EXPECT_EQ(row.cgst, ch.cgst);
                EXPECT_EQ(row.sgst, ch.sgst);
                EXPECT_EQ(row.igst, ch.igst);
            }
        }
    }

    // The GST rate report of the bills' days: per rate, the sums of the hand-worked lines and
    // charges of the bills (returns are not in it); the 0 % and exempt lines carry no tax.
    void gstRateReportShowsTheFigures(const std::vector<SavedCase>& saved)
    {
        struct Sums {
            amounts::Money taxable, cgst, sgst, igst;
        };
        std::map<double, Sums> want;
        QDateTime first, last;
        for (const SavedCase& one : saved) {
            const Case& c = *one.c;
            const QDateTime date = numberOf(one.id).second;
            first = first.isValid() ? std::min(first, date) : date;
            last = last.isValid() ? std::max(last, date) : date;
            if (c.isReturn)
                continue;
            for (std::size_t l = 0; l < c.expected.size(); ++l) {
                const double rate = rateOfItem(c.lines[l].item);
                if (rate == 0)
                    continue;
                Sums& s = want[rate];
                s.taxable += amounts::Money::roundedFrom(c.expected[l].taxable);
                s.cgst += amounts::Money::roundedFrom(c.expected[l].cgst);
                s.sgst += amounts::Money::roundedFrom(c.expected[l].sgst);
                s.igst += amounts::Money::roundedFrom(c.expected[l].igst);
            }
            if (c.charge) {
                const ChargeOut ch = chargeOf(c);
                Sums& s = want[std::get<2>(*c.charge)];
                s.taxable += amounts::Money::roundedFrom(std::get<1>(*c.charge));
                s.cgst += amounts::Money::roundedFrom(ch.cgst);
                s.sgst += amounts::Money::roundedFrom(ch.sgst);
                s.igst += amounts::Money::roundedFrom(ch.igst);
            }
        }
        ASSERT_TRUE(first.isValid());
        GstRateReportRepository repository(database);
        const GstRateReport report = repository.fetchGstRateReport(kCompany, first.addDays(-1), last.addDays(1));
        EXPECT_TRUE(report.warnings.isEmpty()) << report.warnings.join(QLatin1Char('\n')).toStdString();
        std::map<double, GstRateSide> got;
        for (const GstRateItem& item : report.rateItems)
            if (item.rate != 0)
                got[item.rate] = GetParam().sale ? item.sale : item.purchase;
        EXPECT_EQ(got.size(), want.size());
        for (const auto& [rate, s] : want) {
            SCOPED_TRACE(std::string("GST rate report at ") + std::to_string(rate) + " %");
            const GstRateSide g = got[rate];
            EXPECT_EQ(g.taxableAmount, s.taxable.rupees());
            EXPECT_EQ(g.cgst, s.cgst.rupees());
            EXPECT_EQ(g.sgst, s.sgst.rupees());
            EXPECT_EQ(g.igst, s.igst.rupees());
        }
    }

    // The Tally voucher file of the books: each document's voucher posts its total to the party,
    // each line's taxable value to its item, and CGST, SGST and IGST as the sums of its parts.
    void tallyVouchersPostTheFigures(const std::vector<SavedCase>& saved)
    {
        QTemporaryDir folder;
        ScriptedFileDialogs dialogs;
        dialogs.enqueue(folder.path());
        FileDialogs::install(&dialogs);
        tally::ExportRepository exporter(database);
        QString written;
        try {
            written = waitForTask(exporter.exportAllBills(tally::ExportFormat::xml));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the Tally export failed: " << e.what();
        }
        FileDialogs::install(nullptr);
        QFile file(QDir(folder.path()).filePath(QStringLiteral("voucher.xml")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        QString error;
        const auto vouchers = tally_support::readVouchers(QString::fromUtf8(file.readAll()), &error);
        ASSERT_EQ(error, QString());
        const bool sale = GetParam().sale;
        for (const SavedCase& one : saved) {
            const Case& c = *one.c;
            SCOPED_TRACE(std::string("Tally voucher of ") + c.name);
            const QString number = numberOf(one.id).first;
            const QString type = QLatin1String(sale ? (c.isReturn ? "Credit Note" : "Sales") : (c.isReturn ? "Debit Note" : "Purchase"));
            const tally_support::ReadVoucher* v = nullptr;
            for (const auto& each : vouchers)
                if (each.type == type && each.fields.value(QStringLiteral("VOUCHERNUMBER")) == number)
                    v = &each;
            ASSERT_NE(v, nullptr) << type.toStdString() << " " << number.toStdString();
            const auto posted = [&](const QString& ledger) {
                qint64 sum = 0;
                for (const auto& e : v->entries)
                    if (!e.inventory && e.ledger == ledger)
                        sum += std::abs(tally_support::paise(e.amount));
                return sum;
            };
            amounts::Money cgst, sgst, igst;
            std::multiset<qint64> taxables, items;
            for (const LineOut& l : c.expected) {
                cgst += amounts::Money::roundedFrom(l.cgst);
                sgst += amounts::Money::roundedFrom(l.sgst);
                igst += amounts::Money::roundedFrom(l.igst);
                taxables.insert(paisaOf(l.taxable));
            }
            if (c.charge) {
                const ChargeOut ch = chargeOf(c);
                cgst += amounts::Money::roundedFrom(ch.cgst);
                sgst += amounts::Money::roundedFrom(ch.sgst);
                igst += amounts::Money::roundedFrom(ch.igst);
            }
            for (const auto& e : v->entries)
                if (e.inventory)
                    items.insert(std::abs(tally_support::paise(e.amount)));
            EXPECT_EQ(posted(QStringLiteral("CGST")), cgst.paise());
            EXPECT_EQ(posted(QStringLiteral("SGST")), sgst.paise());
            EXPECT_EQ(posted(QStringLiteral("IGST")), igst.paise());
            EXPECT_EQ(items, taxables);
            EXPECT_EQ(std::abs(tally_support::paise(v->entries.front().amount)), paisaOf(c.total));
            qint64 balance = 0;
            for (const auto& e : v->entries)
                balance += tally_support::paise(e.amount);
            EXPECT_EQ(balance, 0);
        }
    }

    std::unique_ptr<Face> face;
};

} // namespace

TEST_P(FiguresToThePaisa, EveryStoredFigureIsTheHandWorkedOne)
{
    std::vector<SavedCase> saved;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openFace(c.isReturn));
        const bool sale = GetParam().sale;
        face->choose(QString::fromLatin1(sale ? (c.otherState ? "cust-mh" : "cust-gj") : (c.otherState ? "supp-mh" : "supp-gj")));
        QTest::qWait(5);
        if (c.taxInside)
            face->pricesWithTax();
        for (size_t i = 0; i < c.lines.size(); ++i)
            enter(int(i), c.lines[i]);
        if (c.charge) {
            auto charge = AdditionalChargeModel::create(QString::fromLatin1(std::get<0>(*c.charge)), std::get<1>(*c.charge));
            charge.isTaxable = true;
            charge.taxRate = std::get<2>(*c.charge);
            face->charges({charge});
        }
        QStringList errors;
        const auto id = face->save(errors);
        if (!id) {
            ADD_FAILURE() << "not saved: " << errors.join(QLatin1Char('\n')).toStdString();
            face.reset();
            continue;
        }
        saved.push_back({&c, *id});
        const auto lines = storedLines(*id);
        EXPECT_EQ(lines.size(), c.expected.size());
        for (size_t i = 0; i < lines.size() && i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            const LineOut& got = lines[i];
            const LineOut& want = c.expected[i];
            EXPECT_EQ(got.subTotal, want.subTotal);
            EXPECT_EQ(got.discount, want.discount);
            EXPECT_EQ(got.taxable, want.taxable);
            EXPECT_EQ(got.cgst, want.cgst);
            EXPECT_EQ(got.sgst, want.sgst);
            EXPECT_EQ(got.igst, want.igst);
            EXPECT_EQ(got.tax, want.tax);
            EXPECT_EQ(got.total, want.total);
        }
        const auto [tax, total] = storedHeader(*id);
        EXPECT_EQ(tax, c.totalTax);
        EXPECT_EQ(total, c.total);

        // The invoice shows the stored parts and sums them; its round-off is what the total adds.
        using amounts::Money;
        Money before;
        for (const LineOut& l : c.expected)
            before += Money::roundedFrom(l.total);
        if (c.charge)
            before += Money::roundedFrom(std::get<1>(*c.charge)) + gst_split::chargeTax(std::get<1>(*c.charge), true, std::get<2>(*c.charge), c.otherState);
        const PdfDocumentData pdf = sale ? PdfDataConverter(pdfConverterStores(getIt())).convertSaleOrderToPdfWithFetch(*getIt().get<SaleRepository>()->getById(*id))
                                         : PdfDataConverter(pdfConverterStores(getIt())).convertPurchaseOrderToPdfWithFetch(
                                               *getIt().get<PurchaseRepository>()->getById(*id));
        EXPECT_EQ(pdf.items.size(), c.expected.size());
        for (size_t i = 0; i < pdf.items.size() && i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pdf.items[i].taxableAmount, c.expected[i].taxable);
            EXPECT_EQ(pdf.items[i].cgstAmount, c.expected[i].cgst);
            EXPECT_EQ(pdf.items[i].sgstAmount, c.expected[i].sgst);
            EXPECT_EQ(pdf.items[i].igstAmount, c.expected[i].igst);
        }
        EXPECT_EQ(pdf.taxSummary.cgstAmount, pdf.taxSummary.sgstAmount);
        EXPECT_EQ(pdf.totalTax, c.totalTax);
        EXPECT_EQ(pdf.totalAmount, c.total);
        EXPECT_EQ(pdf.roundOff, (Money::roundedFrom(c.total) - before).rupees());
        face.reset();
        LayoutMode::instance().setPhoneBuildForTesting(std::nullopt);
    }

    // Every case of this face saved into one file; each is read back from the files and reports.
    ASSERT_EQ(saved.size(), std::size(kCases));
    for (const SavedCase& one : saved) {
        SCOPED_TRACE(one.c->name);
        invoicePdfShowsTheFigures(one);
    }
    if (GetParam().sale)
        gstr1ShowsTheFigures(saved);
    gstRateReportShowsTheFigures(saved);
    tallyVouchersPostTheFigures(saved);
}

INSTANTIATE_TEST_SUITE_P(Faces, FiguresToThePaisa,
                         ::testing::Values(FaceKind{"DesktopSale", true, false}, FaceKind{"PhoneSale", true, true},
                                           FaceKind{"DesktopPurchase", false, false}, FaceKind{"PhonePurchase", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
