#pragma once

#include "cubit/party/party_cubit.h"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QComboBox;
class QPushButton;

enum class PartySortField { name, balance, createdAt };
enum class SortDirection { ascending, descending };

// What the party filter returns to the list.
struct PartyFilterResult {
    BalanceFilter balance = BalanceFilter::all;
    std::optional<QString> groupId;
    QString groupName; // "All Groups" for all groups
    PartySortField sortField = PartySortField::name;
    SortDirection direction = SortDirection::ascending;
    bool operator==(const PartyFilterResult&) const = default;
};

// The filter of the party list: balance direction, party group of the list's type and sort order.
class PartyFilterModal : public QWidget {
    Q_OBJECT
public:
    PartyFilterModal(PartyFilterResult current, qint64 partyType, QWidget* parent = nullptr);

    static QString allGroups();
    static PartySortColumn sortColumn(PartySortField field);
    // The starting values ("Clear").
    static PartyFilterResult cleared();
    static bool isDefault(const PartyFilterResult& r);

    PartyFilterResult applied() const;
    // Group names in their first order, each with the id of the last group of that name.
    const std::vector<std::pair<QString, QString>>& groups() const { return m_groups; }
    QComboBox* groupPick() const { return m_group; }

signals:
    void finished(const PartyFilterResult& result);

private:
    void renderDirection();

    PartyFilterResult m_current;
    std::vector<std::pair<QString, QString>> m_groups;
    QButtonGroup* m_balance;
    QComboBox* m_group;
    QComboBox* m_sort;
    QPushButton* m_ascending;
    QPushButton* m_descending;
};

// Shows the filter centred over the window; none when dismissed.
QCoro::Task<std::optional<PartyFilterResult>> showPartyFilterModal(QWidget* context, PartyFilterResult current, qint64 partyType);
