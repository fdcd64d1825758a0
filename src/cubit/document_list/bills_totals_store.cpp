#include "cubit/document_list/bills_totals_store.h"

#include "db/app_database.h"
#include "db/database_lending.h"
#include "db/tables/companies_table.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/transactions_table.h"
#include "platform/logger/logger.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include <algorithm>
#include <chrono>

BillsTotalsStore::Key::Key(QString company, bool purchaseBills, const DocumentListFilters& f)
    : companyId(std::move(company))
    , purchase(purchaseBills)
    , filters(f)
{
    // The totals read neither the page nor the status.
    filters.page = 0;
    filters.status.reset();
}

BillsTotalsStore::BillsTotalsStore(std::shared_ptr<AppDatabase> database, QObject* parent)
    : QObject(parent)
    , m_db(std::move(database))
{
    // Every table the totals' statement reads, also the companies that make a company's scope.
    const QStringList tables{m_db->sales().actualTableName(),        m_db->purchases().actualTableName(),
                             m_db->parties().actualTableName(),      m_db->prefixSettings().actualTableName(),
                             m_db->transactions().actualTableName(), m_db->transactionPayments().actualTableName(),
                             m_db->companies().actualTableName()};
    m_watch = m_db->watchTables(tables, [this] { forgetAll(); });
}

BillsTotalsStore::~BillsTotalsStore() = default;

void BillsTotalsStore::forgetAll()
{
    ++m_generation;
    if (m_kept.empty())
        return;
    m_kept.clear();
    emit invalidated();
}

std::optional<BillsTotals> BillsTotalsStore::kept(const Key& key) const
{
    for (const auto& [k, totals] : m_kept)
        if (k == key)
            return totals;
    return std::nullopt;
}

QCoro::Task<std::optional<BillsTotals>> BillsTotalsStore::totals(Key key)
{
    using db::lending::ReadOutcome;
    QPointer<BillsTotalsStore> self(this);
    const std::shared_ptr<AppDatabase> database = m_db;
    while (self) {
        if (std::optional<BillsTotals> known = kept(key))
            co_return known;
        if (std::find(m_reading.begin(), m_reading.end(), key) != m_reading.end()) {
            // Another list asked for the same totals: they are read once, and taken when kept.
            auto later = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(later);
            continue;
        }
        const quint64 generation = m_generation;
        auto read = std::make_shared<BillsTotals>();
        AppDatabase* raw = database.get();
        auto work = [raw, key, read] {
            // Not owned: the store holds the database until the loan has been handed over.
            const std::shared_ptr<AppDatabase> borrowed(std::shared_ptr<AppDatabase>{}, raw);
            DocumentListTotals totals(borrowed);
            *read = key.purchase ? totals.purchaseBills(key.companyId, key.filters) : totals.saleBills(key.companyId, key.filters);
        };
        ReadOutcome outcome = ReadOutcome::refused;
        if (!raw->isOpen()) {
            // Nothing has opened the file yet: the first statement opens it, here.
            try {
                work();
                outcome = ReadOutcome::done;
            } catch (const std::exception& e) {
                loggerDavuveZaz().error(QStringLiteral("[Database] The bills' totals could not be read: ") + QString::fromUtf8(e.what()));
                outcome = ReadOutcome::failed;
            }
        } else {
            m_reading.push_back(key);
            auto reading = db::lending::readGivingWay(*raw, work);
            outcome = co_await std::move(reading);
            if (!self)
                co_return std::nullopt;
            m_reading.erase(std::find(m_reading.begin(), m_reading.end(), key));
        }
        if (!self)
            co_return std::nullopt;
        switch (outcome) {
        case ReadOutcome::done:
            ++m_reads;
            // A write that came meanwhile may not be in them: read again.
            if (generation != m_generation)
                continue;
            m_kept.emplace_back(key, *read);
            // A few filters of each list are enough to keep.
            if (m_kept.size() > 16)
                m_kept.erase(m_kept.begin());
            co_return *read;
        case ReadOutcome::failed:
            co_return std::nullopt;
        case ReadOutcome::gaveWay: {
            // The window's own statements come first; again once they have had their turn.
            auto later = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(later);
            break;
        }
        case ReadOutcome::refused:
            if (db::lending::lent(*raw)) {
                auto handed = db::lending::handedOver(*raw);
                co_await std::move(handed);
            } else {
                // Inside a transaction of the window's: after its commit.
                auto later = QCoro::sleepFor(std::chrono::milliseconds(10));
                co_await std::move(later);
            }
            break;
        }
    }
    co_return std::nullopt;
}
