#include "wire_fixture.h"

#include "api/api_client.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "db/app_database.h"
#include "generated/app_localizations.h"
#include "support/write_faults.h"

// The causes of a failed company-data pull that the device harness cannot reach cheaply: an answer
// larger than the pull reads, and a full disk meeting a refused record in the same pull (the full
// disk's count sentence, then the list and why of the other cause).
class PullFailureWireTest : public WireTest {
protected:
    void putParty(const QString& id, const nlohmann::ordered_json& idValue)
    {
        testserver::ServerStore::Record r;
        r.type = QStringLiteral("party");
        r.id = id;
        r.companyId = kCompanyId;
        r.data = {{"id", idValue}, {"company_id", kCompanyId.toStdString()}, {"party_group_id", ""},
                  {"name", QStringLiteral("Customer %1 of a long name that fills the page").arg(id).toStdString()},
                  {"type", 1}, {"version", 1}, {"created_at", "2026-04-02T10:00:00.000Z"}, {"updated_at", "2026-04-02T10:00:00.000Z"},
                  {"deleted_at", nullptr}};
        server->store().putRecord(r);
    }

    QString failedPull()
    {
        auto pull = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
        waitForTask(pull->syncMasterData());
        const auto* failure = std::get_if<MasterDataSyncFailure>(&pull->state());
        return failure ? failure->message : QString();
    }
};

TEST_F(PullFailureWireTest, AnAnswerLargerThanThePullReadsSaysSo)
{
    signIn();
    for (int i = 0; i < 20; ++i)
        putParty(QStringLiteral("party-%1").arg(i), QStringLiteral("party-%1").arg(i).toStdString());
    getIt().get<ApiClient>()->setMaxAnswerBytes(2000);
    const QString error = failedPull();
    getIt().get<ApiClient>()->setMaxAnswerBytes(ApiClient::kListAnswerBytes);
    EXPECT_EQ(error, lookupAppLocalizations(QStringLiteral("en"))->format("pullAnswerTooLarge", {QStringLiteral("128")}));
    EXPECT_FALSE(SessionManager::getMasterLastSync());
}

TEST_F(PullFailureWireTest, AFullDiskAndARefusedRecordAreBothTold)
{
    signIn();
    for (int i = 0; i < 300; ++i)
        putParty(QStringLiteral("party-%1").arg(i), QStringLiteral("party-%1").arg(i).toStdString());
    putParty(QStringLiteral("party-without-id"), nullptr);
    auto database = getIt().get<AppDatabase>();
    auto full = std::make_unique<test_support::FullDatabaseFile>(*database);
    for (const char* language : {"en", "mr"}) {
        SCOPED_TRACE(language);
        SessionManager::saveLocale(QString::fromLatin1(language));
        const auto texts = lookupAppLocalizations(QString::fromLatin1(language));
        const QString error = failedPull();
        // Which list and why: the refused record is told by its list; the full disk by the count.
        EXPECT_TRUE(error.contains(texts->format("pullListBadIds", {texts->text("pullListParties"), QStringLiteral("1")})))
            << error.toStdString();
        const QString fullDisk = texts->text("pullRecordsNotStoredDiskFull");
        EXPECT_TRUE(error.contains(fullDisk.section(QStringLiteral("%1"), 1))) << error.toStdString();
    }
    SessionManager::saveLocale(QStringLiteral("en"));
    full.reset();
    // With room again, everything but the record without an id is stored.
    EXPECT_TRUE(failedPull().contains(QStringLiteral("no valid id")));
    EXPECT_EQ(database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM parties WHERE id LIKE 'party-%'")).front().readInt(QStringLiteral("n")),
              300);
}

// The reference pull stops at a refused record (each of its lists is needed whole) and says which
// list and why.
TEST_F(PullFailureWireTest, TheReferencePullNamesTheListOfARefusedRecord)
{
    signIn();
    testserver::ServerStore::Record r;
    r.type = QStringLiteral("tax_rate");
    r.id = QStringLiteral("rate-without-id");
    r.data = {{"id", nullptr}, {"name", "GST 40%"}, {"type", 1}, {"rate", 40}};
    server->store().putRecord(r);
    SessionManager::saveLocale(QStringLiteral("gu"));
    auto pull = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    waitForTask(pull->syncMasterDataForSyncQueue());
    SessionManager::saveLocale(QStringLiteral("en"));
    const auto* failure = std::get_if<MasterDataSyncFailure>(&pull->state());
    ASSERT_NE(failure, nullptr);
    const auto texts = lookupAppLocalizations(QStringLiteral("gu"));
    EXPECT_TRUE(failure->message.contains(texts->format("pullListBadIds", {texts->text("pullListTaxRates"), QStringLiteral("1")})))
        << failure->message.toStdString();
}
