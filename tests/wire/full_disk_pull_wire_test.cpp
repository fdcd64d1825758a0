#include "wire_fixture.h"

#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "db/app_database.h"
#include "support/small_disk.h"
#include "support/write_faults.h"

#include <QRegularExpression>

namespace {

// "N received records could not be stored because the disk is full ..." in each language, with N
// captured.
const struct {
    const char* language;
    const char* pattern;
} kNotStoredOnAFullDisk[] = {
    {"en", "^(\\d+) received records could not be stored because the disk is full\\. Free some space on the disk; they will be "
           "tried again at the next sync\\.$"},
    {"hi", "^डिस्क भर जाने के कारण प्राप्त (\\d+) रिकॉर्ड सहेजे नहीं जा सके।"},
    {"gu", "^ડિસ્ક ભરાઈ ગઈ હોવાથી મળેલા (\\d+) રેકોર્ડ સાચવી શકાયા નહીં\\."},
    {"mr", "^डिस्क भरल्यामुळे मिळालेले (\\d+) रेकॉर्ड जतन करता आले नाहीत\\."},
};

// Runs a company-data pull that a full disk must fail: the count of records its text (matching
// `pattern`, in the session's language) says it could not store, or -1 with the test failed.
int recordsNotStored(const char* pattern)
{
    auto pull = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    waitForTask(pull->syncMasterData());
    const auto* failure = std::get_if<MasterDataSyncFailure>(&pull->state());
    if (!failure) {
        ADD_FAILURE() << "the pull did not fail";
        return -1;
    }
    const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(pattern)).match(failure->message);
    if (!m.hasMatch()) {
        ADD_FAILURE() << failure->message.toStdString();
        return -1;
    }
    return m.captured(1).toInt();
}

} // namespace

// A company-data pull into a database file that can grow no further (the library's own limit of
// pages, which fails a write exactly as a full disk does) says in the user's language that the
// disk is full, with the count of records it could not store; with room again the next pull
// stores them all.
TEST_F(WireTest, APullOntoAFullDiskSaysTheDiskIsFullInTheUsersLanguage)
{
    signIn();
    constexpr int kParties = 300;
    for (int i = 0; i < kParties; ++i) {
        testserver::ServerStore::Record r;
        r.type = QStringLiteral("party");
        r.id = QStringLiteral("party-%1").arg(i);
        r.companyId = kCompanyId;
        r.data = {{"id", r.id.toStdString()}, {"company_id", kCompanyId.toStdString()}, {"party_group_id", ""},
                  {"name", QStringLiteral("Customer %1 of a long name that fills the page").arg(i).toStdString()},
                  {"type", 1}, {"version", 1}, {"created_at", "2026-04-02T10:00:00.000Z"}, {"updated_at", "2026-04-02T10:00:00.000Z"},
                  {"deleted_at", nullptr}};
        server->store().putRecord(r);
    }
    auto database = getIt().get<AppDatabase>();
    auto full = std::make_unique<test_support::FullDatabaseFile>(*database);

    for (const auto& c : kNotStoredOnAFullDisk) {
        SCOPED_TRACE(c.language);
        SessionManager::saveLocale(QString::fromLatin1(c.language));
        LocalizationX::instance().setLocale(QString::fromLatin1(c.language));
        const int notStored = recordsNotStored(c.pattern);
        EXPECT_GT(notStored, 0);
        EXPECT_LE(notStored, kParties);
    }
    SessionManager::saveLocale(QStringLiteral("en"));
    LocalizationX::instance().setLocale(QStringLiteral("en"));

    full.reset();
    auto again = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    waitForTask(again->syncMasterData());
    EXPECT_TRUE(std::holds_alternative<MasterDataSyncSuccess>(again->state()));
    EXPECT_EQ(database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM parties WHERE id LIKE 'party-%'")).front().readInt(QStringLiteral("n")),
              kParties);
}

