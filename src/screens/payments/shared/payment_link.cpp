#include "screens/payments/shared/payment_link.h"

#include "services/money/payment_status.h"
#include "utils/amounts/sum_of.h"
#include "utils/decimal_text.h"

#include <algorithm>
#include <cmath>

OrderedJson linkEntriesJson(const std::vector<PaymentLinkEntry>& entries)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& e : entries) {
        OrderedJson j = OrderedJson::object();
        j["transactionId"] = e.transactionId.toStdString();
        j["amount"] = e.amount;
        out.push_back(std::move(j));
    }
    return out;
}

double linkedTotal(const std::vector<PaymentLinkEntry>& entries)
{
    return amounts::sumOf(entries, &PaymentLinkEntry::amount);
}

double remainingTotal(const std::vector<PaymentLinkEntry>& entries)
{
    return amounts::sumOf(entries, &PaymentLinkEntry::remainingBalance);
}

QString plainDecimalText(double value)
{
    return shortestDecimalText(value);
}

PaymentLinkModel::PaymentLinkModel(double paidAmount, std::vector<TransactionModel> offered)
    : m_paid(paidAmount)
    , m_offered(std::move(offered))
{
}

void PaymentLinkModel::prePopulate(const std::vector<PaymentLinkEntry>& existing)
{
    if (existing.empty())
        return;
    std::vector<Item> items;
    for (const auto& e : existing) {
        TransactionModel t = e.transaction;
        if (!t.id || t.id->isEmpty())
            t.id = e.transactionId;
        if (t.id->isEmpty())
            continue;
        // The open balance before this link: the offered one plus what this link already took.
        const auto offered = std::find_if(m_offered.begin(), m_offered.end(), [&](const TransactionModel& o) { return o.id == t.id; });
        if (offered != m_offered.end())
            t.balanceAmount = offered->balanceAmount;
        else
            t.balanceAmount = e.balance.value_or(e.amount + e.remainingBalance);
        items.push_back(Item{t, e.amount, true, e.amount});
    }
    m_items = std::move(items);
}

int PaymentLinkModel::itemFor(int offeredIndex)
{
    const TransactionModel& t = m_offered.at(size_t(offeredIndex));
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].transaction.id == t.id)
            return int(i);
    }
    m_items.push_back(Item{t, 0.0, false, 0.0});
    return int(m_items.size() - 1);
}

double PaymentLinkModel::unusedBalance() const
{
    return m_paid - amounts::sumOf(m_items, &Item::linkedAmount);
}

double PaymentLinkModel::capFor(int item) const
{
    const Item& it = m_items.at(size_t(item));
    for (const auto& o : m_offered) {
        if (o.id == it.transaction.id)
            return o.balanceAmount;
    }
    return it.transaction.balanceAmount;
}

bool PaymentLinkModel::overLinked() const
{
    return unusedBalance() < -money::kAmountEpsilon;
}

bool PaymentLinkModel::leftOpen(double balanceAfterLink)
{
    return balanceAfterLink > money::kAmountEpsilon;
}

bool PaymentLinkModel::canToggle(int item) const
{
    return m_items.at(size_t(item)).isSelected || unusedBalance() > money::kAmountEpsilon;
}

void PaymentLinkModel::settleAll()
{
    for (Item& it : m_items)
        it.settledAmount = it.linkedAmount;
}

void PaymentLinkModel::toggle(int item)
{
    // A tap elsewhere ends any typing: what the boxes hold now is what a refusal goes back to.
    settleAll();
    Item& it = m_items.at(size_t(item));
    if (it.isSelected) {
        it.isSelected = false;
        it.linkedAmount = 0.0;
        it.settledAmount = 0.0;
        return;
    }
    const double available = unusedBalance() + it.linkedAmount;
    if (available <= money::kAmountEpsilon)
        return;
    it.isSelected = true;
    it.linkedAmount = std::max(0.0, std::min(capFor(item), available));
    it.settledAmount = it.linkedAmount;
}

PaymentLinkModel::AmountResult PaymentLinkModel::setLinkedAmount(int item, double amount)
{
    if (!std::isfinite(amount) || amount < 0)
        return AmountResult::ignored;
    Item& it = m_items.at(size_t(item));
    if (amount > capFor(item) + money::kAmountEpsilon) {
        it.linkedAmount = it.settledAmount;
        return AmountResult::overBalance;
    }
    it.linkedAmount = amount;
    return AmountResult::accepted;
}

void PaymentLinkModel::settle(int item)
{
    Item& it = m_items.at(size_t(item));
    it.settledAmount = it.linkedAmount;
}

void PaymentLinkModel::autoLink()
{
    double remaining = m_paid;
    std::vector<Item> items;
    for (const auto& t : m_offered) {
        if (remaining <= money::kAmountEpsilon)
            break;
        const double share = remaining >= t.balanceAmount ? t.balanceAmount : remaining;
        if (share > 0) {
            items.push_back(Item{t, share, true, share});
            remaining -= share;
        }
    }
    m_items = std::move(items);
}

void PaymentLinkModel::reset()
{
    m_items.clear();
}

std::optional<std::vector<PaymentLinkEntry>> PaymentLinkModel::done() const
{
    if (overLinked())
        return std::nullopt;
    std::vector<PaymentLinkEntry> out;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& it = m_items[i];
        if (!it.isSelected || it.linkedAmount <= 0)
            continue;
        const double before = capFor(int(i));
        PaymentLinkEntry e;
        e.transaction = it.transaction;
        e.transaction.balanceAmount = before;
        e.transactionId = it.transaction.id.value_or(QString());
        e.amount = it.linkedAmount;
        e.balance = before;
        e.remainingBalance = before - it.linkedAmount;
        out.push_back(std::move(e));
    }
    return out;
}
