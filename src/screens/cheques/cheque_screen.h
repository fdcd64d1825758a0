#pragma once

#include "cubit/cheque/cheque_state.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ChequeCubit;
class QLabel;
class QStackedWidget;
class QTableWidget;
class TablePaginationFooter;

// The cheques of the current company, fifteen a page: direction, number, date, amount, status
// (pending and bounced can be swapped in place), the deposit or withdrawal of a pending cheque and
// the re-opening of a deposited or bounced one. Every action checks the user's right to the
// cheque's direction of payment when it runs.
class ChequeListScreenDesktop : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 15;
    enum Column { typeColumn, numberColumn, dateColumn, amountColumn, statusColumn, actionColumn, descriptionColumn };

    ChequeListScreenDesktop(ChequeCubit* cubit, QWidget* parent = nullptr);

    int pageIndex() const { return m_page; }
    void setPage(int page);
    QTableWidget* table() const { return m_table; }
    // The item shown in a row of the current page.
    const ChequeListItem* rowItem(int row) const;

    // Sets the cheque's status after checking the right; a success toast follows a stored change.
    QCoro::Task<void> changeStatus(ChequeListItem item, qint64 status);
    // Opens the deposit or withdrawal panel for the cheque after checking the right.
    QCoro::Task<void> openTransferDialog(ChequeListItem item);

    // The pages of `count` cheques, and the page the list falls back to when `page` is past them.
    static int pageCount(int count);
    static int clampPage(int page, int count);
    // The right an action on a cheque of this direction needs (payments in or out).
    static QString rightFor(const ChequeListItem& item);

private:
    void onState();
    void render(const ChequeState& state);
    void fillTable();
    QWidget* statusCell(const ChequeListItem& item);
    QWidget* actionCell(const ChequeListItem& item);
    void later(std::function<void()> action);
    // Takes the screen's one running action when the user holds the cheque's right (else says no).
    QCoro::Task<bool> beginAction(ChequeListItem item);

    ChequeCubit* m_cubit;
    int m_page = 0;
    bool m_listShown = false;
    bool m_acting = false;
    std::vector<ChequeListItem> m_items;
    QStackedWidget* m_stack;
    QLabel* m_message;
    QLabel* m_total;
    QStackedWidget* m_listStack;
    QTableWidget* m_table;
    TablePaginationFooter* m_pager;
};

// The page of the route: gives the cheque list its own state holder, closed with the page. The
// frame around it highlights the menu entry (100, "Cheque", unless the route names another).
class ChequeScreen : public QWidget {
    Q_OBJECT
public:
    explicit ChequeScreen(std::optional<int> menuIndex, QWidget* parent = nullptr);
    ~ChequeScreen() override;

    ChequeCubit* cubit() const { return m_cubit.get(); }
    ChequeListScreenDesktop* list() const { return m_list; }
    int menuIndex() const { return m_menuIndex; }

private:
    int m_menuIndex;
    std::shared_ptr<ChequeCubit> m_cubit;
    ChequeListScreenDesktop* m_list;
};
