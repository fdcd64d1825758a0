#include "db/repositories/sale_repository.h"

#include "db/tables/pos_terminals_table.h"
#include "db/tables/sale_items_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/tax_groups_table.h"
#include "db/tables/users_table.h"

#include <cmath>
#include <set>

using namespace txn_support;

std::vector<QVariantMap> SaleRepository::getCounterWiseSalesReport(const QString& companyId, const QDateTime& date,
                                                                   const std::optional<QString>& terminalId)
{
    auto& s = m_db->sales();
    auto& u = m_db->users();
    auto& pt = m_db->posTerminals();
    const QDateTime dayStart = startOfDay(date);
    db::Expr e = s.companyId().equals(companyId) && s.deletedAt().isNull() && s.orderDate().isBiggerOrEqual(dayStart)
                 && s.orderDate().isSmallerThan(dayStart.addSecs(86400)) && s.isPosEntry().equals(true);
    if (terminalId)
        e = e && s.terminalId().equals(*terminalId);
    std::vector<QVariantMap> counters;
    std::map<QString, std::size_t> index;
    for (const db::JoinedRow& r : m_db->selectJoined(s)
                                      .leftJoin(u, u.id().equalsColumn(s.createdBy()))
                                      .leftJoin(pt, pt.id().equalsColumn(s.terminalId()))
                                      .where(e)
                                      .get()) {
        const Sale sale = r.read(s);
        const QString key = sale.terminalId.value_or(QString());
        auto it = index.find(key);
        if (it == index.end()) {
            const auto terminal = r.readOrNull(pt);
            const auto user = r.readOrNull(u);
            counters.push_back(QVariantMap{{QStringLiteral("date"), date},
                                           {QStringLiteral("counterId"), key},
                                           {QStringLiteral("counterName"), terminal ? terminal->name : QStringLiteral("Terminal")},
                                           {QStringLiteral("counterLocation"), terminal ? terminal->location.value_or(QString()) : QString()},
                                           {QStringLiteral("cashierName"), user ? user->name : QStringLiteral("Unknown")},
                                           {QStringLiteral("totalBills"), qint64(0)},
                                           {QStringLiteral("totalSalesAmount"), 0.0},
                                           {QStringLiteral("discounts"), 0.0},
                                           {QStringLiteral("taxAmount"), 0.0},
                                           {QStringLiteral("refunds"), 0.0}});
            it = index.emplace(key, counters.size() - 1).first;
        }
        QVariantMap& row = counters[it->second];
        row[QStringLiteral("totalBills")] = row.value(QStringLiteral("totalBills")).toLongLong() + 1;
        row[QStringLiteral("totalSalesAmount")] = row.value(QStringLiteral("totalSalesAmount")).toDouble() + sale.totalAmount;
        row[QStringLiteral("discounts")] = row.value(QStringLiteral("discounts")).toDouble() + sale.totalDiscount;
        row[QStringLiteral("taxAmount")] = row.value(QStringLiteral("taxAmount")).toDouble() + sale.totalTax;
    }
    return counters;
}

