#include "db/repositories/purchase_repository.h"

#include "db/repositories/transaction_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/transactions_table.h"
#include "db/tables/warehouses_table.h"
#include "generated/app_localizations.h"

using namespace txn_support;

namespace {

PurchasesCompanion rowOf(const PurchaseModel& m)
{
    PurchasesCompanion c;
    if (m.id)
        c.id = *m.id;
    c.companyId = m.companyId;
    c.type = m.type;
    c.purchaseOrderId = m.purchaseOrderId;
    c.purchaseBillId = m.purchaseBillId;
    c.orderNo = m.orderNo;
    c.orderDate = m.orderDate;
    c.referenceNo = m.referenceNo;
    c.referenceDate = m.referenceDate;
    c.vendorId = m.vendorId;
    c.warehouseId = m.warehouseId;
    c.dueDate = m.dueDate;
    c.totalAmount = m.totalAmount;
    c.totalTax = m.totalTax;
    c.totalDiscount = m.totalDiscount;
    c.totalAmountWithTax = m.totalAmountWithTax;
    c.advanceAmount = m.advanceAmount;
    c.balanceAmount = m.balanceAmount;
    c.description = m.description;
    c.referenceNotes = m.referenceNotes;
    c.termsAndConditions = m.termsAndConditions;
    c.financialYearId = m.financialYearId;
    c.prefixId = m.prefixId;
    c.attachment = m.attachment;
    c.stateOfSupply = m.stateOfSupply;
    c.status = m.status;
    c.priceTaxType = m.priceTaxType;
    c.isSynced = m.isSynced;
    c.createdBy = m.createdBy;
    c.createdAt = m.createdAt;
    c.updatedAt = m.updatedAt;
    c.deletedAt = m.deletedAt;
    c.version = m.version;
    c.hasConflict = m.hasConflict;
    return c;
}

}  // namespace

QString PurchaseOrderListItem::formattedPoNumber() const
{
    const QString number = purchase.orderNo.value_or(QStringLiteral("N/A"));
    if (!prefixName.isEmpty() && number != QStringLiteral("N/A"))
        return QStringLiteral("# ") + prefixName + number;
    return QStringLiteral("# ") + number;
}

QString PurchaseOrderListItem::toString() const
{
    return QStringLiteral("PurchaseOrderListItem(purchase: %1, partyName: %2, partyMobile: %3, warehouseName: %4, prefixName: %5, transaction: %6)")
        .arg(QString::fromStdString(purchase.toJson().dump()), partyName, partyMobile, warehouseName, prefixName,
             transaction ? QString::fromStdString(transaction->toJson().dump()) : QStringLiteral("null"));
}

PurchaseRepository::PurchaseRepository(std::shared_ptr<AppDatabase> database, CompanyIdsFn companyAndChildIds)
    : m_db(std::move(database))
    , m_companyAndChildIds(std::move(companyAndChildIds))
{
}

PurchaseModel PurchaseRepository::map(const Purchase& r)
{
    PurchaseModel m;
    m.id = r.id;
    m.companyId = r.companyId;
    m.type = r.type;
    m.purchaseOrderId = r.purchaseOrderId;
    m.purchaseBillId = r.purchaseBillId;
    m.orderNo = r.orderNo;
    m.orderDate = r.orderDate;
    m.referenceNo = r.referenceNo;
    m.referenceDate = r.referenceDate;
    m.vendorId = r.vendorId;
    m.warehouseId = r.warehouseId;
    m.dueDate = r.dueDate;
    m.totalAmount = r.totalAmount;
    m.totalTax = r.totalTax;
    m.totalDiscount = r.totalDiscount;
    m.totalAmountWithTax = r.totalAmountWithTax;
    m.advanceAmount = r.advanceAmount;
    m.balanceAmount = r.balanceAmount;
    m.description = r.description;
    m.referenceNotes = r.referenceNotes;
    m.termsAndConditions = r.termsAndConditions;
    m.financialYearId = r.financialYearId;
    m.prefixId = r.prefixId;
    m.attachment = r.attachment;
    m.stateOfSupply = r.stateOfSupply;
    m.status = r.status;
    m.priceTaxType = r.priceTaxType;
    m.createdBy = r.createdBy;
    m.createdAt = r.createdAt;
    m.updatedAt = r.updatedAt;
    m.deletedAt = r.deletedAt;
    m.version = r.version;
    m.hasConflict = r.hasConflict;
    m.isSynced = r.isSynced;
    return m;
}

