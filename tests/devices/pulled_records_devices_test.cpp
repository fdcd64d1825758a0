#include "device_fixture.h"

// What a pull brings and how it fails, on two program instances against the stand-in: a deleted
// record ends at the stand-in's version on every device; a record without a usable id is refused
// in every list and stored nowhere; a pull that fails says which list and why.
class PulledRecordsDevicesTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putTransactionTypes({{"tt-po", 1, 2}, {"tt-pb", 2, 2}, {"tt-pr", 3, 1}, {"tt-so", 4, 1}, {"tt-sb", 5, 1}, {"tt-sr", 6, 2},
                             {"tt-pin", 9, 1}, {"tt-pout", 10, 2}});
        putCashAccount();
    }

    // Both devices with the reference data, and a party and an item made on A.
    void prepare()
    {
        ok(a, {QStringLiteral("pull-reference")});
        ok(b, {QStringLiteral("pull-reference")});
        party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")})["party"]);
        item = idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);
        ok(a, {QStringLiteral("pull")});
        ok(b, {QStringLiteral("pull")});
    }

    QString document(const char* kind, int quantity) const
    {
        const Json d{{"kind", kind},        {"type", 2},      {"number", "DOC-1"}, {"party", party.toStdString()},
                     {"warehouse", "wh-1"}, {"year", "fy-1"}, {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", quantity}, {"price", 25}}})}};
        return QString::fromStdString(d.dump());
    }

    QString party;
    QString item;
};

// --- a deleted record's version -------------------------------------------------------------------

// A bill or purchase deleted offline and replayed; with `answerLost` the stand-in's first answer to
// the deletion never reaches the device (it took the deletion), so the deletion goes again; with
// `madeOffline` it was saved and deleted offline, so the stand-in first hears of it deleted.
struct DeletedCase {
    const char* name;
    const char* kind;
    bool answerLost;
    bool madeOffline;
};

class DeletedRecordVersion : public PulledRecordsDevicesTest, public ::testing::WithParamInterface<DeletedCase> {};

TEST_P(DeletedRecordVersion, EndsAtTheStandInsVersionOnEveryDevice)
{
    const DeletedCase dc = GetParam();
    prepare();
    const QString id = idOf(ok(a, {QStringLiteral("create-document"), document(dc.kind, 2)}, !dc.madeOffline)["document"]);
    ok(a, {QStringLiteral("edit-document"), id, document(dc.kind, 3)}, !dc.madeOffline);
    ok(b, {QStringLiteral("pull")});

    ok(a, {QStringLiteral("delete-document"), QString::fromLatin1(dc.kind), id}, false);
    bool lost = false;
    if (dc.answerLost)
        server->setReplyFilter([&](const testserver::ServerRequest& request, testserver::ServerReply& reply) {
            if (!lost && request.path.endsWith(QStringLiteral("/sync-delete"))) {
                lost = true;
                reply = testserver::ServerReply::failure(502, QStringLiteral("Bad gateway"));
            }
        });
    ok(a, {QStringLiteral("replay")});
    server->setReplyFilter({});
    ok(a, {QStringLiteral("replay")});
    EXPECT_EQ(ok(a, {QStringLiteral("queue-size")})["size"], 0);
    EXPECT_EQ(lost, dc.answerLost);

    const auto held = server->store().record(QString::fromLatin1(dc.kind), id);
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->deletedAt.has_value());
    for (const Device* device : {&a, &b}) {
        SCOPED_TRACE(device == &a ? "device A" : "device B");
        ok(*device, {QStringLiteral("pull")});
        if (dc.madeOffline && device == &b) {
            // Nobody else ever had it: the other device holds nothing of it.
            EXPECT_FALSE(ok(*device, {QStringLiteral("sync-marks")})["records"][dc.kind].contains(id.toStdString()));
            continue;
        }
        const Json marks = ok(*device, {QStringLiteral("sync-marks")})["records"][dc.kind][id.toStdString()];
        EXPECT_EQ(marks["deleted"], true) << marks.dump();
        EXPECT_EQ(marks["version"], held->version) << "the deleted record is not at the stand-in's version";
        expectAgreesWithServer(*device, device == &a ? "device A" : "device B");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeletedRecordVersion,
                         ::testing::Values(DeletedCase{"SaleBill", "sale", false, false}, DeletedCase{"SaleBillAnswerLost", "sale", true, false},
                                           DeletedCase{"SaleBillMadeOffline", "sale", false, true},
                                           DeletedCase{"SaleBillMadeOfflineAnswerLost", "sale", true, true},
                                           DeletedCase{"PurchaseBill", "purchase", false, false},
                                           DeletedCase{"PurchaseBillAnswerLost", "purchase", true, false},
                                           DeletedCase{"PurchaseBillMadeOffline", "purchase", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
