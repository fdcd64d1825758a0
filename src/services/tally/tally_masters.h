#pragma once

#include "services/tally/tally_records.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace tally {

// A set of names that keeps the order in which names first came.
class OrderedNames {
public:
    bool add(const QString& name);
    bool contains(const QString& name) const { return m_index.contains(name); }
    void remove(const QString& name);
    const QStringList& names() const { return m_names; }
    int size() const { return int(m_names.size()); }

private:
    QStringList m_names;
    QSet<QString> m_index;
};

// The masters a voucher file names, gathered voucher by voucher while the vouchers are written:
// only names are kept, never the vouchers. Holds the rules of the XML and JSON master files and
// those of the Excel Ledgers sheet.
class MasterSets {
public:
    MasterSets();

    void addVoucher(const TallyVoucher& v);
    void addExpense(const TallyExpense& e);

    struct StockItem {
        QString name;
        QString unit;
        std::optional<QString> hsnCode;
    };
    struct Ledger {
        QString name;
        QString group;
        enum class Kind { party, account, tax, other } kind = Kind::other;
        QString dutyHead; // tax ledgers
    };

    const QStringList& units() const { return m_units.names(); }
    // Named stock items, the first line of each name deciding unit and HSN code.
    const std::vector<StockItem>& stockItems() const { return m_items; }
    // The ledgers of the XML and JSON master files in their writing order, each name once: a
    // name already written (a party called "Cash") keeps its first group.
    std::vector<Ledger> ledgers() const;
    // The Excel Ledgers sheet: (name, group), the first claim of a name winning.
    std::vector<std::pair<QString, QString>> excelLedgers() const;
    bool hasVouchersOrExpenses() const { return m_vouchers > 0 || m_expenses > 0; }

private:
    OrderedNames m_units;
    std::vector<StockItem> m_items;
    QSet<QString> m_itemNames;
    // Parties in order of first appearance, with the group of their first and of their last voucher.
    QStringList m_parties;
    QHash<QString, std::pair<QString, QString>> m_partyGroups;
    bool m_saleSeen = false, m_purchaseSeen = false, m_taxedIntra = false, m_taxedInter = false;
    OrderedNames m_expenseCharges, m_incomeCharges;             // XML and JSON rule
    OrderedNames m_excelExpenseCharges, m_excelIncomeCharges;   // Excel rule
    bool m_remainderExpense = false, m_remainderIncome = false;
    OrderedNames m_expenseLedgers;
    bool m_cash = false;
    qint64 m_vouchers = 0, m_expenses = 0;
};

} // namespace tally
