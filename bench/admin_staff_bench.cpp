#include "admin_staff_bench.h"

#include "bench_paths.h"
#include "shop_data.h"

#include "db/app_database.h"
#include "repositories/firm_repository.h"

#include <cstdio>

void addAdminStaffPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain)
{
    auto firms = std::make_shared<FirmRepository>(db);
    const qint64 rows = db->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM transactions")).front().readInt(QStringLiteral("n"));
    std::fprintf(stderr, "Firm deletion test over %lld ledger rows: %s\n", static_cast<long long>(rows),
                 firms->hasTransactions(shop::kCompany) ? "the shop has transactions" : "no transactions");
    // The busy company itself: the answer is found at its first ledger row.
    benchpaths::addReadPath(*db, plain, "firm_has_transactions", 30, [firms] { firms->hasTransactions(shop::kCompany); });
}
