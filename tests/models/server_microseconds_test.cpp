#include "model_test_support.h"

#include "models/item_model.h"
#include "models/party_model.h"
#include "models/sale_model.h"
#include "models/transaction_model.h"

#include <type_traits>

namespace jr = json_rules;

namespace {

std::string textAt(const OrderedJson& j, const char* key)
{
    return j.at(key).is_string() ? j.at(key).get<std::string>() : j.at(key).dump();
}

// A record as the server sends it, with `text` as its creation and update time.
template <typename M>
OrderedJson serverRecord(const QString& text)
{
    M m;
    m.id = QStringLiteral("rec-1");
    m.createdAt = localAt(2024, 3, 5);
    if constexpr (std::is_same_v<M, ItemModel>)
        m.purchasePrice = 20.0; // the server always sends an item's purchase price
    OrderedJson j = m.toJson();
    // Other date-times a default record leaves unset get a value the reader accepts.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string() && it->get<std::string>().empty() && (it.key().ends_with("_date") || it.key().ends_with("_at")))
            *it = "2024-03-01T09:00:00.000";
    j["created_at"] = text.toStdString();
    j["updated_at"] = text.toStdString();
    return j;
}

template <typename M>
void expectKept(const QString& text, const QString& written)
{
    const OrderedJson sent = serverRecord<M>(text);
    const M read = M::fromJson(OrderedJson::parse(sent.dump()));
    const OrderedJson back = read.toJson();
    EXPECT_EQ(textAt(back, "created_at"), written.toStdString());
    EXPECT_EQ(textAt(back, "updated_at"), written.toStdString());
    // The value read is the server's instant, to the millisecond.
    EXPECT_EQ(dateKey(read.createdAt), dateKey(*jr::parseIsoDateTime(text)));
}

} // namespace

// A record read from the server and written again keeps the server's microseconds: the written
// text is the usual one (milliseconds always, Z for a time with a zone) with the three further
// digits when the server gave them.
TEST(ServerMicroseconds, RecordsKeepTheServersMicrosecondsThroughARoundTrip)
{
    const struct {
        const char* sent;
        const char* written;
    } cases[] = {
        {"2024-03-05T10:15:30Z", "2024-03-05T10:15:30.000Z"},
        {"2024-03-05T10:15:30.120Z", "2024-03-05T10:15:30.120Z"},
        {"2024-03-05T10:15:30.123456Z", "2024-03-05T10:15:30.123456Z"},
        {"2024-03-05T10:15:30.120000Z", "2024-03-05T10:15:30.120Z"},
        {"2024-03-05T10:15:30.1234Z", "2024-03-05T10:15:30.123400Z"},
        {"2024-03-05T10:15:30.123456+05:30", "2024-03-05T04:45:30.123456Z"},
        {"2024-03-05T10:15:30.000001-04:00", "2024-03-05T14:15:30.000001Z"},
        {"2024-03-05T10:15:30", "2024-03-05T10:15:30.000"},
        {"2024-03-05T10:15:30.987", "2024-03-05T10:15:30.987"},
        {"2024-03-05 10:15:30.987654", "2024-03-05T10:15:30.987654"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        expectKept<PartyModel>(QString::fromLatin1(c.sent), QString::fromLatin1(c.written));
        expectKept<SaleModel>(QString::fromLatin1(c.sent), QString::fromLatin1(c.written));
        expectKept<ItemModel>(QString::fromLatin1(c.sent), QString::fromLatin1(c.written));
        expectKept<TransactionModel>(QString::fromLatin1(c.sent), QString::fromLatin1(c.written));
    }
}

// Only an unchanged value goes back with the server's microseconds; a changed one is written as
// it is now, and a record made here has none.
TEST(ServerMicroseconds, AChangedValueIsWrittenAfresh)
{
    const OrderedJson sent = serverRecord<PartyModel>(QStringLiteral("2024-03-05T10:15:30.123456Z"));
    PartyModel party = PartyModel::fromJson(sent);
    const PartyModel copy = party.copyWith({});
    EXPECT_EQ(textAt(copy.toJson(), "updated_at"), "2024-03-05T10:15:30.123456Z");

    party.updatedAt = party.updatedAt->addSecs(60);
    const OrderedJson changed = party.toJson();
    EXPECT_EQ(textAt(changed, "updated_at"), "2024-03-05T10:16:30.123Z");
    EXPECT_EQ(textAt(changed, "created_at"), "2024-03-05T10:15:30.123456Z");

    party.updatedAt = party.updatedAt->toLocalTime().addSecs(-60);
    EXPECT_EQ(textAt(party.toJson(), "updated_at"), jr::isoText(*party.updatedAt).toStdString()) << "the same instant as local time is a change of form";

    PartyModel made;
    made.createdAt = utcAt(2024, 3, 5, 10, 15, 30, 123);
    EXPECT_EQ(textAt(made.toJson(), "created_at"), "2024-03-05T10:15:30.123Z");
    // The kept digits are not part of the record's value.
    EXPECT_TRUE(PartyModel::fromJson(sent) == PartyModel::fromJson(serverRecord<PartyModel>(QStringLiteral("2024-03-05T10:15:30.123999Z"))));
}
