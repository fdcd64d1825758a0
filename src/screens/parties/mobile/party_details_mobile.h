#pragma once

#include "cubit/watch_handle.h"
#include "models/party_model.h"
#include "models/transaction_model.h"
#include "screens/parties/party_transaction_host.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class PartyCubit;
class PartyGroupCubit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TransactionCubit;

// The phone page of one party: the header card (who, the live balance, the credit limit, the
// reminder and the statement), the searchable list of its transactions with their row actions,
// and the payment-in and payment-out buttons. Edit, delete and the chat link are in the bar.
// The reminder image and the statement are written into a private folder of the page, removed
// with it.
class PartyDetailsMobile : public QWidget, public PartyTransactionHost {
    Q_OBJECT
public:
    // How many tiles are built at first and at each step as the list is scrolled.
    static constexpr int kTileStep = 15;

    PartyDetailsMobile(PartyModel party, std::shared_ptr<PartyCubit> parties, std::shared_ptr<PartyGroupCubit> groups,
                       QWidget* parent = nullptr);
    ~PartyDetailsMobile() override;

    // The bar's actions (edit and "more"); the caller puts them into the page bar.
    std::vector<QWidget*> barActions() const;
    const PartyModel& party() const { return m_party; }
    bool isWalkingCustomer() const;
    // The balance as the database holds it now (followed live).
    double liveBalance() const { return m_liveBalance; }
    bool reminderAvailable() const;
    TransactionCubit* transactions() const { return m_transactions.get(); }
    int builtTiles() const { return m_built; }
    int loadedRows() const { return int(m_rows.size()); }
    QString balanceText() const;
    // The page's private folder (made at the first use, removed with the page); empty when it
    // cannot be made.
    QString privateFolder();
    QPushButton* reminderButton() const { return m_reminder; }
    QPushButton* statementButton() const { return m_statement; }
    QLineEdit* searchEdit() const { return m_search; }
    QScrollArea* tileScroll() const { return m_scroll; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* moreButton() const { return m_more; }

    // The reminder card's layout width on this page's window (its width less the margins).
    int reminderWidth() const;
    // Writes the reminder PNG of the live balance (drawn at twice its logical size) into the
    // page's folder; its path, empty on failure.
    QString writeReminderImage();
    // The number as the addresses use it: its digits, with a leading "+" kept; empty when none.
    static QString dialableNumber(const std::optional<QString>& stored);
    // "sms:<number>?body=Pending amount : <amount>", every part encoded by QUrl.
    static QUrl smsAddress(const std::optional<QString>& mobileNo, const QString& amountText);
    // The chat service's address (ORVANE_WHATSAPP_CHAT_URL, https://wa.me/ by default) with the
    // number's digits as its path.
    static QUrl whatsAppAddress(const std::optional<QString>& mobileNo);

    QCoro::Task<void> sendReminder();
    QCoro::Task<QString> sendStatement(bool offerShare = true);
    QCoro::Task<void> confirmDeleteParty();
    QCoro::Task<void> openEdit();
    QCoro::Task<void> openPayment(qint64 paymentType);
    void chatOnWhatsApp();
    void sendSms();
    void reload() override;

protected:
    std::optional<PartyModel> shownParty() const override { return m_party; }

private:
    void render();
    void buildMoreTiles();
    QWidget* tile(const TransactionModel& t, int index);
    void renderBalance();
    void onScroll();

    PartyModel m_party;
    std::shared_ptr<PartyCubit> m_parties;
    std::shared_ptr<PartyGroupCubit> m_groups;
    std::shared_ptr<TransactionCubit> m_transactions;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::vector<TransactionModel> m_rows;
    int m_built = 0;
    double m_liveBalance = 0.0;
    WatchHandle m_balanceWatch;
    QLabel* m_balance = nullptr;
    QPushButton* m_reminder = nullptr;
    QPushButton* m_statement = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_failure = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_tiles = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_more = nullptr;
};

// Pushes the details page of `party` over `context`; true when the party was changed or deleted
// there (the list reloads).
QCoro::Task<bool> openPartyDetailsMobile(QWidget* context, PartyModel party);
