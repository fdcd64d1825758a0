/*
 * Stores and looks up sale headers, works out number series and stamps edit times and sync marks.
 * Models pass through fullRow on the way into the table and through map on the way out, both
 * copying columns by the shared document_columns code. Single lookups see live rows only, whereas
 * the updates written here match by id alone and so reach deleted rows too. The series methods
 * share seriesCondition, so they agree on which documents form a series. updated_at also drives
 * the order of the sale lists, so each method that stamps it can move a sale there.
 */
#include "repositories/sale_repository.h"

#include "repositories/sync_marks.h"
#include "repositories/document_columns.h"
#include "repositories/document_list_query.h"
#include "db/tables/sales_columns.h"

using namespace txn_support;

namespace {

SalesCompanion fullRow(const SaleModel& m)
{
    SalesCompanion c;
    document_columns::copyColumns(c, m);
    return c;
}

}  // namespace

SaleRepository::SaleRepository(std::shared_ptr<AppDatabase> database, CompanyIdsFn companyAndChildIds)
    : m_db(std::move(database))
    , m_companyAndChildIds(std::move(companyAndChildIds))
{
}

// The table has no synced column, so the flag is set to false explicitly and says nothing about
// the sale's real sync state.
SaleModel SaleRepository::map(const Sale& r)
{
    SaleModel m;
    document_columns::copyColumns(m, r);
    m.isSynced = false;
    return m;
}

std::optional<SaleModel> SaleRepository::getById(const QString& id)
{
    auto& s = m_db->sales();
    return document_list_query::liveDocument(*m_db, s, s.id().equals(id), map);
}

std::optional<SaleModel> SaleRepository::getSaleByOrderNo(const QString& orderNo)
{
    auto& s = m_db->sales();
    return document_list_query::liveDocument(*m_db, s, s.orderNo().equals(orderNo), map);
}

// The id is checked before anything is written. Because a row with the same id is replaced whole,
// a caller that wants stored values such as created_at kept should use upsert.
QString SaleRepository::insert(const SaleModel& model)
{
    const QString id = requireId(model.id, "SaleModel");
    m_db->insert(m_db->sales(), fullRow(model), db::InsertMode::InsertOrReplace);
    return id;
}

QString SaleRepository::insertFresh(const SaleModel& model)
{
    const QString id = requireId(model.id, "SaleModel");
    // A plain insert: a replace would have the file keep a statement journal of every page the row
    // and its eight indexes touch, in case it had to put back a row it deleted.
    m_db->insert(m_db->sales(), fullRow(model));
    return id;
}

// The update is tried first, and its result tells whether a row had the id; only when none did
// does the insert run. Inserting first would replace the stored row and lose the values the update
// keeps.
void SaleRepository::upsert(const SaleModel& model)
{
    const QString id = requireId(model.id, "SaleModel");
    if (!document_list_query::updateStored(*m_db, m_db->sales(), id, fullRow(model), model.version))
        insert(model);
}

// The given deletion time and the edit time are separate: updated_at takes the current time even
// when deletedAt lies in the past. The row stays in the table, and live reads skip it from then
// on. An unknown id changes nothing, and a second call overwrites the first deletion time.
void SaleRepository::softDelete(const QString& id, const QDateTime& deletedAt)
{
    auto& s = m_db->sales();
    SalesCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(s, c, s.id().equals(id));
}

void SaleRepository::setBalanceAmount(const QString& id, double balance)
{
    document_list_query::setBalanceAmount<SalesCompanion>(*m_db, m_db->sales(), id, balance);
}

// Defines a number series: live documents of the given companies, one financial year, one type and
// one prefix.
db::Expr SaleRepository::seriesCondition(const std::vector<QString>& companyIds, const QString& financialYearId,
                                         const std::optional<QString>& prefixId, DocumentType type) const
{
    auto& s = m_db->sales();
    db::Expr e = s.deletedAt().isNull() && s.companyId().isIn(companyIds) && s.financialYearId().equals(financialYearId)
                 && s.type().equals(code(type));
    // No prefix means documents without a prefix, not documents with any prefix. An SQL equality
    // test never matches null, hence the separate isNull branch.
    return e && (prefixId ? s.prefixId().equals(*prefixId) : s.prefixId().isNull());
}

// Last means most recently created, which need not be the document with the highest number.
std::optional<SaleModel> SaleRepository::getLastRecord(const QString& financialYearId, const std::vector<QString>& companyIds,
                                                       const std::optional<QString>& prefixId, DocumentType type)
{
    auto& s = m_db->sales();
    auto rows = m_db->select(s).where(seriesCondition(companyIds, financialYearId, prefixId, type))
                    .orderBy({s.createdAt().desc()}).limit(1).get();
    return rows.empty() ? std::nullopt : std::optional(map(rows.front()));
}

std::vector<SaleModel> SaleRepository::getAllSalesByType(const std::vector<QString>& companyIds, const QString& financialYearId,
                                                         const std::optional<QString>& prefixId, DocumentType type)
{
    auto& s = m_db->sales();
    std::vector<SaleModel> out;
    for (const Sale& r : m_db->select(s).where(seriesCondition(companyIds, financialYearId, prefixId, type))
                             .orderBy({s.createdAt().desc()}).get())
        out.push_back(map(r));
    return out;
}

