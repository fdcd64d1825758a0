#pragma once

#include "models/party_model.h"
#include "models/sale_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class PartyCubit;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class SfDateRangePickerWidget;
class SearchableDropdownCore;

// A customer's open sale orders in a date range, ticked to be combined into one sale bill. It
// reads its orders itself and gives back the ids of the ticked orders in list order (oldest first).
class CombineSaleOrdersDialog : public QWidget {
    Q_OBJECT
public:
    explicit CombineSaleOrdersDialog(QWidget* parent = nullptr);
    ~CombineSaleOrdersDialog() override;

    // Shows the dialog over the window of `context` (a click outside does not close it); the
    // chosen ids, or none when it was closed.
    static QCoro::Task<std::optional<std::vector<QString>>> show(QWidget* context);

    void selectCustomer(const PartyModel& customer);
    void setRange(std::optional<QDateTime> from, std::optional<QDateTime> to);
    void setTicked(const QString& orderId, bool ticked);
    void toggleAll();

    const std::vector<SaleModel>& orders() const { return m_orders; }
    const QSet<QString>& selectedIds() const { return m_selectedIds; }
    double selectedTotal() const;
    // The ticked ids in list order.
    std::vector<QString> result() const;
    QPushButton* combineButton() const { return m_combine; }
    QString hintText() const;
    QString totalText() const;

signals:
    void proceed(const std::vector<QString>& ids);
    void closeRequested();

private:
    void fetchOrders();
    void render();

    std::shared_ptr<PartyCubit> m_partyCubit;
    std::vector<PartyModel> m_customers;
    std::optional<PartyModel> m_selectedCustomer;
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;
    std::vector<SaleModel> m_orders;
    QSet<QString> m_selectedIds;
    bool m_loading = false;

    SearchableDropdownCore* m_customerField = nullptr;
    SfDateRangePickerWidget* m_range = nullptr;
    QStackedWidget* m_area = nullptr;
    QLabel* m_hint = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_combine = nullptr;
};