QVariantMap SaleRepository::getPosSalesDataForDate(const QString& companyId, const QDateTime& date)
{
    auto& s = m_db->sales();
    auto& si = m_db->saleItems();
    const QDateTime dayStart = startOfDay(date);
    const QDateTime dayEnd = QDateTime(dayStart.date(), QTime(23, 59, 59));
    qint64 bills = 0, items = 0;
    double gross = 0, discounts = 0, net = 0, tax = 0, returns = 0, finalTotal = 0;
    std::set<QString> seen;
    for (const db::JoinedRow& r : m_db->selectJoined(s)
                                      .leftJoin(si, si.saleId().equalsColumn(s.id()))
                                      .where(s.deletedAt().isNull() && s.companyId().isIn(m_companyAndChildIds(companyId))
                                             && s.isPosEntry().equals(true) && s.orderDate().isBiggerOrEqual(dayStart)
                                             && s.orderDate().isSmallerOrEqual(dayEnd))
                                      .get()) {
        const Sale sale = r.read(s);
        if (seen.insert(sale.id).second) {
            ++bills;
            if (sale.type == 2) {
                gross += sale.totalAmount;
                discounts += sale.totalDiscount;
                net += sale.totalAmount - sale.totalDiscount;
                tax += sale.totalTax;
                finalTotal += sale.totalAmountWithTax;
            } else if (sale.type == 3) {
                returns += sale.totalAmountWithTax;
            }
        }
        if (const auto line = r.readOrNull(si); line && !line->deletedAt)
            items += qint64(std::trunc(line->quantity));
    }
    return QVariantMap{{QStringLiteral("date"), date},          {QStringLiteral("totalBills"), bills},
                       {QStringLiteral("totalItemsSold"), items}, {QStringLiteral("grossSales"), gross},
                       {QStringLiteral("discounts"), discounts}, {QStringLiteral("netSales"), net},
                       {QStringLiteral("taxAmount"), tax},       {QStringLiteral("returns"), returns},
                       {QStringLiteral("finalSalesTotal"), finalTotal}, {QStringLiteral("openingCash"), 0.0},
                       {QStringLiteral("closingCash"), finalTotal}};
}

std::vector<QVariantMap> SaleRepository::getTaxSummaryReport(const QString& companyId, const QDateTime& date)
{
    auto& s = m_db->sales();
    auto& si = m_db->saleItems();
    auto& tg = m_db->taxGroups();
    const QDateTime dayStart = startOfDay(date);
    std::vector<QVariantMap> out;
    std::map<QString, std::size_t> index;
    for (const db::JoinedRow& r : m_db->selectJoined(s)
                                      .innerJoin(si, si.saleId().equalsColumn(s.id()))
                                      .leftJoin(tg, tg.id().equalsColumn(si.taxGroupId()))
                                      .where(s.companyId().equals(companyId) && s.deletedAt().isNull() && si.deletedAt().isNull()
                                             && s.orderDate().isBiggerOrEqual(dayStart)
                                             && s.orderDate().isSmallerThan(dayStart.addSecs(86400)) && s.isPosEntry().equals(true))
                                      .get()) {
        const Sale sale = r.read(s);
        const SaleItem line = r.read(si);
        const auto group = r.readOrNull(tg);
        const QString taxType = group ? group->name : QStringLiteral("GST");
        auto it = index.find(sale.id);
        if (it == index.end()) {
            out.push_back(QVariantMap{{QStringLiteral("date"), sale.orderDate},
                                      {QStringLiteral("billNumber"), sale.orderNo.value_or(QStringLiteral("-"))},
                                      {QStringLiteral("billAmount"), sale.totalAmountWithTax},
                                      {QStringLiteral("taxType"), taxType},
                                      {QStringLiteral("taxRate"), line.taxPercentage},
                                      {QStringLiteral("taxAmountCollected"), 0.0},
                                      {QStringLiteral("exemptSalesAmount"), 0.0},
                                      {QStringLiteral("totalSalesIncludingTax"), 0.0}});
            it = index.emplace(sale.id, out.size() - 1).first;
        }
        QVariantMap& row = out[it->second];
        row[QStringLiteral("taxAmountCollected")] = row.value(QStringLiteral("taxAmountCollected")).toDouble() + line.totalTax;
        if (line.taxPercentage == 0)
            row[QStringLiteral("exemptSalesAmount")] = row.value(QStringLiteral("exemptSalesAmount")).toDouble() + line.totalAmount;
        row[QStringLiteral("totalSalesIncludingTax")] = row.value(QStringLiteral("totalSalesIncludingTax")).toDouble() + line.totalAmount;
        if (line.taxPercentage > row.value(QStringLiteral("taxRate")).toDouble()) {
            row[QStringLiteral("taxType")] = taxType;
            row[QStringLiteral("taxRate")] = line.taxPercentage;
        }
    }
    return out;
}
