#include "grid_fixture.h"

#include "repositories/tax_rate_repository.h"
#include "models/purchase_model.h"
#include "services/line_items/place_of_supply.h"
#include "services/line_items/tax_group_kinds.h"
#include "utils/amounts/amount_text.h"

#include <set>

namespace {

StateModel state(const char* id, const char* name)
{
    StateModel s;
    s.id = QString::fromLatin1(id);
    s.name = QString::fromLatin1(name);
    return s;
}

TEST(PlaceOfSupply, GstinsNameTheirStatesByTheFirstTwoDigits)
{
    const std::vector<StateModel> states = {state("st-gj", "Gujarat"), state("st-mh", "Maharashtra"), state("st-dn", "Dadra & Nagar Haveli and Daman & Diu"),
                                            state("st-od", "Orissa"), state("29", "Karnataka")};
    const struct {
        const char* gstin;
        const char* code;      // "" for none
        const char* stateId;   // "" for none
    } cases[] = {
        {"24AAAPP1111A1Z1", "24", "st-gj"},
        {"27AAACS2222B1Z2", "27", "st-mh"},
        {" 27aaacs2222b1z2 ", "27", "st-mh"},
        {"25AAAAA0000A1Z5", "26", "st-dn"}, // Daman and Diu's old code: the merged territory
        {"21BBBBB1111B1Z1", "21", "st-od"}, // the table's older name
        {"29CCCCC2222C1Z2", "29", "29"},    // a state whose id is its code
        {"37DDDDD3333D1Z3", "37", ""},      // a known code whose state is not in the table
        {"28EEEEE4444E1Z4", "37", ""},      // Andhra Pradesh before its division
        {"00AAAAA0000A1Z0", "", ""},
        {"41AAAAA0000A1Z0", "", ""},
        {"AB12", "", ""},
        {"2", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gstin);
        const auto code = place_of_supply::codeOfGstin(QString::fromLatin1(c.gstin));
        EXPECT_EQ(code.value_or(QString()), QString::fromLatin1(c.code));
        const auto s = place_of_supply::stateOfGstin(QString::fromLatin1(c.gstin), states);
        EXPECT_EQ(s ? s->id.value_or(QString()) : QString(), QString::fromLatin1(c.stateId));
    }
    EXPECT_EQ(place_of_supply::nameOfCode(QStringLiteral("24")).value_or(QString()), QStringLiteral("Gujarat"));
    EXPECT_EQ(place_of_supply::nameOfCode(QStringLiteral("27")).value_or(QString()), QStringLiteral("Maharashtra"));
    EXPECT_EQ(place_of_supply::codeOfName(QStringLiteral("jammu & kashmir")).value_or(QString()), QStringLiteral("01"));
    EXPECT_EQ(place_of_supply::codeOfName(QStringLiteral("Pondicherry")).value_or(QString()), QStringLiteral("34"));
    EXPECT_FALSE(place_of_supply::codeOfName(QStringLiteral("Atlantis")));
    // Every state and union territory of the table is there once, with a two-digit code.
    std::set<QString> codes;
    for (const auto& s : place_of_supply::stateCodes()) {
        EXPECT_EQ(QString::fromLatin1(s.code).size(), 2);
        EXPECT_TRUE(codes.insert(QString::fromLatin1(s.code)).second) << s.code;
        EXPECT_EQ(place_of_supply::codeOfName(QString::fromLatin1(s.name)).value_or(QString()), QString::fromLatin1(s.code)) << s.name;
    }
    EXPECT_GE(codes.size(), 38u);
}

TEST(PlaceOfSupply, TwoPlacesAreInterStateOnlyWhenBothAreKnownAndDiffer)
{
    const std::vector<StateModel> states = {state("st-gj", "Gujarat"), state("st-mh", "Maharashtra"), state("st-xx", "Unknown Land")};
    using place_of_supply::placeOf;
    const auto place = [&](const char* stateId, const char* gstin) {
        return placeOf(*stateId ? std::optional<QString>(QString::fromLatin1(stateId)) : std::nullopt,
                       *gstin ? std::optional<QString>(QString::fromLatin1(gstin)) : std::nullopt, states);
    };
    const struct {
        const char* name;
        place_of_supply::Place business, party;
        bool inter;
    } cases[] = {
        {"same state", place("st-gj", ""), place("st-gj", ""), false},
        {"other state", place("st-gj", ""), place("st-mh", ""), true},
        {"the party's GSTIN when it has no state", place("st-gj", ""), place("", "27AAACS2222B1Z2"), true},
        {"a GSTIN of the same state", place("st-gj", ""), place("", "24AAAPP1111A1Z1"), false},
        {"the billing state before the GSTIN", place("st-gj", ""), place("st-gj", "27AAACS2222B1Z2"), false},
        {"the business's GSTIN when it has no state", place("", "24ABCDE1234F1Z5"), place("st-mh", ""), true},
        {"a party without state or GSTIN", place("st-gj", ""), place("", ""), false},
        {"a business without state or GSTIN", place("", ""), place("st-mh", ""), false},
        {"states the table cannot name compare by id", place("st-xx", ""), place("st-xx", ""), false},
        {"an unnamed state against a named one", place("st-xx", ""), place("st-mh", ""), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(place_of_supply::isInterState(c.business, c.party), c.inter) << c.name;
}

// A company's groups with their component rates: GST 5 / 18 % (CGST + SGST halves), IGST 5 / 18 %,
// a 28 % group with cess and its IGST twin, and an exempt group without components.
class SupplyGridTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        const auto rate = [&](const char* id, qint64 type, double r) {
            TaxRateModel m{.id = QString::fromLatin1(id), .name = QString::fromLatin1(id).toUpper(), .type = type, .rate = r,
                           .createdAt = t0};
            repo<TaxRateRepository>()->insert(m);
        };
        rate("cgst2.5", 3, 2.5);
        rate("sgst2.5", 2, 2.5);
        rate("igst5", 1, 5);
        rate("cgst9", 3, 9);
        rate("sgst9", 2, 9);
        rate("igst18", 1, 18);
        rate("cgst14", 3, 14);
        rate("sgst14", 2, 14);
        rate("igst28", 1, 28);
        rate("cess12", 4, 12);
        const auto group = [&](const char* id, const char* name, double r, QStringList rates) {
            TaxGroupModel g{.id = QString::fromLatin1(id), .name = QString::fromLatin1(name), .rate = r, .taxRates = std::move(rates),
                            .createdAt = t0};
            repo<TaxGroupRepository>()->insert(g);
        };
        group("g-gst5", "GST@5%", 5, {"cgst2.5", "sgst2.5"});
        group("g-igst5", "IGST@5%", 5, {"igst5"});
        group("g-gst18", "GST@18%", 18, {"cgst9", "sgst9"});
        group("g-igst18", "IGST@18%", 18, {"igst18"});
        group("g-gst28c", "GST@28% + Cess 12%", 40, {"cgst14", "sgst14", "cess12"});
        group("g-igst28", "IGST@28%", 40, {"igst28", "cess12"});
        group("g-exempt", "Exempt", 0, {});
        ItemForm tea = form("Tea", 100, 80, 10);
        tea.taxGroupId = QStringLiteral("g-gst18");
        teaId = save(tea);
        ItemForm car = form("Scooter", 1000, 900, 10);
        car.taxGroupId = QStringLiteral("g-gst28c");
        scooterId = save(car);
    }
    TaxGroupModel groupOf(const OrderItemTableState& s, const char* id)
    {
        for (const auto& g : *s.taxGroups())
            if (g.id == QString::fromLatin1(id))
                return g;
        ADD_FAILURE() << id;
        return {};
    }
    static QString groupId(const OrderItemTableState& s, int row)
    {
        const auto& g = s.row(row).meta.taxGroup;
        return g ? g->id.value_or(QString()) : QStringLiteral("none");
    }
    static DocumentLine storedLine(const QString& itemId, const char* group)
    {
        DocumentLine l;
        l.id = QStringLiteral("line-%1").arg(QString::fromLatin1(group));
        l.itemId = itemId;
        l.itemName = QStringLiteral("Tea");
        l.quantity = 1;
        l.pricePerUnit = 100;
        l.taxPercentage = 18;
        l.taxAmount = amounts::Money::fromPaise(1800);
        l.taxGroupId = QString::fromLatin1(group);
        return l;
    }
    QString teaId, scooterId;
};

// The place of supply decides the kind of the group a line takes from its item; a party change
// moves the lines whose group came from their item, on both sides; the user's own choice stays.
TEST_F(SupplyGridTest, LinesTakeTheGroupOfTheirPlaceOfSupplyAndKeepTheUsersChoice)
{
    for (bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sale" : "purchase");
        OrderItemTableParams p;
        p.isSale = sale;
        p.priceTaxType = 2;
        auto s = makeState(p);
        startAndWait(*s);

        // Within the state the item's own group; to another state its IGST twin, the tax unchanged.
        s->itemChosen(0, choice(*s, teaId));
        EXPECT_EQ(groupId(*s, 0), QStringLiteral("g-gst18"));
        const QString tax = s->row(0).line.taxAmt;
        s->setInterState(true, true);
        EXPECT_EQ(groupId(*s, 0), QStringLiteral("g-igst18"));
        EXPECT_EQ(s->row(0).line.taxAmt, tax);
        EXPECT_EQ(lastRows[0].taxGroupId, QStringLiteral("g-igst18"));
        EXPECT_TRUE(s->rowIsInterState(0));
        // An item picked while the place is another state takes IGST at once; cess groups find
        // the twin with the same cess.
        s->itemChosen(1, choice(*s, scooterId));
        EXPECT_EQ(groupId(*s, 1), QStringLiteral("g-igst28"));
        // The user's own choice on a line stays whatever the place.
        s->taxGroupChosen(2, groupOf(*s, "g-gst5"));
        s->setInterState(false, true);
        EXPECT_EQ(groupId(*s, 0), QStringLiteral("g-gst18"));
        EXPECT_EQ(groupId(*s, 1), QStringLiteral("g-gst28c"));
        EXPECT_EQ(groupId(*s, 2), QStringLiteral("g-gst5"));
        EXPECT_FALSE(s->rowIsInterState(0));
        s->taxGroupChosen(0, groupOf(*s, "g-igst18"));
        s->setInterState(true, true);
        s->setInterState(false, true);
        EXPECT_EQ(groupId(*s, 0), QStringLiteral("g-igst18"));
        EXPECT_EQ(groupId(*s, 2), QStringLiteral("g-gst5"));
        // A group without a twin of the other kind stays.
        s->taxGroupChosen(3, groupOf(*s, "g-exempt"));
        s->setInterState(true, true);
        EXPECT_EQ(groupId(*s, 3), QStringLiteral("g-exempt"));
    }
}

// Stored lines keep their groups while the document loads; when the user then chooses another
// party, the lines whose group was the old place's follow and a hand-made choice stays.
TEST_F(SupplyGridTest, StoredLinesFollowOnlyAPartyTheUserChooses)
{
    OrderItemTableParams p;
    auto s = makeState(p);
    startAndWait(*s);
    s->setInitialItems({storedLine(teaId, "g-gst18"), storedLine(teaId, "g-igst18")}, {teaId});
    ASSERT_EQ(groupId(*s, 0), QStringLiteral("g-gst18"));
    // The loader placing the stored document's own party changes nothing.
    s->setInterState(true, false);
    EXPECT_EQ(groupId(*s, 0), QStringLiteral("g-gst18"));
    EXPECT_EQ(groupId(*s, 1), QStringLiteral("g-igst18"));
    s->setInterState(false, false);

    // The user picks a customer in another state and back.
    s->setInterState(true, true);
    EXPECT_EQ(groupId(*s, 0), QStringLiteral("g-igst18"));
    EXPECT_EQ(groupId(*s, 1), QStringLiteral("g-igst18"));
    s->setInterState(false, true);
    EXPECT_EQ(groupId(*s, 0), QStringLiteral("g-gst18"));
    EXPECT_EQ(groupId(*s, 1), QStringLiteral("g-igst18")); // IGST on a bill within the state was chosen by hand
}

// A rate typed in the tax cell names the group of that rate of the place's kind; other text names none.
TEST_F(SupplyGridTest, ATypedRateTakesTheGroupOfThePlacesKind)
{
    OrderItemTableParams p;
    auto s = makeState(p);
    startAndWait(*s);
    s->itemChosen(0, choice(*s, teaId));
    const struct {
        const char* typed;
        bool inter;
        const char* group; // "" when the text names no group
    } cases[] = {
        {"5", false, "g-gst5"},   {"5%", false, "g-gst5"},  {" 5 % ", true, "g-igst5"}, {"5.0", true, "g-igst5"},
        {"18", true, "g-igst18"}, {"0", false, "g-exempt"}, {"7", false, ""},          {"abc", false, ""},
        {"5x", false, ""},        {"-5", false, ""},        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        s->taxGroupChosen(0, groupOf(*s, "g-gst18"));
        s->setInterState(c.inter, true);
        const auto taken = s->taxRateTyped(0, QString::fromLatin1(c.typed));
        EXPECT_EQ(taken.has_value(), *c.group != 0);
        EXPECT_EQ(groupId(*s, 0), *c.group ? QString::fromLatin1(c.group) : QStringLiteral("g-gst18"));
    }
    // The kind of a typed rate is the place's: it follows a later party change.
    s->setInterState(false, true);
    ASSERT_TRUE(s->taxRateTyped(0, QStringLiteral("5")).has_value());
    s->setInterState(true, true);
    EXPECT_EQ(groupId(*s, 0), QStringLiteral("g-igst5"));
}

// The grid's CGST/SGST cells split a line's tax as the stored line does.
TEST(GridSplit, TheGridSplitsALineTaxAsItIsStored)
{
    TaxRateModel cgst, sgst;
    cgst.id = QStringLiteral("c");
    cgst.type = 3;
    cgst.rate = 9;
    sgst.id = QStringLiteral("s");
    sgst.type = 2;
    sgst.rate = 9;
    TaxGroupModel g;
    g.rate = 18;
    g.taxRates = {QStringLiteral("c"), QStringLiteral("s")};
    for (double tax : {50.75, 0.01, 0.03, 1272.39, 10.01, 36.0}) {
        SCOPED_TRACE(tax);
        const OrderedJson stored = OrderedJson::parse(PurchaseItemModel::buildTaxRateJson({cgst, sgst}, g, tax).toStdString());
        const LineTaxSplit grid = LineArithmetic::taxSplit(18, tax, false);
        EXPECT_DOUBLE_EQ(grid.cgstAmt, stored["cgst"]["amount"].get<double>());
        EXPECT_DOUBLE_EQ(grid.sgstAmt, stored["sgst"]["amount"].get<double>());
        EXPECT_EQ(amounts::fixed2(grid.cgstAmt + grid.sgstAmt), amounts::fixed2(tax));
    }
}

} // namespace
