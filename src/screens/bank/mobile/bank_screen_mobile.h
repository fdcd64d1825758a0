#pragma once

#include "models/account_model.h"
#include "widgets/common/tap_frame.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFrame>
#include <QWidget>

#include <memory>
#include <optional>

class AccountCubit;
class AddBankAccountCubit;
class CommonDatePickerField;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The card of one account on the phone screens: name, conflict tag, balance, the default pill
// (bank accounts only) and what is printed on invoices.
class WidgetRowBankCard : public RecordCard<AccountModel> {
    Q_OBJECT
public:
    explicit WidgetRowBankCard(const AccountModel& account, QWidget* parent = nullptr);
    const AccountModel& account() const { return record(); }
};

// The phone list of the company's bank accounts; "+" (for users with "add_edit_bank") adds one,
// a tap opens the account's details page.
class BankScreenMobile : public QWidget {
    Q_OBJECT
public:
    explicit BankScreenMobile(QWidget* parent = nullptr);
    ~BankScreenMobile() override;

    AddBankAccountCubit* cubit() const { return m_cubit.get(); }
    QPushButton* addButton() const { return m_add; }
    // The "+" button (when the user may add), for the page bar.
    const std::vector<QWidget*>& barActions() const { return m_barActions; }
    QCoro::Task<void> openAdd();
    QCoro::Task<void> openDetails(AccountModel account);

private:
    void render();

    std::shared_ptr<AddBankAccountCubit> m_cubit;
    QPushButton* m_add = nullptr;
    std::vector<QWidget*> m_barActions;
    QStackedWidget* m_stack;
    QVBoxLayout* m_list;
    QLabel* m_failure;
};

// The phone details page of a bank account or of the cash account: its card, a date range and
// its statement 20 entries at a time as the list is scrolled, with export and edit. It works on
// the AccountCubit it is given.
class BankScreenDetailsMobile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    BankScreenDetailsMobile(std::optional<AccountModel> account, bool isCash, std::shared_ptr<AccountCubit> cubit, QWidget* parent = nullptr);
    ~BankScreenDetailsMobile() override;

    AccountCubit* cubit() const { return m_cubit.get(); }
    const std::optional<AccountModel>& account() const { return m_account; }
    const std::vector<AccountTransactionModel>& entries() const { return m_entries; }
    int pageIndex() const { return m_page; }
    bool isLoadingMore() const { return m_loadingMore; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Edit and export, for the page bar.
    std::vector<QWidget*> barActions() const;
    void setFromDate(const QDateTime& date);
    void setToDate(const QDateTime& date);
    void loadMoreTransactions();
    QCoro::Task<void> openEdit();
    QCoro::Task<void> exportStatement(QString kind);

signals:
    // Tells the list that the account changed (the page is closed with true after an edit).
    void accountChanged();

private:
    void loadCashAccount();
    void loadTransactions();
    void reloadForDateRange();
    void onState();
    void renderAccount();
    void renderEntries(bool appendOnly);
    void onScroll();

    std::optional<AccountModel> m_account;
    bool m_cash;
    std::shared_ptr<AccountCubit> m_cubit;
    int m_page = 0;
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;
    bool m_loadingMore = false;
    int m_takenPage = -1;
    std::vector<AccountTransactionModel> m_entries;
    int m_shownEntries = 0;
    QWidget* m_edit;
    QWidget* m_download;
    QStackedWidget* m_pageStack;
    QVBoxLayout* m_cardHost;
    CommonDatePickerField* m_fromField;
    CommonDatePickerField* m_toField;
    QStackedWidget* m_statement;
    QLabel* m_failure;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rows;
    QWidget* m_moreRow = nullptr;
};

// Pushes the details page of `account` (or the company's cash account) with a new AccountCubit;
// the value the page closed with.
QCoro::Task<QVariant> openBankDetailsMobile(QWidget* context, std::optional<AccountModel> account, bool isCash);
