#include "repositories/account_transaction_repository.h"
#include "db/record_reads.h"

#include "repositories/transaction_repository_support.h"
#include "db/tables/account_transactions_table.h"
#include "db/tables/accounts_table.h"
#include "db/tables/expense_categories_table.h"
#include "db/tables/expenses_table.h"
#include "db/tables/parties_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/transactions_table.h"
#include "models/stored_codes.h"

#include <algorithm>

using namespace txn_support;

namespace {

const QString kOpeningBalance = QStringLiteral("Opening Balance");

}  // namespace

QString AccountTransactionRepository::expenseKey(const QString& narration, double amount)
{
    return narration + QLatin1Char('|') + QString::number(amount, 'f', 2);
}

db::Expr AccountTransactionRepository::applyDateRange(db::Expr condition, const db::Column<QDateTime>& column,
                                                      const std::optional<QDateTime>& fromDate,
                                                      const std::optional<QDateTime>& toDate) const
{
    if (fromDate)
        condition = condition && column.isBiggerOrEqual(startOfDay(*fromDate));
    if (toDate)
        condition = condition && column.isSmallerOrEqual(endOfDay(*toDate));
    return condition;
}

db::JoinedSelect AccountTransactionRepository::ledgerSelect(const QString& accountId, const std::optional<QDateTime>& fromDate,
                                                            const std::optional<QDateTime>& toDate)
{
    const QString company = requireCompany();
    auto& at = m_db->accountTransactions();
    auto& a = m_db->accounts();
    auto& t = m_db->transactions();
    auto& pu = m_db->purchases();
    auto& s = m_db->sales();
    db::Expr e = at.accountId().equals(accountId) && at.deletedAt().isNull() && a.companyId().equals(company)
                 && raw(QStringLiteral("(%1 IS NULL OR %2 IS NOT 1 OR %3 IS NOT 2)")
                            .arg(t.purchaseId().qualified(), pu.type().qualified(), pu.status().qualified()))
                 && raw(QStringLiteral("(%1 IS NULL OR %2 IS NOT 1 OR %3 IS NOT 2)")
                            .arg(t.saleId().qualified(), s.type().qualified(), s.status().qualified()));
    return m_db->selectJoined(at)
        .innerJoin(a, a.id().equalsColumn(at.accountId()))
        .leftJoin(t, t.id().equalsColumn(at.transactionId()))
        .leftJoin(pu, pu.id().equalsColumn(t.purchaseId()))
        .leftJoin(s, s.id().equalsColumn(t.saleId()))
        .where(applyDateRange(e, at.date(), fromDate, toDate));
}

std::vector<AccountTransactionModel> AccountTransactionRepository::getPaginatedByAccountId(const QString& accountId,
                                                                                           const std::optional<QDateTime>& fromDate,
                                                                                           int page, int pageSize,
                                                                                           const std::optional<QDateTime>& toDate)
{
    auto& at = m_db->accountTransactions();
    std::vector<AccountTransactionModel> out;
    for (const db::JoinedRow& r :
         ledgerSelect(accountId, fromDate, toDate).orderBy({at.date().desc()}).limit(pageSize, qint64(page) * pageSize).get())
        out.push_back(map(r.read(at)));
    return out;
}

qint64 AccountTransactionRepository::getTotalCountByAccountId(const QString& accountId, const std::optional<QDateTime>& fromDate,
                                                              const std::optional<QDateTime>& toDate)
{
    // The statement's entries (ledgerSelect) are the account's live entries less those of a
    // converted order. Counted that way, both counts read one covering index and the few converted
    // orders, instead of joining every entry to its transaction and document: the cash account of
    // a busy shop has over a hundred thousand entries, and each page of its statement counts them.
    const QString company = requireCompany();
    QString range;
    std::vector<db::SqlValue> args{db::toSql(accountId), db::toSql(company)};
    if (fromDate) {
        range += QStringLiteral(" AND at.date >= ?%1").arg(args.size() + 1);
        args.push_back(db::toSql(startOfDay(*fromDate)));
    }
    if (toDate) {
        range += QStringLiteral(" AND at.date <= ?%1").arg(args.size() + 1);
        args.push_back(db::toSql(endOfDay(*toDate)));
    }
    const QString live = QStringLiteral("FROM account_transactions at WHERE at.account_id = ?1 AND at.deleted_at IS NULL") + range;
    const QString sql =
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM accounts a WHERE a.id = ?1 AND a.company_id = ?2) "
                       "THEN (SELECT COUNT(*) %1) - (SELECT COUNT(*) %1 AND at.transaction_id IN ("
                       "SELECT t.id FROM sales s JOIN transactions t ON t.sale_id = s.id WHERE s.type = 1 AND s.status = 2 "
                       "UNION ALL SELECT t.id FROM purchases p JOIN transactions t ON t.purchase_id = p.id WHERE p.type = 1 AND p.status = 2)) "
                       "ELSE 0 END AS n")
            .arg(live);
    return record_reads::countOf(m_db->customSelect(sql, args));
}

std::vector<AccountTransactionModel> AccountTransactionRepository::getByAccountId(const QString& accountId)
{
    return liveCompanyEntries(m_db->accountTransactions().accountId().equals(accountId));
}

std::vector<AccountTransactionModel> AccountTransactionRepository::getOpeningBalances(const QString& accountId)
{
    auto& at = m_db->accountTransactions();
    auto read = [&](const db::Expr& marking) {
        std::vector<AccountTransactionModel> out;
        for (const AccountTransaction& r :
             m_db->select(at).where(at.accountId().equals(accountId) && marking && at.deletedAt().isNull()).orderBy({at.date().desc()}).get())
            out.push_back(map(r));
        return out;
    };
    auto rows = read(at.isOpeningBalance().equals(2));
    return rows.empty() ? read(at.narration().equals(kOpeningBalance)) : rows;
}

