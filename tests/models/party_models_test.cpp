/*
 * Checks the party, party address and party group models as plain values, without a database or a
 * screen. Records come in as JSON through fromJson or ready made from partyWith, and go back out
 * through toJson, where the order of the keys is part of the result. A balance is held as a size
 * plus a direction, so balance moves are checked as signed arithmetic. Equality and hashing are
 * checked against the same groupName difference, because the hash containers need the two to
 * agree.
 */
#include "model_test_support.h"

#include "models/party_model.h"
#include "models/reports_model/party_shown_name.h"

#include <QSet>

#include <unordered_set>

namespace {

// Version 4 and a set isSynced are the starting point for the updateBalance checks, which expect
// version 5 and a cleared flag after one move.
PartyModel partyWith(std::optional<double> balance, std::optional<qint64> direction)
{
    return PartyModel{.id = "p", .companyId = "c", .name = "North", .totalBalance = balance,
                      .typeOfBalance = direction, .createdAt = localAt(2024, 1, 1), .version = 4, .isSynced = true};
}

}  // namespace

TEST(PartyModel, UpdateBalanceMovesTheSignedBalance)
{
    // Direction 1 counts as plus and 2 as minus, and a sum of zero or more is stored with
    // direction 1. So 500 in direction 1 moved by 800 in direction 2 is 500 - 800 = -300, stored
    // as 300 and 2. An unset balance starts at 0, a negative amount moves the other way, and the
    // unknown direction 7 counts as minus: -100 + 30 = -70.
    const struct {
        std::optional<double> balance;
        std::optional<qint64> direction;
        qint64 moveDirection;
        double amount;
        double expectedBalance;
        qint64 expectedDirection;
    } cases[] = {
        {500, 1, 1, 200, 700, 1}, {500, 1, 2, 800, 300, 2}, {300, 2, 1, 300, 0, 1},
        {{}, {}, 2, 50, 50, 2},   {500, 1, 1, -800, 300, 2}, {100, 2, 2, -30, 70, 2},
        {100, 7, 1, 30, 70, 2},
    };
    const QDateTime before = QDateTime::currentDateTime();
    for (const auto& c : cases) {
        const auto moved = partyWith(c.balance, c.direction).updateBalance(c.moveDirection, c.amount);
        EXPECT_EQ(moved.totalBalance, c.expectedBalance) << c.amount;
        EXPECT_EQ(moved.typeOfBalance, c.expectedDirection) << c.amount;
        EXPECT_EQ(moved.version, 5);
        EXPECT_FALSE(moved.isSynced);
        EXPECT_GE(*moved.updatedAt, before);
        EXPECT_EQ(moved.name, "North");
    }
}

TEST(PartyModel, WalkingCustomerOnlyWhenSaidSo)
{
    // A nullptr leaves the key out altogether, which differs from a JSON null but reads the same.
    // The number 1, the boolean true and the text "true" count as yes; other numbers and texts
    // here count as no instead of throwing.
    const struct {
        const char* value;
        bool expected;
    } cases[] = {{nullptr, false}, {"null", false}, {"true", true},  {"1", true},         {"\"true\"", true},
                 {"false", false}, {"0", false},    {"2", false},    {"\"false\"", false}, {"\"yes\"", false}};
    for (const auto& c : cases) {
        OrderedJson j = {{"created_at", "2024-01-01"}};
        if (c.value) j["walking_customer"] = OrderedJson::parse(c.value);
        const auto party = PartyModel::fromJson(j);
        EXPECT_EQ(party.walkingCustomer, c.expected) << (c.value ? c.value : "absent");
        EXPECT_EQ(party.toJson()["walking_customer"], c.expected ? 1 : 0);
    }
}

TEST(PartyModel, RoundTripAndOptionalBalances)
{
    // The group name can be read but is not written back, while an unset credit limit is written
    // as null and keeps its key.
    const auto bare = PartyModel::fromJson(js(R"({"created_at":"2024-01-01","group_name":"Retail"})"));
    EXPECT_FALSE(bare.creditLimit.has_value());
    EXPECT_FALSE(bare.totalBalance.has_value());
    EXPECT_TRUE(bare.toJson()["credit_limit"].is_null());
    EXPECT_FALSE(bare.toJson().contains("group_name"));
    // Reading is strict about types here: 1.0 is refused for a whole-number code and "5" for an
    // amount. A missing created_at is refused too, which is why the other inputs carry one.
    EXPECT_THROW(PartyModel::fromJson(js(R"({"created_at":"2024-01-01","type_of_balance":1.0})")), JsonReadError);
    EXPECT_THROW(PartyModel::fromJson(js(R"({"created_at":"2024-01-01","total_balance":"5"})")), JsonReadError);
    EXPECT_THROW(PartyModel::fromJson(js(R"({"name":"x"})")), JsonReadError);

    PartyModel party = partyWith(1250.5, 2);
    party.creditLimit = 5000.0;
    party.gstin = "24AAAAA0000A1Z5";
    party.gstType = 1;
    party.walkingCustomer = false;
    party.hasConflict = true;
    expectRoundTrip(party, "id company_id party_group_id name business_name email type mobile_no credit_limit "
                           "total_balance type_of_balance gstin gst_type created_at updated_at deleted_at version "
                           "has_conflict is_synced walking_customer");

    // Equality leaves out groupName, which a round trip would lose, but takes in walkingCustomer.
    auto grouped = party;
    grouped.groupName = "Retail";
    EXPECT_TRUE(grouped == party);
    auto walking = party;
    walking.walkingCustomer = true;
    EXPECT_FALSE(walking == party);
}

