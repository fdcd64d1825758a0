#include "purchase_editor_fixture.h"

#include "composition/document_registrations.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "repositories/party_address_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/state_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/order_item_table.h"
#include "support/fixture_tax_rows.h"
#include "support/wait_and_shots.h"

#include <QTest>

namespace {

// A business in Gujarat with customers and suppliers in Gujarat and Maharashtra (by their billing
// state, or only by their GSTIN), a firm in Maharashtra, GST and IGST groups of 18 % and an item
// sold at GST 18 %.
class PlaceOfSupplyTest : public PurchaseEditorTest {
protected:
    void SetUp() override
    {
        PurchaseEditorTest::SetUp();
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-1);
        test_support::seedGujaratAndMaharashtra(database, t0);
        CompanyModel company = *repo<CompanyRepository>()->getCompanyById(kCompany);
        company.stateId = QStringLiteral("st-gj");
        company.gstin = QStringLiteral("24ABCDE1234F1Z5");
        repo<CompanyRepository>()->upsert(company);
        CompanyModel firm{.id = QStringLiteral("firm-mh"), .name = QStringLiteral("Pune Branch"),
                          .businessName = QStringLiteral("Pune Branch"), .stateId = QStringLiteral("st-mh"), .parentCompanyId = kCompany,
                          .createdAt = t0};
        repo<CompanyRepository>()->upsert(firm);

        const auto party = [&](const char* id, qint64 type, const char* state, const char* gstin) {
            PartyModel p{.id = QString::fromLatin1(id), .companyId = kCompany, .partyGroupId = QStringLiteral("g"),
                         .name = QString::fromLatin1(id), .type = type, .totalBalance = 0, .typeOfBalance = 1};
            if (*gstin)
                p.gstin = QString::fromLatin1(gstin);
            p.createdAt = t0;
            repo<PartyRepository>()->insert(p);
            if (*state) {
                PartyAddressModel a{.id = QStringLiteral("addr-") + QString::fromLatin1(id), .companyId = kCompany,
                                    .partyId = p.id.value_or(QString()), .addressType = 1, .type = type,
                                    .address = QStringLiteral("Main Road"), .stateId = QString::fromLatin1(state), .createdAt = t0};
                repo<PartyAddressRepository>()->insert(a);
            }
        };
        party("cust-gj", 1, "st-gj", "");
        party("cust-mh", 1, "st-mh", "");
        party("cust-gstin-mh", 1, "", "27AAACS2222B1Z2");
        party("cust-gstin-gj", 1, "", "24AAAPP1111A1Z1");
        party("supp-gj", 2, "st-gj", "");
        party("supp-mh", 2, "st-mh", "");
        party("supp-gstin-mh", 2, "", "27AAACS2222B1Z2");

        test_support::insertGst18(*repo<TaxRateRepository>(), *repo<TaxGroupRepository>(), QStringLiteral("g-gst18"), QStringLiteral("g-igst18"), t0);
        test_support::seedItem({.id = QStringLiteral("tea"), .companyId = kCompany, .itemType = 1, .name = QStringLiteral("Tea"), .purchasePrice = 80,
                                .sellingPrice = 100, .unitId = QStringLiteral("u-box"), .taxGroupId = QStringLiteral("g-gst18"), .createdAt = t0});
    }

    template <typename Editor>
    static void choose(Editor& editor, const char* partyId)
    {
        editor.selectParty(repo<PartyRepository>()->getById(QString::fromLatin1(partyId)));
    }
    template <typename T>
    static std::shared_ptr<T> repo() { return getIt().get<T>(); }
};

