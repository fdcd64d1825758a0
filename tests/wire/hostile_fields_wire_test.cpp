#include "wire_fixture.h"

#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "repositories/account_repository.h"

#include <QCoro/QCoroTask>

#include <string>

namespace {

void putAccount(testserver::TestServer& server, const QString& companyId, const char* id, const std::string& details)
{
    testserver::ServerStore::Record r;
    r.type = QStringLiteral("account");
    r.id = QString::fromLatin1(id);
    r.companyId = companyId;
    r.data = {{"id", id},
              {"company_id", companyId.toStdString()},
              {"type", 1},
              {"name", std::string("Bank ") + id},
              {"opening_balance", 0},
              {"initial_balance_date", "2026-04-01T00:00:00.000Z"},
              {"current_balance", 0},
              {"details", details},
              {"is_default", 0},
              {"created_at", "2026-04-02T10:00:00.000Z"},
              {"updated_at", "2026-04-02T10:00:00.000Z"}};
    server.store().putRecord(r);
}

} // namespace

// The pulled account's details are a JSON text inside the answer's JSON: the answer's own depth
// check does not see into it. A text nested 12,000 deep is refused like a deep answer: that one
// account is not stored (the pull reports it), the others are.
TEST_F(WireTest, AnAccountWhoseDetailsAreNestedTooDeepIsLeftOutOfThePull)
{
    signIn();
    serverCompany(kCompanyId, QStringLiteral("Shree Traders"), QString());
    putAccount(*server, kCompanyId, "acc-plain", R"({"bank_name":"State Bank of India","ifsc":"SBIN0000001"})");
    putAccount(*server, kCompanyId, "acc-deep", "{\"bank_name\":" + std::string(12000, '[') + std::string(12000, ']') + "}");

    auto cubit = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    QCoro::waitFor(cubit->syncMasterData());

    EXPECT_TRUE(std::holds_alternative<MasterDataSyncFailure>(cubit->state()));
    auto accounts = getIt().get<AccountRepository>();
    const auto plain = accounts->getById(QStringLiteral("acc-plain"));
    ASSERT_TRUE(plain.has_value());
    ASSERT_TRUE(plain->details.has_value());
    EXPECT_EQ((*plain->details)["ifsc"], "SBIN0000001");
    EXPECT_FALSE(accounts->getById(QStringLiteral("acc-deep")).has_value());
}
