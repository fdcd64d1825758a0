#pragma once

#include "models/account_model.h"
#include "models/account_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QLabel>
#include <QWidget>

#include <memory>
#include <optional>

class AccountCubit;
class QLabel;
class AddBankAccountCubit;
class CommonDatePickerField;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class TablePaginationFooter;

// A text shown as a small tag in the primary colour on a light tint of it.
class CommonTagWidget : public QLabel {
    Q_OBJECT
public:
    explicit CommonTagWidget(const QString& text, QWidget* parent = nullptr);
};

// The bank accounts (bank mode: list at the left, details at the right) or the cash account (cash
// mode: details only): balance, printed details, the dated ledger fifteen entries a page, its
// statement export, and the account forms.
class BankScreenDesktop : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 15;

    explicit BankScreenDesktop(bool cashMode, QWidget* parent = nullptr);
    ~BankScreenDesktop() override;

    AddBankAccountCubit* accounts() const { return m_accounts.get(); }
    AccountCubit* ledger() const { return m_ledger.get(); }
    QTableWidget* ledgerTable() const { return m_table; }
    const std::optional<AccountModel>& defaultAccount() const { return m_default; }
    int pageIndex() const { return m_page; }
    void selectAccount(const AccountModel& account);
    void onPageChanged(int page);
    void setFromDate(const QDateTime& date);
    void setToDate(const QDateTime& date);
    QCoro::Task<void> openEdit(AccountModel account);
    QCoro::Task<void> openAdd();
    QCoro::Task<void> exportStatement(AccountModel account, QString kind);

private:
    void onAccounts();
    void render();
    void renderLedger();
    void loadTransactions(std::optional<AccountModel> account = std::nullopt);

    bool m_cash;
    std::shared_ptr<AddBankAccountCubit> m_accounts;
    std::shared_ptr<AccountCubit> m_ledger;
    std::optional<AccountModel> m_default;
    int m_page = 0;
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;
    QVBoxLayout* m_root;
    QWidget* m_content = nullptr;
    QTableWidget* m_table = nullptr;
    QStackedWidget* m_ledgerStack = nullptr;
    TablePaginationFooter* m_pager = nullptr;
};

// The statement of `account` between the two days (whole days; none for no bound) as a PDF,
// workbook or CSV ("pdf", "excel", "csv"); an empty period and failures are told in toasts. Both
// layouts use it.
QCoro::Task<void> exportAccountStatement(QObject* owner, AccountModel account, std::optional<QDateTime> fromDate,
                                         std::optional<QDateTime> toDate, QString kind);