// The editor decides the place of supply from the party (its billing state, else its GSTIN)
// against the company's state, on both sides, and tells the grid that a user's choice moved it.
TEST_F(PlaceOfSupplyTest, ThePartysStateDecidesIgstInBothEditors)
{
    const struct {
        const char* party;
        bool inter;
    } sales[] = {{"cust-gj", false}, {"cust-mh", true}, {"cust-gstin-gj", false}, {"cust-gstin-mh", true}, {"cust-1", false}},
      purchases[] = {{"supp-mh", true}, {"supp-gj", false}, {"supp-gstin-mh", true}, {"supp-1", false}};
    auto sale = openNew(2);
    for (const auto& c : sales) {
        SCOPED_TRACE(c.party);
        const size_t told = grid.placesOfSupply.size();
        const bool before = sale->state().interState;
        choose(*sale, c.party);
        EXPECT_EQ(sale->state().interState, c.inter);
        if (before != c.inter) {
            ASSERT_EQ(grid.placesOfSupply.size(), told + 1);
            EXPECT_EQ(grid.placesOfSupply.back(), std::make_pair(c.inter, true));
        } else {
            EXPECT_EQ(grid.placesOfSupply.size(), told);
        }
    }
    auto purchase = openNewPurchase(2);
    for (const auto& c : purchases) {
        SCOPED_TRACE(c.party);
        choose(*purchase, c.party);
        EXPECT_EQ(purchase->state().interState, c.inter);
        ASSERT_FALSE(pgrid.placesOfSupply.empty());
        EXPECT_EQ(pgrid.placesOfSupply.back(), std::make_pair(c.inter, true));
    }
    // No party: within the state.
    purchase->selectParty(std::nullopt);
    EXPECT_FALSE(purchase->state().interState);

    // The firm the bill is made in is the business's place: a Pune branch sells within Maharashtra.
    choose(*sale, "cust-mh");
    ASSERT_TRUE(sale->state().interState);
    sale->selectFirm(QStringLiteral("firm-mh"));
    EXPECT_FALSE(sale->state().interState);
    choose(*sale, "cust-gj");
    EXPECT_TRUE(sale->state().interState);
}

// A stored bill opens with its own place of supply; the grid is told so without moving the
// stored lines (they move only when the user chooses another party).
TEST_F(PlaceOfSupplyTest, AStoredBillOpensWithItsPlaceAndKeepsItsLines)
{
    SaleItemModel line = saleLine(QStringLiteral("tea"), 1, 100);
    SaleCubit writer(documentHolderStoresOf(getIt()));
    waitForTask(writer.createSaleOrder({line}, Json::array(), {}, saleHeader(2, 100, QStringLiteral("INV-9"), QStringLiteral("cust-mh"))));
    ASSERT_TRUE(writer.lastSavedId());
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    o.saleId = writer.lastSavedId();
    auto editor = open(o);
    EXPECT_TRUE(editor->state().interState);
    ASSERT_EQ(grid.placesOfSupply.size(), 1u);
    EXPECT_EQ(grid.placesOfSupply[0], std::make_pair(true, false));
    choose(*editor, "cust-gj");
    EXPECT_EQ(grid.placesOfSupply.back(), std::make_pair(false, true));

    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    waitForTask(purchases.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("tea"), 1, 80)}, Json::array(), {},
                                              purchaseHeader(2, 80, QStringLiteral("P-9"), QStringLiteral("supp-mh"))));
    ASSERT_TRUE(purchases.lastSavedId());
    auto purchase = openStored(*purchases.lastSavedId(), 2);
    EXPECT_TRUE(purchase->state().interState);
    ASSERT_FALSE(pgrid.placesOfSupply.empty());
    EXPECT_EQ(pgrid.placesOfSupply.back(), std::make_pair(true, false));
}