std::optional<PurchaseModel> PurchaseRepository::getById(const QString& id)
{
    auto& p = m_db->purchases();
    auto row = m_db->select(p).where(p.id().equals(id) && p.deletedAt().isNull()).getSingleOrNull();
    return row ? std::optional(map(*row)) : std::nullopt;
}

std::optional<PurchaseModel> PurchaseRepository::getPurchaseByOrderNo(const QString& orderNo)
{
    auto& p = m_db->purchases();
    auto row = m_db->select(p).where(p.orderNo().equals(orderNo) && p.deletedAt().isNull()).getSingleOrNull();
    return row ? std::optional(map(*row)) : std::nullopt;
}

void PurchaseRepository::insert(const PurchaseModel& model)
{
    m_db->insert(m_db->purchases(), rowOf(model));
}

void PurchaseRepository::upsert(const PurchaseModel& model)
{
    const QString id = requireId(model.id, "PurchaseModel");
    auto& p = m_db->purchases();
    const auto stored = m_db->select(p).where(p.id().equals(id)).getSingleOrNull();
    PurchasesCompanion c = rowOf(model);
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.createdBy = db::Value<QString>();
    c.version = stored ? std::max(stored->version, model.version) : model.version;
    c.updatedAt = std::optional<QDateTime>(now());
    if (m_db->update(p, c, p.id().equals(id)) == 0)
        insert(model);
}

void PurchaseRepository::softDelete(const QString& id, const QDateTime& deletedAt)
{
    auto& p = m_db->purchases();
    PurchasesCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(deletedAt);
    m_db->update(p, c, p.id().equals(id));
}

db::Expr PurchaseRepository::orderSeries(const std::vector<QString>& companyIds, const QString& financialYearId,
                                         const std::optional<QString>& prefixId) const
{
    auto& p = m_db->purchases();
    return p.deletedAt().isNull() && p.type().equals(1) && p.companyId().isIn(companyIds) && p.financialYearId().equals(financialYearId)
           && (prefixId ? p.prefixId().equals(*prefixId) : p.prefixId().isNull());
}

std::optional<PurchaseModel> PurchaseRepository::getLastRecord(const QString& financialYearId, const std::vector<QString>& companyIds,
                                                               const std::optional<QString>& prefixId)
{
    auto& p = m_db->purchases();
    const auto rows = m_db->select(p).where(orderSeries(companyIds, financialYearId, prefixId)).orderBy({p.createdAt().desc()}).limit(1).get();
    return rows.empty() ? std::nullopt : std::optional(map(rows.front()));
}

bool PurchaseRepository::isOrderNumberExists(const QString& companyId, const std::optional<QString>& excludeId,
                                             const QString& financialYearId, const QString& orderNo,
                                             const std::optional<QString>& prefixId)
{
    auto& p = m_db->purchases();
    db::Expr e = orderSeries({companyId}, financialYearId, prefixId) && p.orderNo().equals(orderNo);
    if (excludeId)
        e = e && p.id().notEquals(*excludeId);
    return m_db->select(p).where(e).getSingleOrNull().has_value();
}

