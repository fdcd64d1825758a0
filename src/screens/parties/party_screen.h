#pragma once

#include "models/party_model.h"
#include "screens/parties/party_filter_modal.h"
#include "screens/parties/party_list_core.h"
#include "screens/parties/party_list_parts.h"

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

    PartyCubit* cubit() const { return m_core.holder().get(); }
    const std::optional<PartyModel>& selectedParty() const { return m_selected; }
    PartyDetailsDesktop* details() const { return m_details; }
    QLineEdit* searchEdit() const { return m_frame.search; }
    const PartyFilterResult& filter() const { return m_core.filter(); }
    void select(const PartyModel& party);
    void applyFilter(const PartyFilterResult& result);
    QCoro::Task<void> openFilter();
    QCoro::Task<void> openAddParty();
    // The list as a PDF, workbook or CSV ("pdf", "excel", "csv").
    QCoro::Task<void> exportList(QString kind);

private:
    void render();
    void renderCards(const std::vector<PartyModel>& parties);
    void showDetails();

    PartyListCore m_core;
    std::optional<PartyModel> m_selected;
    PartyListFrame m_frame;
    QScrollArea* m_scroll;
    QWidget* m_listBox;
    QVBoxLayout* m_listLayout;
    QWidget* m_detailsHost;
    QVBoxLayout* m_detailsLayout;
    PartyDetailsDesktop* m_details = nullptr;
};

// The "/parties" page: the customer and supplier tabs with their live counts.
class PartyTabScreen : public PartyTabsView {
    Q_OBJECT
public:
    explicit PartyTabScreen(std::optional<int> menuIndex, QWidget* parent = nullptr);

    PartyScreen* screen(int index) const;
};
