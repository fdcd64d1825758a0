#pragma once

#include "cubit/watch_handle.h"
#include "models/party_model.h"
#include "models/transaction_model.h"
#include "screens/parties/party_transaction_host.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class DesktopSearchField;
class PartyCubit;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TablePaginationFooter;
class TransactionCubit;

// The right-hand pane of the desktop party list: who the party is, its live balance, credit limit
// and transaction total, its transactions (searchable, ten a page, with their row actions), the
// statement print, edit and delete, and the payment-in and payment-out shortcuts.
class PartyDetailsDesktop : public QWidget, public PartyTransactionHost {
    Q_OBJECT
public:
    PartyDetailsDesktop(std::optional<PartyModel> party, std::shared_ptr<PartyCubit> parties, QWidget* parent = nullptr);
    ~PartyDetailsDesktop() override;

    static constexpr int kRowsPerPage = 10;
    bool isWalkingCustomer() const;
    TransactionCubit* transactions() const { return m_transactions.get(); }
    QTableWidget* table() const { return m_table; }
    QString balanceText() const;
    QString balanceCaptionText() const;
    QString totalText() const;
    void reload() override;
    void onSearch(const QString& text);
    QCoro::Task<void> openPayment(qint64 paymentType);
    QCoro::Task<void> onEdit();
    QCoro::Task<void> onDelete();
    // Writes the statement of the shown transactions into the temporary folder and opens the
    // print dialog; the file's path (empty after a refusal or failure, which is shown).
    QCoro::Task<QString> printStatement(bool openPrintDialog = true);

protected:
    std::optional<PartyModel> shownParty() const override { return m_party; }

private:
    void render();
    void renderPage();
    void onPartyState();

    std::optional<PartyModel> m_party;
    std::shared_ptr<PartyCubit> m_parties;
    std::shared_ptr<TransactionCubit> m_transactions;
    std::vector<TransactionModel> m_rows;
    int m_page = 0;
    bool m_deleting = false;
    WatchHandle m_balanceWatch;
    QLabel* m_balance = nullptr;
    QLabel* m_balanceCaption = nullptr;
    QLabel* m_total = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_failure = nullptr;
    QTableWidget* m_table = nullptr;
    TablePaginationFooter* m_pager = nullptr;
    DesktopSearchField* m_search = nullptr;
};