db::Expr PurchaseRepository::listCondition(const PurchaseListFilter& f, bool withSearch) const
{
    auto& p = m_db->purchases();
    db::Expr e = f.companyFilter ? p.companyId().equals(*f.companyFilter) : p.companyId().isIn(m_companyAndChildIds(f.companyId));
    e = e && p.deletedAt().isNull() && p.type().equals(f.type);
    if (f.status)
        e = e && p.status().equals(*f.status);
    if (f.warehouseFilter)
        e = e && p.warehouseId().equals(*f.warehouseFilter);
    if (f.fromDate)
        e = e && p.orderDate().isBiggerOrEqual(*f.fromDate);
    if (f.toDate)
        e = e && p.orderDate().isSmallerOrEqual(*f.toDate);
    if (withSearch && f.searchText && !f.searchText->isEmpty())
        e = e && documentSearch(p.orderNo().qualified(), p.referenceNo().qualified(), p.vendorId().qualified(), p.prefixId().qualified(),
                                *f.searchText);
    return e;
}

db::JoinedSelect PurchaseRepository::listSelect(const PurchaseListFilter& f) const
{
    auto& p = m_db->purchases();
    auto& party = m_db->parties();
    auto& w = m_db->warehouses();
    auto& ps = m_db->prefixSettings();
    auto& t = m_db->transactions();
    return m_db->selectJoined(p)
        .leftJoin(party, party.id().equalsColumn(p.vendorId()))
        .leftJoin(w, w.id().equalsColumn(p.warehouseId()))
        .leftJoin(ps, ps.id().equalsColumn(p.prefixId()))
        .leftJoin(t, t.purchaseId().equalsColumn(p.id()) && t.deletedAt().isNull())
        .where(listCondition(f, true))
        .orderBy({p.createdAt().desc()});
}

