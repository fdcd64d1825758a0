#include "device_fixture.h"

#include "cubit/master_data_sync/pulled_record_rules.h"
#include "generated/app_localizations.h"

#include <QTcpServer>
#include <QUuid>

// What a pull brings and how it fails, on two program instances against the stand-in: a deleted
// record ends at the stand-in's version on every device; a record without a usable id is refused
// in every list and stored nowhere; a pull that fails says which list and why.
class PulledRecordsDevicesTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putDocumentTransactionTypes();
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

// --- a record without a usable id ---------------------------------------------------------------

// On A: a party, an item, a sale bill paid in cash, a purchase bill with a batch and a payment in;
// the stand-in then holds records in each list below.
class RefusedIdsTest : public PulledRecordsDevicesTest {
protected:
    void fillEveryList()
    {
        prepare();
        const Json sale{{"kind", "sale"},      {"type", 2},      {"number", "INV-1"}, {"party", party.toStdString()},
                        {"warehouse", "wh-1"}, {"year", "fy-1"}, {"payments", Json::array({Json{{"type", 1}, {"amount", 10}, {"account", "acc-cash"}}})},
                        {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 1}, {"price", 25}}})}};
        ok(a, {QStringLiteral("create-document"), QString::fromStdString(sale.dump())});
        const Json batch{{"id", "6b1f0c3e-95b6-4f0e-9d3a-5c2b8e7d4a10"}, {"number", "B-1"}, {"quantity", 5}};
        const Json purchase{{"kind", "purchase"}, {"type", 2},      {"number", "PB-1"}, {"party", party.toStdString()},
                            {"warehouse", "wh-1"}, {"year", "fy-1"},
                            {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 5}, {"price", 10}, {"batches", Json::array({batch})}}})}};
        ok(a, {QStringLiteral("create-document"), QString::fromStdString(purchase.dump())});
        const Json payment{{"direction", "in"}, {"party", party.toStdString()}, {"amount", 5}, {"account", "acc-cash"}, {"receipt", "R-1"}};
        ok(a, {QStringLiteral("create-payment"), QString::fromStdString(payment.dump())});
    }

    // The ids of `type` the device holds that the stand-in does not: a refused record stored anyway.
    std::vector<std::string> strays(const Device& device, const char* type)
    {
        std::vector<std::string> out;
        if (QLatin1String(type) == QLatin1String("batch")) {
            auto listed = ok(device, {QStringLiteral("list-batches"), item});
            for (const auto& b : listed["batches"])
                if (!server->store().record(QStringLiteral("batch"), QString::fromStdString(b["id"].get<std::string>())))
                    out.push_back(b["id"].get<std::string>());
            return out;
        }
        // The answer is held in a local: a range over a part of a temporary would outlive it.
        auto marks = ok(device, {QStringLiteral("sync-marks")});
        for (const auto& [id, mark] : marks["records"][type].items())
            if (!server->store().record(QString::fromLatin1(type), QString::fromStdString(id)))
                out.push_back(id);
        return out;
    }

    // A stock row is what its item's movements add up to in its warehouse, and a device makes it
    // from the movements it stored when the server's copy has not come (the next pull gives it the
    // server's id). After the server's row was refused the device holds that row alone: one for the
    // pair, under a usable id of its own, with the quantity the stand-in's row holds; a stored
    // refused row would show as a second row or one under the spoiled id.
    void expectOnlyOwnStockRow(const Device& device)
    {
        const auto own = strays(device, "warehouses_item");
        ASSERT_EQ(own.size(), 1u) << "the refused stock row was stored beside the one the movements make";
        EXPECT_FALSE(QUuid::fromString(QString::fromStdString(own.front())).isNull()) << "a stock row under the id \"" << own.front() << "\"";
        auto marks = ok(device, {QStringLiteral("sync-marks")});
        EXPECT_EQ(marks["records"]["warehouses_item"].size(), 1u) << marks["records"]["warehouses_item"].dump();
        const auto held = server->store().records(QStringLiteral("warehouses_item"), kCompanyId);
        ASSERT_EQ(held.size(), 1u);
        auto listed = ok(device, {QStringLiteral("list-batches"), item});
        EXPECT_EQ(listed["stock"], Json::array({Json{{"warehouse_id", "wh-1"}, {"quantity", held.front().data["available_quantity"]}}}));
    }

    static QString english(const char* key, std::initializer_list<QString> args = {})
    {
        return lookupAppLocalizations(QStringLiteral("en"))->format(key, args);
    }
};

