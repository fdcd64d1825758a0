#pragma once

#include "db/app_database.h"
#include "db/deferred_watch.h"
#include "db/record_reads.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/transactions_table.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// The list of sale or purchase documents: the filter's condition, the count of a filtered list, the
// party, series and ledger of a listed document, a watched list, and one live document by a key.
// Each side passes its table and its party column (customer or vendor).
namespace document_list_query {

// The live document of the side's table that `key` names (its id, its number), as the side's
// model; none when there is none. Throws when more than one live document matches.
template <class Table, class Map>
auto liveDocument(AppDatabase& db, const Table& d, const db::Expr& key, Map map)
{
    return record_reads::one(db.select(d).where(key && d.deletedAt().isNull()), map);
}

// Sets one document's open balance, and nothing else of its row.
template <class Companion, class Table>
void setBalanceAmount(AppDatabase& db, const Table& d, const QString& id, double balance)
{
    Companion c;
    c.balanceAmount = balance;
    db.update(d, c, d.id().equals(id));
}

// Writes an edited document over its stored row: the row keeps its id and its creation time, takes
// the higher of the stored and the edited version and is stamped as updated now. Returns false,
// having written nothing, when no row has the id (the caller inserts it then).
template <class Companion, class Table>
bool updateStored(AppDatabase& db, const Table& d, const QString& id, Companion c, qint64 version)
{
    const auto stored = db.select(d).where(d.id().equals(id)).getSingleOrNull();
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.version = stored ? std::max(stored->version, version) : version;
    c.updatedAt = std::optional<QDateTime>(txn_support::now());
    return db.update(d, c, d.id().equals(id)) > 0;
}

// Whether a live document of the number series `series` has the number `orderNo`, the document
// `excludeId` (the one being edited) aside.
template <class Table>
bool numberTaken(AppDatabase& db, const Table& d, db::Expr series, const QString& orderNo, const std::optional<QString>& excludeId)
{
    db::Expr e = std::move(series) && d.orderNo().equals(orderNo);
    if (excludeId)
        e = e && d.id().notEquals(*excludeId);
    return db.select(d).where(e).getSingleOrNull().has_value();
}

// The company (or the given firm), live documents of the filter's type, then its status, warehouse,
// dates and, when asked, its search text (number, reference, party name, series).
template <class Table, class PartyColumn, class Filter>
db::Expr condition(const Table& d, const PartyColumn& party, const Filter& f,
                   const txn_support::CompanyIdsFn& companyAndChildIds, bool withSearch)
{
    db::Expr e = f.companyFilter ? d.companyId().equals(*f.companyFilter)
                                 : d.companyId().isIn(companyAndChildIds(f.companyId));
    e = e && d.deletedAt().isNull() && d.type().equals(code(f.type));
    if (f.status)
        e = e && d.status().equals(*f.status);
    if (f.warehouseFilter)
        e = e && d.warehouseId().equals(*f.warehouseFilter);
    if (f.fromDate)
        e = e && d.orderDate().isBiggerOrEqual(*f.fromDate);
    if (f.toDate)
        e = e && d.orderDate().isSmallerOrEqual(*f.toDate);
    if (withSearch && f.searchText && !f.searchText->isEmpty())
        e = e && txn_support::documentSearch(d.orderNo().qualified(), d.referenceNo().qualified(), party.qualified(),
                                             d.prefixId().qualified(), *f.searchText);
    return e;
}

// The list filter of the bills (type 2) of a period, whatever their status.
template <class Filter>
Filter billsOf(const std::optional<QString>& companyFilter, const QString& companyId, const std::optional<QDateTime>& fromDate,
               const std::optional<QDateTime>& toDate, const std::optional<QString>& warehouseFilter)
{
    return {.companyId = companyId,
            .companyFilter = companyFilter,
            .warehouseFilter = warehouseFilter,
            .fromDate = fromDate,
            .toDate = toDate,
            .type = DocumentType::bill};
}

// The number of documents the condition keeps; the party and series join only for a search.
template <class Table, class PartyColumn>
qint64 count(AppDatabase& db, const Table& d, const PartyColumn& party, bool search, const db::Expr& where)
{
    auto q = db.selectJoined(d);
    if (search) {
        auto& p = db.parties();
        auto& ps = db.prefixSettings();
        q.leftJoin(p, p.id().equalsColumn(party)).leftJoin(ps, ps.id().equalsColumn(d.prefixId()));
    }
    // COUNT(*) counts from an index that holds the filter's columns (a count of the id
    // column reads every row).
    const auto rows = q.addColumn(txn_support::raw(QStringLiteral("COUNT(*)")), QStringLiteral("n")).where(where).get();
    return rows.empty() ? 0 : db::intFromSql(rows.front().value(QStringLiteral("n")));
}

// The listed document's party (the unknown text without one; a blank business name is none), its
// series prefix and its live ledger transaction.
template <class ListItem>
void nameListItem(ListItem& item, AppDatabase& db, const db::JoinedRow& r, const QString& unknownParty)
{
    const auto party = r.readOrNull(db.parties());
    item.partyName = party ? party->name : unknownParty;
    if (party)
        item.businessName = countedBusinessName(party->businessName);
    item.partyMobile = party ? party->mobileNo.value_or(QString()) : QString();
    const auto prefix = r.readOrNull(db.prefixSettings());
    item.prefixName = prefix ? prefix->prefix : QString();
    if (const auto tr = r.readOrNull(db.transactions()))
        item.transaction = TransactionRepository::map(*tr);
}

// A watched list: each change maps the rows again; a failure goes to onError.
template <class ListItem>
db::WatchSubscription watch(db::JoinedSelect q, int limit,
                            std::function<std::vector<ListItem>(const std::vector<db::JoinedRow>&)> mapRows,
                            std::function<void(const std::vector<ListItem>&)> onList,
                            std::function<void(const QString&)> onError)
{
    return q.limit(limit).watch([mapRows = std::move(mapRows), onList = std::move(onList),
                                 onError = std::move(onError)](const std::vector<db::JoinedRow>& rows) {
        try {
            onList(mapRows(rows));
        } catch (const std::exception& e) {
            if (onError)
                onError(QString::fromUtf8(e.what()));
        }
    });
}

// A watched list read only when its watcher asks: `q` (its values bound now, as a watch's text is
// built once) re-runs at `read`, for as many of its first rows as asked; `onChange` hears of every
// commit touching the tables it reads, its own and its joined ones, as its watch would.
template <class ListItem>
db::DeferredWatch<ListItem> watchDeferred(db::DatabaseEngine& db, db::JoinedSelect q,
                                          std::function<std::vector<ListItem>(const std::vector<db::JoinedRow>&)> mapRows,
                                          std::function<void()> onChange)
{
    auto subscription = db.watchTables(q.readTables(), std::move(onChange));
    return {std::move(subscription),
            [q = std::move(q), mapRows = std::move(mapRows)](int count) mutable { return mapRows(q.limit(count).get()); }};
}

} // namespace document_list_query