std::vector<QString> SaleRepository::getSeriesOrderNumbers(const std::vector<QString>& companyIds, const QString& financialYearId,
                                                           const std::optional<QString>& prefixId, DocumentType type)
{
    // The raw table name must match the table that the qualified column and the condition refer
    // to, as the helper builds its SQL from these pieces.
    return txn_support::seriesNumberCandidates(*m_db, QStringLiteral("sales"), m_db->sales().orderNo().qualified(),
                                               seriesCondition(companyIds, financialYearId, prefixId, type));
}

// Looks in the one company given, without its firms. The same number is free under another prefix,
// type or year. Passing the document's own id as excludeId lets it keep its number while being
// edited.
bool SaleRepository::isOrderNumberExists(const QString& companyId, const std::optional<QString>& excludeId,
                                         const QString& financialYearId, const QString& orderNo,
                                         const std::optional<QString>& prefixId, DocumentType type)
{
    return document_list_query::numberTaken(*m_db, m_db->sales(), seriesCondition({companyId}, financialYearId, prefixId, type),
                                            orderNo, excludeId);
}

std::optional<QDateTime> SaleRepository::getMaxCreatedAt(const std::optional<QString>& excludeId)
{
    // The condition's SQL is joined with AND and no parentheses, which works because both
    // conditions passed in are themselves plain AND chains. One containing OR would need wrapping.
    auto& s = m_db->sales();
    // The newest live row read from the top of the live-rows index (MAX would scan every sale).
    const auto text = [&](const db::Expr& e) {
        const QString created = s.createdAt().qualified();
        return QStringLiteral("SELECT ") + created + QStringLiteral(" AS v FROM ") + db::quoteIdentifier(QStringLiteral("sales"))
               + QStringLiteral(" WHERE ") + e.sql + QStringLiteral(" AND ") + created + QStringLiteral(" IS NOT NULL ORDER BY ") + created
               + QStringLiteral(" DESC LIMIT 1");
    };
    std::vector<db::ResultRow> rows;
    if (excludeId) {
        // The id travels as a bound argument, so the text and e.args must come from the same
        // expression.
        const db::Expr e = s.deletedAt().isNull() && s.id().notEquals(*excludeId);
        rows = m_db->customSelect(text(e), e.args);
    } else {
        // A new bill asks this at every save: its text, which has no argument, is made once.
        static const QString live = text(s.deletedAt().isNull());
        rows = m_db->customSelect(live);
    }
    // No live sale, or none besides the excluded one, gives an empty result rather than a default
    // time.
    if (rows.empty() || rows.front().isNull(QStringLiteral("v")))
        return std::nullopt;
    return rows.front().readDateTime(QStringLiteral("v"));
}

// Reads the newest edit time among the other live sales, then writes updated_at of this one. The
// sale itself is left out of the comparison; otherwise repeated calls would push it ahead of its
// own last stamp.
void SaleRepository::bumpCreatedAt(const QString& id)
{
    auto& s = m_db->sales();
    const QDateTime current = QDateTime::currentDateTimeUtc();
    const db::Expr others = s.deletedAt().isNull() && s.id().notEquals(id);
    const QString editTime = QStringLiteral("COALESCE(%1, %2)").arg(s.updatedAt().qualified(), s.createdAt().qualified());
    const auto rows = m_db->customSelect(QStringLiteral("SELECT ") + editTime + QStringLiteral(" AS v FROM \"sales\" WHERE ") + others.sql
                                             + QStringLiteral(" AND ") + editTime + QStringLiteral(" IS NOT NULL ORDER BY ") + editTime
                                             + QStringLiteral(" DESC LIMIT 1"),
                                         others.args);
    // The current time is enough unless another sale is stamped at or after it, as when a synced
    // row came from a device whose clock runs ahead. With now at 10:00:03 and the newest other
    // edit at 10:00:05, the sale gets 10:00:06; with that edit at 10:00:01, it gets 10:00:03. An
    // equal time also moves on by a second, since a tie would not put the sale on top.
    QDateTime editedAt = current;
    if (!rows.empty() && !rows.front().isNull(QStringLiteral("v"))) {
        const QDateTime latest = rows.front().readDateTime(QStringLiteral("v"));
        if (latest >= current)
            editedAt = latest.addSecs(1); // stored to the second: one second keeps it strictly on top
    }
    SalesCompanion c;
    c.updatedAt = std::optional<QDateTime>(editedAt);
    m_db->update(s, c, s.id().equals(id));
}

void SaleRepository::applySyncSuccess(const QString& id, std::optional<qint64> version)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Now>(*m_db, m_db->sales(), id, version);
}

// Touches updated_at and no other column, so the sale's version and conflict state stay as they
// were.
void SaleRepository::markSynced(const QString& id)
{
    auto& s = m_db->sales();
    SalesCompanion c;
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(s, c, s.id().equals(id));
}

void SaleRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Now>(*m_db, m_db->sales(), id, hasConflict);
}
