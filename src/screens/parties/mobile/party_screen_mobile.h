#pragma once

#include "cubit/watch_handle.h"
#include "models/party_model.h"
#include "screens/parties/party_filter_modal.h"
#include "screens/parties/party_list_core.h"
#include "screens/parties/party_list_parts.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QWidget>

#include <memory>
#include <optional>

class PartyCubit;
class QLabel;
class QLineEdit;
class QPushButton;
class PullToRefresh;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// One party of the phone list: avatar, name lines, mobile number, the conflict badge and the live
// balance with its direction as loaded. Taps are the list's.
class PartyCardMobile : public QFrame {
    Q_OBJECT
public:
    explicit PartyCardMobile(const PartyModel& party, QWidget* parent = nullptr);

    const PartyModel& party() const { return m_party; }
    QString amountText() const;
    QString labelText() const;

signals:
    void tapped(const PartyModel& party);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PartyModel m_party;
    QLabel* m_amount;
    QLabel* m_label;
    WatchHandle m_watch;
};

// The customer (1) or supplier (2) list of the phone layout: search with the filter button, the
// download menu and the add button; the cards, 20 at a time as the list is scrolled; the
// company's receivable, payable and net figures. A tap opens the party's details page.
class PartyScreenMobile : public QWidget {
    Q_OBJECT
public:
    explicit PartyScreenMobile(qint64 partyType, QWidget* parent = nullptr);
    ~PartyScreenMobile() override;

    PartyCubit* cubit() const { return m_core.holder().get(); }
    QLineEdit* searchEdit() const { return m_frame.search; }
    QPushButton* addButton() const { return m_frame.addButton; }
    QScrollArea* scrollArea() const { return m_scroll; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    std::vector<PartyCardMobile*> cards() const;
    const PartyFilterResult& filter() const { return m_core.filter(); }
    void applyFilter(const PartyFilterResult& result);
    QCoro::Task<void> openFilter();
    QCoro::Task<void> openAddParty();
    QCoro::Task<void> openDetails(PartyModel party);

private:
    void render();
    void renderCards(const std::vector<PartyModel>& parties);

    PartyListCore m_core;
    PartyListFrame m_frame;
    QLabel* m_filterBadge;
    QScrollArea* m_scroll;
    QWidget* m_listBox;
    QVBoxLayout* m_listLayout;
    PullToRefresh* m_pull;
};

// The phone "/parties" page: the customer and supplier tabs with their live counts.
class PartyTabScreenMobile : public PartyTabsView {
    Q_OBJECT
public:
    explicit PartyTabScreenMobile(std::optional<int> menuIndex, QWidget* parent = nullptr);

    PartyScreenMobile* screen(int index) const;
};