TEST(PartyModel, NamesOfCodes)
{
    // An unset direction gives an empty name, while a set but unknown code gives "Unknown".
    const struct {
        std::optional<qint64> direction;
        const char* name;
    } balances[] = {{{}, ""}, {1, "Take"}, {2, "Give"}, {3, "Unknown"}};
    for (const auto& c : balances) EXPECT_EQ(partyWith(0, c.direction).balanceTypeName(), c.name);
    EXPECT_EQ(PartyAddressModel::addressTypeNameFrom(1), "Billing");
    EXPECT_EQ(PartyAddressModel::addressTypeNameFrom(2), "Shipping");
    EXPECT_EQ(PartyAddressModel::addressTypeNameFrom(0), "Unknown");
}

TEST(PartyAddressModel, RoundTripAndCopy)
{
    const PartyAddressModel address{.id = "a", .companyId = "c", .partyId = "p", .addressType = 2, .type = 1,
                                    .address = "12 Ring Road", .pincode = "395003", .city = "Surat",
                                    .stateId = "st-24", .createdAt = localAt(2024, 1, 1)};
    expectRoundTrip(address, "id company_id party_id address_type type address pincode city state_id created_at "
                             "updated_at deleted_at is_synced");
    const auto moved = address.copyWith({.address = "14 Ring Road"});
    EXPECT_EQ(moved.city, "Surat");
    EXPECT_EQ(moved.address, "14 Ring Road");
}

TEST(PartyGroupModel, ConflictCopyIsSynced)
{
    const auto group = PartyGroupModel::fromJson(
        js(R"({"id":"g","name":"Retail","created_at":"2024-01-01T00:00:00Z","is_synced":0,"version":3})"));
    EXPECT_FALSE(group.isSynced);
    // The copy comes out synced although the argument does not set isSynced; the group itself was
    // read with is_synced 0.
    const auto settled = group.copyWith({.version = 4, .hasConflict = false});
    EXPECT_TRUE(settled.isSynced);
    EXPECT_EQ(settled.version, 4);
    expectRoundTrip(settled, "id company_id name type created_at updated_at deleted_at version has_conflict is_synced");
}

TEST(PartyModel, KeysHashContainers)
{
    // The hash has to leave out groupName just as equality does, or equal parties could land in
    // different buckets and both be kept. The second set holds two because a balance of 11 makes a
    // different party.
    auto a = partyWith(10, 1);
    auto sameButGroup = a;
    sameButGroup.groupName = "Retail";
    QSet<PartyModel> qset{a, sameButGroup};
    std::unordered_set<PartyModel> stdset{a, sameButGroup, partyWith(11, 1)};
    EXPECT_EQ(qset.size(), 1);
    EXPECT_EQ(stdset.size(), 2u);
}

// A party is shown by its business name when it has one; none, empty or only spaces count as none,
// and one that counts is shown as stored.
TEST(PartyShownName, BusinessNameCountsUnlessBlank)
{
    const struct {
        std::optional<QString> businessName;
        QString shown;
        bool counts;
    } cases[] = {
        {std::nullopt, "Ramesh", false},
        {QString(), "Ramesh", false},
        {"   ", "Ramesh", false},
        {" \t", "Ramesh", false},
        {"Kiran Traders", "Kiran Traders", true},
        {" Kiran Traders ", " Kiran Traders ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.businessName.value_or("<none>").toStdString());
        EXPECT_EQ(hasBusinessName(c.businessName), c.counts);
        EXPECT_EQ(partyShownName(c.businessName, QStringLiteral("Ramesh")), c.shown);
        // The plain QString form must agree with the optional one, so a missing name is passed
        // here as an empty string.
        EXPECT_EQ(partyShownName(c.businessName.value_or(QString()), QStringLiteral("Ramesh")), c.shown);
        EXPECT_EQ(countedBusinessName(c.businessName), c.counts ? c.businessName : std::nullopt);
    }
}