std::vector<PurchaseOrderListItem> PurchaseRepository::mapList(const std::vector<db::JoinedRow>& rows) const
{
    auto& p = m_db->purchases();
    auto& party = m_db->parties();
    auto& w = m_db->warehouses();
    auto& ps = m_db->prefixSettings();
    auto& t = m_db->transactions();
    std::vector<PurchaseOrderListItem> out;
    for (const db::JoinedRow& r : rows) {
        PurchaseOrderListItem item;
        item.purchase = map(r.read(p));
        const auto supplier = r.readOrNull(party);
        item.partyName = supplier ? supplier->name : loc("unknownParty");
        if (supplier && supplier->businessName && !supplier->businessName->trimmed().isEmpty())
            item.businessName = supplier->businessName;
        item.partyMobile = supplier ? supplier->mobileNo.value_or(QString()) : QString();
        const auto warehouse = r.readOrNull(w);
        item.warehouseName = warehouse ? warehouse->name : loc("unknownWarehouse");
        const auto prefix = r.readOrNull(ps);
        item.prefixName = prefix ? prefix->prefix : QString();
        if (const auto tr = r.readOrNull(t))
            item.transaction = TransactionRepository::map(*tr);
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<PurchaseOrderListItem> PurchaseRepository::getPaginatedWithDetails(const PurchaseListFilter& filter, int page, int pageSize)
{
    return mapList(listSelect(filter).limit(pageSize, qint64(page) * pageSize).get());
}

qint64 PurchaseRepository::getTotalCount(const PurchaseListFilter& filter)
{
    auto& p = m_db->purchases();
    const bool search = filter.searchText && !filter.searchText->isEmpty();
    auto q = m_db->selectJoined(p);
    if (search) {
        auto& party = m_db->parties();
        auto& ps = m_db->prefixSettings();
        q.leftJoin(party, party.id().equalsColumn(p.vendorId())).leftJoin(ps, ps.id().equalsColumn(p.prefixId()));
    }
    // COUNT(*) counts from an index that holds the filter's columns (a count of the id
    // column reads every row).
    const auto rows = q.addColumn(raw(QStringLiteral("COUNT(*)")), QStringLiteral("n"))
                          .where(listCondition(filter, search)).get();
    return rows.empty() ? 0 : db::intFromSql(rows.front().value(QStringLiteral("n")));
}

db::WatchSubscription PurchaseRepository::watchRecentPurchases(const PurchaseListFilter& filter, int limit,
                                                               std::function<void(const std::vector<PurchaseOrderListItem>&)> onList,
                                                               std::function<void(const QString&)> onError)
{
    db::JoinedSelect q = listSelect(filter);
    return q.limit(limit).watch([this, onList, onError](const std::vector<db::JoinedRow>& rows) {
        try {
            onList(mapList(rows));
        } catch (const std::exception& e) {
            if (onError)
                onError(QString::fromUtf8(e.what()));
        }
    });
}

QVariantMap PurchaseRepository::getPurchaseBillsSummary(const std::optional<QString>& companyFilter, const QString& companyId,
                                                        const std::optional<QDateTime>& fromDate, const std::optional<QDateTime>& toDate,
                                                        const std::optional<QString>& warehouseFilter)
{
    auto& p = m_db->purchases();
    auto& t = m_db->transactions();
    auto& tp = m_db->transactionPayments();
    db::Expr e = (companyFilter ? p.companyId().equals(*companyFilter) : p.companyId().isIn(m_companyAndChildIds(companyId)))
                 && p.deletedAt().isNull() && p.type().equals(2);
    if (warehouseFilter)
        e = e && p.warehouseId().equals(*warehouseFilter);
    if (fromDate)
        e = e && p.orderDate().isBiggerOrEqual(*fromDate);
    if (toDate)
        e = e && p.orderDate().isSmallerOrEqual(*toDate);
    double paidTotal = 0, total = 0;
    qint64 paidCount = 0, unpaidCount = 0, count = 0;
    for (const db::JoinedRow& r :
         m_db->selectJoined(p).innerJoin(t, t.purchaseId().equalsColumn(p.id()) && t.deletedAt().isNull()).where(e).get()) {
        const Purchase purchase = r.read(p);
        const double amount = r.read(t).amount;
        const auto sums = m_db->selectJoined(tp)
                              .innerJoin(t, t.id().equalsColumn(tp.transactionId()))
                              .addColumn(db::sumOf(tp.amount()), QStringLiteral("paid"))
                              .where(t.purchaseId().equals(purchase.id) && tp.deletedAt().isNull() && t.deletedAt().isNull())
                              .get();
        const double paid = sums.empty() ? 0.0 : db::realFromSql(sums.front().value(QStringLiteral("paid")));
        if (amount - paid > 0.01)
            ++unpaidCount;
        else
            ++paidCount;
        paidTotal += paid;
        total += amount;
        ++count;
    }
    const double unpaid = total - paidTotal;
    return QVariantMap{{QStringLiteral("paidAmount"), paidTotal},
                       {QStringLiteral("unpaidAmount"), unpaid > 0 ? unpaid : 0.0},
                       {QStringLiteral("paidCount"), paidCount},
                       {QStringLiteral("unpaidCount"), unpaidCount},
                       {QStringLiteral("totalAmount"), total},
                       {QStringLiteral("totalCount"), count}};
}

void PurchaseRepository::applySyncSuccess(const QString& id, std::optional<qint64> version)
{
    auto& p = m_db->purchases();
    PurchasesCompanion c;
    c.isSynced = true;
    if (version)
        c.version = *version;
    c.hasConflict = false;
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(p, c, p.id().equals(id));
}

void PurchaseRepository::markSynced(const QString& id)
{
    auto& p = m_db->purchases();
    PurchasesCompanion c;
    c.isSynced = true;
    m_db->update(p, c, p.id().equals(id));
}

void PurchaseRepository::setConflictState(const QString& id, bool hasConflict)
{
    auto& p = m_db->purchases();
    PurchasesCompanion c;
    c.hasConflict = hasConflict;
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(p, c, p.id().equals(id));
}
