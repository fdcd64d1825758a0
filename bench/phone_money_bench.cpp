// The phone money pages on the busy shop: the busiest party's details page with all its
// transactions loaded and its first tiles built, and page 20 of the cash account's statement as
// the phone statement asks for it. Each against the plain statements it ran.
#include "bench_paths.h"
#include "report_bench.h"
#include "report_shop_data.h"

#include "cubit/account/account_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "repositories/party_repository.h"
#include "screens/parties/mobile/party_details_mobile.h"
#include "composition/service_locator.h"
#include "composition/holder_registrations.h"
#include "composition/money_holders.h"

#include <QCoro/QCoroTask>

#include <cstdio>

namespace {

void addPhoneMoneyPaths(report_bench::Context& c)
{
    if (!getIt().isRegistered<TransactionCubit>())
        registerHolderServices(getIt());
    const QString partyId = report_shop::busiestParty(*c.db);
    const auto party = getIt().get<PartyRepository>()->getById(partyId);
    if (!party)
        return;
    const qint64 rows = c.db->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM transactions WHERE party_id = ? AND deleted_at IS NULL"),
                                           {db::toSql(partyId)})
                            .front()
                            .readInt(QStringLiteral("n"));
    const qint64 cashEntries = c.db->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM account_transactions WHERE account_id = ? AND deleted_at IS NULL"),
                                                  {db::toSql(shop::kCash)})
                                   .front()
                                   .readInt(QStringLiteral("n"));
    std::fprintf(stderr, "Phone money: %s with %lld transactions; the cash account with %lld entries\n", qPrintable(party->name),
                 static_cast<long long>(rows), static_cast<long long>(cashEntries));

    const PartyModel shown = *party;
    benchpaths::addReadPath(*c.db, c.plain, "phone party details: all transactions of the busiest party", 10, [shown] {
        auto page = std::make_unique<PartyDetailsMobile>(shown, nullptr, nullptr);
        page->resize(390, 844);
        benchpaths::spinUntil([&] { return std::holds_alternative<TransactionLoaded>(page->transactions()->state()) && page->builtTiles() > 0; });
    });
    benchpaths::addReadPath(*c.db, c.plain, "phone bank statement: page 20 of the cash account", 30, [] {
        auto cubit = makeAccountCubit(getIt());
        auto loading = cubit->loadPaginatedAccountTransactions(shop::kCash, std::nullopt, 19, 20, std::nullopt);
        QCoro::waitFor(std::move(loading));
        cubit->close();
    });
}

[[maybe_unused]] const bool kRegistered = report_bench::registerPaths("phone money", addPhoneMoneyPaths);

} // namespace