TEST_F(RefusedIdsTest, ARecordWithoutAUsableIdIsStoredInNoList)
{
    fillEveryList();
    // The list, the stand-in's type of its records, the text of its name; and the wrong ids a proxy
    // in front of the stand-in gives the list's first record.
    const struct {
        const char* list;
        const char* type;
        const char* name;
        Json id;
    } cases[] = {
        {"partyUpdated", "party", "pullListParties", nullptr},
        {"productUpdated", "item", "pullListItems", 42},
        {"saleUpdated", "sale", "pullListSales", ""},
        {"purchaseUpdated", "purchase", "pullListPurchases", nullptr},
        {"transactionUpdated", "transaction", "pullListTransactions", Json::object()},
        {"transactionPaymentUpdated", "transaction_payment", "pullListPaymentLines", nullptr},
        {"accountTransactionUpdated", "account_transaction", "pullListAccountEntries", "  "},
        {"stockUpdated", "stock_transaction", "pullListStockMovements", nullptr},
        {"warehouseItemUpdated", "warehouses_item", "pullListWarehouseStock", nullptr},
        {"batchesUpdated", "batch", "pullListBatches", std::string(200, 'x')},
        {"accountUpdated", "account", "pullListAccounts", "acc\ncash"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // A device pulling everything for the first time, through a proxy that spoils one id.
        const Device fresh = deviceNamed(QStringLiteral("fresh-%1").arg(++round));
        ok(fresh, {QStringLiteral("pull-reference")});
        bool spoiled = false;
        server->setReplyFilter([&](const testserver::ServerRequest& request, testserver::ServerReply& reply) {
            auto list = reply.body["data"].find(c.list);
            if (spoiled || request.path != QStringLiteral("/sync") || list == reply.body["data"].end() || list->empty())
                return;
            (*list)[0]["id"] = c.id;
            spoiled = true;
        });
        const Run failed = run(fresh, {QStringLiteral("pull")});
        server->setReplyFilter({});
        ASSERT_TRUE(spoiled) << "the stand-in sent no " << c.list;
        EXPECT_EQ(failed.exitCode, 1);
        const QString error = QString::fromStdString(failed.result.value("error", std::string()));
        EXPECT_TRUE(error.contains(english("pullListBadIds", {english(c.name), QStringLiteral("1")}))) << error.toStdString();
        if (QLatin1String(c.type) == QLatin1String("warehouses_item"))
            expectOnlyOwnStockRow(fresh);
        else if (QLatin1String(c.type) != QLatin1String("account"))
            EXPECT_TRUE(strays(fresh, c.type).empty()) << "a refused record was stored under an id of its own";
        EXPECT_TRUE(failed.errorOutput.contains(QStringLiteral("Error syncing ") + QString::fromLatin1(c.list)))
            << "the log does not name the list";

        // The next pull brings the record with its id: once, and everything agrees.
        ok(fresh, {QStringLiteral("pull")});
        expectAgreesWithServer(fresh, c.list);
        EXPECT_TRUE(strays(fresh, c.type).empty());
    }
}

// Records without a usable id added to every list of the pull: each list is named, nothing of
// them is stored, the next pull stores everything else.
TEST_F(RefusedIdsTest, EveryListRefusesThem)
{
    fillEveryList();
    static const char* const lists[] = {
        "unitUpdated", "categoryUpdated", "warehouseUpdated", "unitConversationUpdated", "productUpdated", "wholesaleUpdated",
        "warehouseItemUpdated", "stockUpdated", "batchesUpdated", "partyGroupUpdated", "partyUpdated", "transactionUpdated",
        "transactionPaymentUpdated", "accountUpdated", "accountTransactionUpdated", "chequeUpdated", "prefixUpdated", "purchaseUpdated",
        "saleUpdated", "stockInternalUpdated", "settingsUpdated", "expenseCategoryUpdated", "expenseUpdated", "recurringExpenseUpdated",
        "rolesUpdated", "rolePermissionsUpdated", "staffsUpdated", "staffCompaniesUpdated", "posTerminalUpdated", "posTerminalSessionUpdate"};
    server->setReplyFilter([](const testserver::ServerRequest& request, testserver::ServerReply& reply) {
        if (request.path != QStringLiteral("/sync"))
            return;
        for (const char* list : lists)
            for (const Json& id : {Json(nullptr), Json(7), Json(""), Json::array()})
                reply.body["data"][list].push_back(Json{{"id", id}, {"company_id", kCompanyId.toStdString()}, {"name", "Stray"}});
    });
    const Run failed = run(b, {QStringLiteral("pull")});
    server->setReplyFilter({});
    EXPECT_EQ(failed.exitCode, 1);
    const QString error = QString::fromStdString(failed.result.value("error", std::string()));
    EXPECT_TRUE(error.endsWith(english("pullRecordsNotStored", {QString::number(4 * std::size(lists))}))) << error.toStdString();
    EXPECT_TRUE(error.startsWith(english("pullListBadIds", {english("pullListUnits"), QStringLiteral("4")}))) << "the lists come first";
    for (const char* list : lists) {
        const QString name = pulled_records::listName(QString::fromLatin1(list), QStringLiteral("en"));
        EXPECT_TRUE(error.contains(english("pullListBadIds", {name, QStringLiteral("4")}))) << list << ": " << error.toStdString();
    }
    ok(b, {QStringLiteral("pull")});
    expectAgreesWithServer(b, "device B");
    EXPECT_TRUE(strays(b, "party").empty());
    EXPECT_EQ(partiesOf(b).size(), 1u);
}

// --- a pull that fails says which list and why ----------------------------------------------------

struct FailedPullCase {
    const char* name;
    const char* language;
    enum { OversizedName, LostConnection } cause;
};

class FailedPullText : public PulledRecordsDevicesTest, public ::testing::WithParamInterface<FailedPullCase> {};

TEST_P(FailedPullText, SaysWhichListAndWhyInTheUsersLanguage)
{
    const FailedPullCase fc = GetParam();
    prepare();
    const auto texts = lookupAppLocalizations(QString::fromLatin1(fc.language));
    QString expected;
    QProcessEnvironment env;
    if (fc.cause == FailedPullCase::OversizedName) {
        // A party whose name is 5 MB, and one as it should be.
        testserver::ServerStore::Record r = *server->store().record(QStringLiteral("party"), party);
        r.id = QStringLiteral("0f8e6d4c-2b1a-4c3d-9e8f-7a6b5c4d3e2f");
        r.data["id"] = r.id.toStdString();
        r.data["name"] = std::string(5 * 1024 * 1024, 'N');
        server->store().putRecord(r);
        expected = texts->format("pullListFieldTooLarge", {texts->text("pullListParties"), QStringLiteral("1")});
    } else {
        // The server's address names a port nobody listens on.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        env.insert(QStringLiteral("ORVANE_API_BASE_URL"), QStringLiteral("http://127.0.0.1:%1/api").arg(port));
        expected = texts->text("pullConnectionLost");
    }
    const QStringList arguments{QStringLiteral("--folder"), b.folder,   QStringLiteral("--token"),    b.token,
                                QStringLiteral("--company"), kCompanyId, QStringLiteral("--user"),     kUserId,
                                QStringLiteral("--online"),  QStringLiteral("--language"), QString::fromLatin1(fc.language),
                                QStringLiteral("pull")};
    const Run failed = runRaw(arguments, env);
    EXPECT_EQ(failed.exitCode, 1);
    const QString error = QString::fromStdString(failed.result.value("error", std::string()));
    EXPECT_TRUE(error.contains(expected)) << error.toStdString() << "\nexpected: " << expected.toStdString();
    if (fc.cause == FailedPullCase::OversizedName) {
        // The other records are stored; the refused one is not.
        const Json parties = partiesOf(b);
        ASSERT_EQ(parties.size(), 1u);
        EXPECT_EQ(idOf(parties[0]), party);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedPullText,
                         ::testing::Values(FailedPullCase{"OversizedNameInEnglish", "en", FailedPullCase::OversizedName},
                                           FailedPullCase{"OversizedNameInHindi", "hi", FailedPullCase::OversizedName},
                                           FailedPullCase{"LostConnectionInEnglish", "en", FailedPullCase::LostConnection},
                                           FailedPullCase{"LostConnectionInGujarati", "gu", FailedPullCase::LostConnection},
                                           FailedPullCase{"LostConnectionInMarathi", "mr", FailedPullCase::LostConnection}),
                         [](const auto& info) { return std::string(info.param.name); });
