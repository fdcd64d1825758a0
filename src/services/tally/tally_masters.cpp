#include "services/tally/tally_masters.h"

#include <cmath>

namespace tally {

bool OrderedNames::add(const QString& name)
{
    if (m_index.contains(name))
        return false;
    m_index.insert(name);
    m_names.push_back(name);
    return true;
}

void OrderedNames::remove(const QString& name)
{
    if (!m_index.remove(name))
        return;
    m_names.removeOne(name);
}

MasterSets::MasterSets()
{
    m_units.add(QStringLiteral("Nos"));
}

void MasterSets::addVoucher(const TallyVoucher& v)
{
    ++m_vouchers;
    const bool saleSide = isSaleSide(v.voucherType);
    const QString group = saleSide ? QStringLiteral("Sundry Debtors") : QStringLiteral("Sundry Creditors");
    if (auto found = m_partyGroups.find(v.partyName); found != m_partyGroups.end()) {
        found->second = group;
    } else {
        m_parties.push_back(v.partyName);
        m_partyGroups.insert(v.partyName, {group, group});
    }
    (saleSide ? m_saleSeen : m_purchaseSeen) = true;
    // The ledgers the voucher's own posting names.
    const InvoicePosting posting = postInvoice(v);
    if (posting.hasTax("CGST") || posting.hasTax("SGST"))
        m_taxedIntra = true;
    if (posting.hasTax("IGST"))
        m_taxedInter = true;
    for (const TallyItem& item : v.items) {
        m_units.add(item.unit);
        // Tally refuses a stock item without a name; the vouchers leave such lines out too.
        if (item.name.trimmed().isEmpty() || m_itemNames.contains(item.name))
            continue;
        m_itemNames.insert(item.name);
        m_items.push_back({item.name, item.unit, item.hsnCode});
    }
    for (const TallyCharge& c : v.charges) {
        if (!saleSide) {
            m_expenseCharges.add(c.name);
            m_incomeCharges.remove(c.name);
            m_excelExpenseCharges.add(c.name);
        } else {
            if (!m_expenseCharges.contains(c.name))
                m_incomeCharges.add(c.name);
            m_excelIncomeCharges.add(c.name);
        }
    }
    if (posting.rest != 0)
        (saleSide ? m_remainderIncome : m_remainderExpense) = true;
    if (v.advanceAmount > 0)
        m_cash = true;
}

void MasterSets::addExpense(const TallyExpense& e)
{
    ++m_expenses;
    m_expenseLedgers.add(e.ledgerName);
    m_cash = true;
}

std::vector<MasterSets::Ledger> MasterSets::ledgers() const
{
    std::vector<Ledger> out;
    QSet<QString> written;
    const auto put = [&](const QString& name, const QString& group, Ledger::Kind kind, const QString& head = {}) {
        if (written.contains(name))
            return;
        written.insert(name);
        out.push_back({name, group, kind, head});
    };
    for (const QString& party : m_parties)
        put(party, m_partyGroups.value(party).second, Ledger::Kind::party);
    if (m_saleSeen)
        put(QStringLiteral("Sales Account"), QStringLiteral("Sales Accounts"), Ledger::Kind::account);
    if (m_purchaseSeen)
        put(QStringLiteral("Purchase Account"), QStringLiteral("Purchase Accounts"), Ledger::Kind::account);
    if (m_taxedIntra) {
        put(QStringLiteral("CGST"), QStringLiteral("Duties & Taxes"), Ledger::Kind::tax, QStringLiteral("Central Tax"));
        put(QStringLiteral("SGST"), QStringLiteral("Duties & Taxes"), Ledger::Kind::tax, QStringLiteral("State Tax"));
    }
    if (m_taxedInter)
        put(QStringLiteral("IGST"), QStringLiteral("Duties & Taxes"), Ledger::Kind::tax, QStringLiteral("Integrated Tax"));
    OrderedNames expenseCharges = m_expenseCharges, incomeCharges = m_incomeCharges;
    if (m_remainderExpense) {
        expenseCharges.add(QStringLiteral("Additional Charges"));
        incomeCharges.remove(QStringLiteral("Additional Charges"));
    } else if (m_remainderIncome) {
        incomeCharges.add(QStringLiteral("Additional Charges"));
    }
    for (const QString& name : expenseCharges.names())
        put(name, QStringLiteral("Indirect Expenses"), Ledger::Kind::other);
    for (const QString& name : incomeCharges.names())
        put(name, QStringLiteral("Indirect Incomes"), Ledger::Kind::other);
    for (const QString& name : m_expenseLedgers.names())
        put(name, QStringLiteral("Indirect Expenses"), Ledger::Kind::other);
    if (m_cash)
        put(QStringLiteral("Cash"), QStringLiteral("Cash-in-Hand"), Ledger::Kind::other);
    return out;
}

std::vector<std::pair<QString, QString>> MasterSets::excelLedgers() const
{
    std::vector<std::pair<QString, QString>> out;
    QSet<QString> claimed;
    const auto claim = [&](const QString& name, const QString& group) {
        if (claimed.contains(name))
            return;
        claimed.insert(name);
        out.emplace_back(name, group);
    };
    for (const QString& party : m_parties)
        claim(party, m_partyGroups.value(party).first);
    OrderedNames expenseCharges = m_excelExpenseCharges, incomeCharges = m_excelIncomeCharges;
    if (m_remainderExpense)
        expenseCharges.add(QStringLiteral("Additional Charges"));
    else if (m_remainderIncome)
        incomeCharges.add(QStringLiteral("Additional Charges"));
    if (m_saleSeen)
        claim(QStringLiteral("Sales Account"), QStringLiteral("Sales Accounts"));
    if (m_purchaseSeen)
        claim(QStringLiteral("Purchase Account"), QStringLiteral("Purchase Accounts"));
    if (m_taxedIntra) {
        claim(QStringLiteral("CGST"), QStringLiteral("Duties & Taxes"));
        claim(QStringLiteral("SGST"), QStringLiteral("Duties & Taxes"));
    }
    if (m_taxedInter)
        claim(QStringLiteral("IGST"), QStringLiteral("Duties & Taxes"));
    for (const QString& name : expenseCharges.names())
        claim(name, QStringLiteral("Indirect Expenses"));
    for (const QString& name : incomeCharges.names())
        claim(name, QStringLiteral("Indirect Incomes"));
    for (const QString& name : m_expenseLedgers.names())
        claim(name, QStringLiteral("Indirect Expenses"));
    if (m_cash)
        claim(QStringLiteral("Cash"), QStringLiteral("Cash-in-Hand"));
    return out;
}

} // namespace tally
