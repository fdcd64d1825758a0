#pragma once

#include "cubit/watch_handle.h"
#include "models/party_model.h"

#include <QFrame>

class QLabel;
class QVBoxLayout;

// One party of the desktop list: avatar, name lines, mobile number, the conflict badge and the live
// balance with its direction. A click selects it; the context menu offers Edit and Delete.
class PartyCardDesktop : public QFrame {
    Q_OBJECT
public:
    PartyCardDesktop(const PartyModel& party, bool selected, QWidget* parent = nullptr);

    enum class BalanceState { toReceive, toPay, balanced };
    static BalanceState balanceState(const PartyModel& party);
    static BalanceState balanceState(double balance, qint64 typeOfBalance);
    static QString balanceLabel(BalanceState state);
    static QColor balanceColor(BalanceState state);

    // The round avatar of a party's card (a person or a business), `size` across.
    static QLabel* avatar(const PartyModel& party, int size, int iconSize, QWidget* parent);
    // The right column of a party's card: `amountText` in `bold` over the balance's direction.
    // Amount, direction and colour follow the party's stored balance while `watch` lives.
    struct BalanceColumn {
        QVBoxLayout* layout;
        QLabel* amount;
        QLabel* label;
        WatchHandle watch;
    };
    static BalanceColumn balanceColumn(const PartyModel& party, const QString& amountText, const QFont& bold, QWidget* parent);

    const PartyModel& party() const { return m_party; }
    QString amountText() const;
    QString labelText() const;

signals:
    void tapped(const PartyModel& party);
    void editRequested(const PartyModel& party);
    void deleteRequested(const PartyModel& party);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    PartyModel m_party;
    QLabel* m_amount;
    QLabel* m_label = nullptr;
    WatchHandle m_watch;
};
