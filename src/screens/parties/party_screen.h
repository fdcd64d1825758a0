#pragma once

#include "db/database_engine.h"
#include "models/party_model.h"
#include "screens/parties/party_filter_modal.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class PartyCubit;
class PartyDetailsDesktop;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The customer (1) or supplier (2) list with the details of the selected party beside it:
// search, filter, export, add, paged cards and the company's receivable and payable totals.
class PartyScreen : public QWidget {
    Q_OBJECT
public:
    PartyScreen(qint64 partyType, QWidget* parent = nullptr);
    ~PartyScreen() override;

    PartyCubit* cubit() const { return m_cubit.get(); }
    const std::optional<PartyModel>& selectedParty() const { return m_selected; }
    PartyDetailsDesktop* details() const { return m_details; }
    QLineEdit* searchEdit() const { return m_search; }
    const PartyFilterResult& filter() const { return m_filter; }
    void select(const PartyModel& party);
    void applyFilter(const PartyFilterResult& result);
    QCoro::Task<void> openFilter();
    QCoro::Task<void> openAddParty();
    QCoro::Task<void> exportList(QString kind);
    // The whole list of the holder's type, filters and search (up to 10000 parties) as a PDF,
    // workbook or CSV ("pdf", "excel", "csv"); outcomes are told in toasts. Both layouts use it.
    static QCoro::Task<void> exportParties(QObject* owner, std::shared_ptr<PartyCubit> cubit, QString groupName, QString kind);

private:
    void render();
    void renderCards(const std::vector<PartyModel>& parties);
    void showDetails();
    void onScroll();

    qint64 m_type;
    std::shared_ptr<PartyCubit> m_cubit;
    std::optional<PartyModel> m_selected;
    PartyFilterResult m_filter;
    db::WatchSubscription m_summaryWatch;
    QStackedWidget* m_stack;
    QLabel* m_failure;
    QLineEdit* m_search;
    QPushButton* m_filterButton;
    QPushButton* m_addButton = nullptr;
    QScrollArea* m_scroll;
    QWidget* m_listBox;
    QVBoxLayout* m_listLayout;
    QWidget* m_detailsHost;
    QVBoxLayout* m_detailsLayout;
    PartyDetailsDesktop* m_details = nullptr;
    QLabel* m_toReceive;
    QLabel* m_toPay;
    QLabel* m_net;
};

// The "/parties" page: the customer and supplier tabs with their live counts.
class PartyTabScreen : public QWidget {
    Q_OBJECT
public:
    explicit PartyTabScreen(std::optional<int> menuIndex, QWidget* parent = nullptr);

    int selectedTab() const { return m_selected; }
    void selectTab(int index);
    PartyScreen* screen(int index) const;

private:
    std::vector<qint64> m_types;
    std::vector<PartyScreen*> m_screens;
    std::vector<db::WatchSubscription> m_counts;
    class TabSwitcher* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    int m_selected = 0;
};