// The real editor pages: a line picked with its item's GST group takes the IGST group when the
// customer (or supplier) is in another state, goes back when the party is in the company's state,
// keeps a group the user chose, and the saved line carries the IGST split.
class PlaceOfSupplyScreenTest : public PlaceOfSupplyTest {
protected:
    static QString groupOfRow(OrderItemTableState& grid, int row)
    {
        const auto& g = grid.row(row).meta.taxGroup;
        return g ? g->id.value_or(QString()) : QString();
    }
    static ItemChoice teaChoice(OrderItemTableState& grid)
    {
        for (const auto& c : grid.itemChoices())
            if (c.item.item.id == QLatin1String("tea"))
                return c;
        ADD_FAILURE() << "no Tea among the choices";
        return {};
    }
    static std::optional<TaxGroupModel> group(OrderItemTableState& grid, const char* id)
    {
        for (const auto& g : *grid.taxGroups())
            if (g.id == QString::fromLatin1(id))
                return g;
        return std::nullopt;
    }
    // Walks one editor's grid through the party changes; returns the grid for the save.
    template <typename Screen>
    void walk(Screen& screen, OrderItemTableState& grid, const char* inState, const char* otherState, const char* byGstin)
    {
        ASSERT_TRUE(waitUntil([&] { return grid.taxGroups().has_value() && !grid.itemChoices().empty(); }));
        grid.itemChosen(0, teaChoice(grid));
        EXPECT_EQ(groupOfRow(grid, 0), QStringLiteral("g-gst18"));
        const QString tax = grid.row(0).line.taxAmt;
        choose(*screen.cubit(), otherState);
        EXPECT_EQ(groupOfRow(grid, 0), QStringLiteral("g-igst18"));
        EXPECT_EQ(grid.row(0).line.taxAmt, tax);
        EXPECT_EQ(screen.cubit()->state().orderItems.at(0).taxGroupId.value_or(QString()), QStringLiteral("g-igst18"));
        choose(*screen.cubit(), inState);
        EXPECT_EQ(groupOfRow(grid, 0), QStringLiteral("g-gst18"));
        choose(*screen.cubit(), byGstin);
        EXPECT_EQ(groupOfRow(grid, 0), QStringLiteral("g-igst18"));
        // A second line whose group the user set by hand keeps it.
        grid.itemChosen(1, teaChoice(grid));
        grid.taxGroupChosen(1, group(grid, "g-gst18"));
        choose(*screen.cubit(), inState);
        choose(*screen.cubit(), otherState);
        EXPECT_EQ(groupOfRow(grid, 0), QStringLiteral("g-igst18"));
        EXPECT_EQ(groupOfRow(grid, 1), QStringLiteral("g-gst18"));
        grid.removeRow(1);
    }
};

TEST_F(PlaceOfSupplyScreenTest, TheSaleEditorChargesIgstToACustomerInAnotherState)
{
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    auto screen = std::make_unique<CreateSaleOrderScreenDesktop>(o);
    screen->resize(1366, 720);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return !screen->cubit()->state().warehouses.empty() && !screen->cubit()->state().parties.empty(); }));
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    ASSERT_NE(table, nullptr);
    walk(*screen, *table->state(), "cust-gj", "cust-mh", "cust-gstin-mh");
    choose(*screen->cubit(), "cust-mh");
    QTest::qWait(50);
    screen->grab().save(QStringLiteral("/tmp/sale_editor_inter_state.png"));
    waitForTask(screen->save(false, false));
    ASSERT_TRUE(screen->cubit()->savedSaleId());
    const auto lines = repo<SaleItemRepository>()->getBySaleId(*screen->cubit()->savedSaleId());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].taxGroupId.value_or(QString()), QStringLiteral("g-igst18"));
    EXPECT_EQ(lines[0].taxRate.value_or(QString()), QStringLiteral(R"({"igst":{"rate":18.0,"amount":18.0}})"));
}

TEST_F(PlaceOfSupplyScreenTest, ThePurchaseEditorTakesIgstFromASupplierInAnotherState)
{
    PurchaseEditorOpening o;
    o.type = DocumentType::bill;
    auto screen = std::make_unique<CreatePurchaseOrderScreenDesktop>(o);
    screen->resize(1366, 720);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return !screen->cubit()->state().warehouses.empty() && !screen->cubit()->state().parties.empty(); }));
    OrderItemTableState* grid = screen->gridAdapter()->state();
    walk(*screen, *grid, "supp-gj", "supp-mh", "supp-gstin-mh");
    choose(*screen->cubit(), "supp-mh");
    screen->cubit()->setOrderNo(QStringLiteral("SUP-77"));
    waitForTask(screen->save(false, false));
    ASSERT_TRUE(screen->cubit()->savedPurchaseId());
    const auto lines = repo<PurchaseItemRepository>()->getByPurchaseId(*screen->cubit()->savedPurchaseId());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].taxGroupId.value_or(QString()), QStringLiteral("g-igst18"));
    EXPECT_EQ(lines[0].taxRate.value_or(QString()), QStringLiteral(R"({"igst":{"rate":18.0,"amount":14.4}})"));
}

} // namespace