namespace {

// The program's folder lies on a small disk of its own, mounted before anything is written there.
class FullDiskLedgerPull : public WireTest {
protected:
    void SetUp() override
    {
        disk = std::make_unique<test_support::SmallDisk>(folders.appSupport(), 48 * 1024 * 1024);
        if (!disk->mounted())
            GTEST_SKIP() << disk->why().toStdString();
        WireTest::SetUp();
    }
    void TearDown() override
    {
        if (!disk->mounted())
            return;
        WireTest::TearDown();
        disk.reset();
    }

    // Ledger rows of a customer on the stand-in, `version` in each row's details.
    void serveLedgerRows(int count, int version)
    {
        for (int i = 0; i < count; ++i) {
            testserver::ServerStore::Record r;
            r.type = QStringLiteral("transaction");
            r.id = QStringLiteral("ledger-%1").arg(i);
            r.companyId = kCompanyId;
            const QString details = QStringLiteral("Opening balance, version %1: ").arg(version) + QString(400, QLatin1Char('d'));
            r.data = {{"id", r.id.toStdString()}, {"company_id", kCompanyId.toStdString()}, {"transaction_type_id", "t-in"},
                      {"party_id", "party-1"}, {"transaction_type", 1}, {"amount", 100.0 + i}, {"balance_amount", 100.0 + i},
                      {"details", details.toStdString()}, {"payment_status", 1}, {"transaction_date", "2026-04-02T10:00:00.000Z"},
                      {"version", version}, {"created_at", "2026-04-02T10:00:00.000Z"},
                      {"updated_at", QStringLiteral("2026-04-0%1T10:00:00.000Z").arg(2 + version).toStdString()}, {"deleted_at", nullptr}};
            server->store().putRecord(r);
        }
    }
    int rowsOfVersion(AppDatabase& database, int version)
    {
        return int(database
                       .customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM transactions WHERE id LIKE 'ledger-%' AND details LIKE ?"),
                                     {db::toSql(QStringLiteral("Opening balance, version %1:%").arg(version))})
                       .front()
                       .readInt(QStringLiteral("n")));
    }

    std::unique_ptr<test_support::SmallDisk> disk;
};

} // namespace

// A company-data pull that changes stored ledger rows, on a disk that is really full (every write
// of the database's log finds no room, so each row's update fails where it is written): the pull
// says in the user's language that the disk is full and how many records it could not store, the
// file keeps every row as it was, and with room again the next pull stores them all. (In the
// optimised build the failed update once ended the process in the unwinder.)
TEST_F(FullDiskLedgerPull, APullOfLedgerRowsOntoAFullDiskSaysTheDiskIsFullAndTheNextPullStoresThem)
{
    signIn();
    constexpr int kRows = 120;
    serveLedgerRows(kRows, 1);
    auto database = getIt().get<AppDatabase>();
    {
        auto first = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
        waitForTask(first->syncMasterData());
        ASSERT_TRUE(std::holds_alternative<MasterDataSyncSuccess>(first->state()));
    }
    ASSERT_EQ(rowsOfVersion(*database, 1), kRows);
    serveLedgerRows(kRows, 2);
    const QString before = test_support::fileSnapshot(*database);

    for (const auto& c : kNotStoredOnAFullDisk) {
        SCOPED_TRACE(c.language);
        disk->release();
        SessionManager::saveLocale(QString::fromLatin1(c.language));
        // The log gives its room back to the disk, so that the pull's first write must find new room.
        database->customSelect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        disk->fill();
        EXPECT_EQ(recordsNotStored(c.pattern), kRows) << "no row found room";
        EXPECT_EQ(test_support::fileSnapshot(*database), before) << "the file keeps every row as it was";
    }
    disk->release();
    SessionManager::saveLocale(QStringLiteral("en"));
    auto again = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    waitForTask(again->syncMasterData());
    EXPECT_TRUE(std::holds_alternative<MasterDataSyncSuccess>(again->state()));
    EXPECT_EQ(rowsOfVersion(*database, 2), kRows);
}