std::vector<AccountTransactionModel> AccountTransactionRepository::getAllOpeningBalanceTransactions(const QString& accountId)
{
    auto& at = m_db->accountTransactions();
    std::vector<AccountTransactionModel> out;
    for (const AccountTransaction& r :
         m_db->select(at)
             .where(at.accountId().equals(accountId) && (at.isOpeningBalance().equals(2) || at.narration().equals(kOpeningBalance))
                    && at.deletedAt().isNull())
             .orderBy({at.date().desc()})
             .get())
        out.push_back(map(r));
    return out;
}

std::map<QString, AccountTransactionRepository::ExpenseInfo> AccountTransactionRepository::expenseInfoByKey(const QString& accountId)
{
    auto& ex = m_db->expenses();
    auto& p = m_db->parties();
    auto& ec = m_db->expenseCategories();
    std::map<QString, ExpenseInfo> out;
    for (const db::JoinedRow& r : m_db->selectJoined(ex)
                                      .leftJoin(p, p.id().equalsColumn(ex.vendorId()))
                                      .leftJoin(ec, ec.id().equalsColumn(ex.expenseCategoryId()))
                                      .where(ex.accountId().equals(accountId) && ex.deletedAt().isNull())
                                      .get()) {
        const Expense expense = r.read(ex);
        const auto vendor = r.readOrNull(p);
        const auto category = r.readOrNull(ec);
        ExpenseInfo info;
        info.referenceNo = expense.referenceNo && !expense.referenceNo->isEmpty() ? *expense.referenceNo : expense.expenseNo;
        if (vendor && !vendor->name.isEmpty())
            info.partyName = vendor->name;
        else if (category)
            info.partyName = category->name;
        if (vendor)
            info.businessName = vendor->businessName;
        out[expenseKey(QStringLiteral("Expense: ") + expense.title, expense.totalAmount)] = info;
        out[expenseKey(QStringLiteral("Recurring Expense: ") + expense.title, expense.totalAmount)] = info;
    }
    return out;
}

std::vector<AccountStatementRow> AccountTransactionRepository::getAllForExportByAccountId(const QString& accountId,
                                                                                          const std::optional<QDateTime>& fromDate,
                                                                                          const std::optional<QDateTime>& toDate)
{
    auto& at = m_db->accountTransactions();
    auto& t = m_db->transactions();
    auto& pu = m_db->purchases();
    auto& s = m_db->sales();
    auto& p = m_db->parties();
    const auto rows = ledgerSelect(accountId, std::nullopt, std::nullopt)
                          .leftJoin(p, p.id().equalsColumn(t.partyId()))
                          .orderBy({at.date().asc()})
                          .get();
    const bool needsExpenses = std::any_of(rows.begin(), rows.end(), [&](const db::JoinedRow& r) {
        return !r.read(at).transactionId.has_value();
    });
    const auto expenses = needsExpenses ? expenseInfoByKey(accountId) : std::map<QString, ExpenseInfo>{};
    std::vector<AccountStatementRow> out;
    double running = 0;
    for (const db::JoinedRow& r : rows) {
        const AccountTransaction entry = r.read(at);
        const auto ledger = r.readOrNull(t);
        const auto sale = r.readOrNull(s);
        const auto purchase = r.readOrNull(pu);
        const auto party = r.readOrNull(p);
        AccountStatementRow row;
        row.date = entry.date;
        row.type = entry.type;
        row.amount = entry.amount;
        row.narration = entry.narration;
        row.isOpeningBalance = entry.isOpeningBalance;
        row.transactionId = entry.transactionId;
        if (party) {
            row.partyName = party->name;
            row.partyBusinessName = party->businessName;
        }
        if (sale) {
            row.referenceType = QStringLiteral("Sale");
            row.referenceNo = sale->orderNo;
        } else if (purchase) {
            row.referenceType = QStringLiteral("Purchase");
            row.referenceNo = purchase->orderNo;
        } else if (!entry.transactionId && entry.narration) {
            const auto found = expenses.find(expenseKey(*entry.narration, entry.amount));
            if (found != expenses.end()) {
                row.referenceType = QStringLiteral("Expense");
                row.referenceNo = found->second.referenceNo;
                row.partyName = found->second.partyName;
                row.partyBusinessName = found->second.businessName;
            } else if (entry.narration->startsWith(QStringLiteral("Expense"))) {
                row.referenceType = QStringLiteral("Expense");
            }
        }
        if (!row.referenceNo && ledger)
            row.referenceNo = ledger->receiptNo;
        if (ledger) {
            row.saleId = ledger->saleId;
            row.purchaseId = ledger->purchaseId;
        }
        row.billAmount = sale ? std::optional(sale->totalAmountWithTax) : purchase ? std::optional(purchase->totalAmountWithTax) : std::nullopt;
        running += entry.type == AccountEntryType::moneyIn ? entry.amount : -entry.amount;
        row.balance = running;
        out.push_back(std::move(row));
    }
    std::reverse(out.begin(), out.end());
    if (!fromDate && !toDate)
        return out;
    std::vector<AccountStatementRow> kept;
    for (AccountStatementRow& row : out)
        if ((!fromDate || row.date >= startOfDay(*fromDate)) && (!toDate || row.date <= endOfDay(*toDate)))
            kept.push_back(std::move(row));
    return kept;
}
