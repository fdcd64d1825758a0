#pragma once

#include "cubit/document_list/sale_time_filter.h"
#include "models/company_model.h"
#include "models/warehouse_model.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// The filters of the phone quotation list: status, firm, warehouse and the order days. Days are
// whole calendar days; the list bounds its query through DocumentListFilters.
struct QuotationFilterResult {
    std::optional<qint64> status;
    std::optional<QString> firm;
    std::optional<QString> warehouse;
    std::optional<QDate> fromDay;
    std::optional<QDate> toDay;
    bool operator==(const QuotationFilterResult&) const = default;
};

// The quotation filter sheet: it starts from the list's applied filters and hands back the five
// values through `onApply` when "Apply Filters" is pressed; dismissing it changes nothing.
// "Clear All" empties the five values in the sheet only.
class QuotationFilterSheet : public QWidget {
    Q_OBJECT
public:
    QuotationFilterSheet(QuotationFilterResult initial, std::vector<CompanyModel> firms, std::vector<WarehouseModel> warehouses,
                         std::function<void(const QuotationFilterResult&)> onApply, QWidget* parent = nullptr);
    // Opens the sheet over the window of `context`.
    static QuotationFilterSheet* open(QWidget* context, QuotationFilterResult initial, std::vector<CompanyModel> firms,
                                      std::vector<WarehouseModel> warehouses, std::function<void(const QuotationFilterResult&)> onApply);

    const QuotationFilterResult& values() const { return m_values; }
    // The day fields, as the date picker fills them.
    void setFromDay(std::optional<QDate> day);
    void setToDay(std::optional<QDate> day);
    void clearAll();
    void apply();
    QComboBox* statusBox() const { return m_status; }
    QComboBox* firmBox() const { return m_firm; }
    QComboBox* warehouseBox() const { return m_warehouse; }

private:
    void pickDay(bool from);
    void showValues();

    QuotationFilterResult m_values;
    std::function<void(const QuotationFilterResult&)> m_onApply;
    QComboBox* m_status;
    QComboBox* m_firm = nullptr;
    QComboBox* m_warehouse = nullptr;
    QPushButton* m_from;
    QPushButton* m_to;
};

// The sale filter sheet of the phone sale list: a period (today, this week, this month or a
// custom range) and, with more than one firm, a firm. "Apply Filters" hands back the period with
// the days it covers on the day of applying; a custom range needs both days, From not after To.
class SaleFilterSheet : public QWidget {
    Q_OBJECT
public:
    SaleFilterSheet(SaleFilterResult initial, std::vector<CompanyModel> firms, std::function<void(const SaleFilterResult&)> onApply,
                    QWidget* parent = nullptr);
    static SaleFilterSheet* open(QWidget* context, SaleFilterResult initial, std::vector<CompanyModel> firms,
                                 std::function<void(const SaleFilterResult&)> onApply);

    void choosePeriod(SaleTimeFilter period);
    void setFromDay(std::optional<QDate> day);
    void setToDay(std::optional<QDate> day);
    void clearAll();
    // False (with the message shown) when the choice cannot be applied.
    bool apply();
    SaleTimeFilter period() const { return m_period; }
    // The sheet's "today" (tests pin it).
    void setTodayForTesting(QDate today) { m_today = today; }
    QComboBox* periodBox() const { return m_periodBox; }
    QComboBox* firmBox() const { return m_firm; }
    QString problemText() const;

private:
    void pickDay(bool from);
    void showValues();
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }

    SaleTimeFilter m_period;
    std::optional<QDate> m_fromDay;
    std::optional<QDate> m_toDay;
    std::optional<QString> m_firmId;
    QDate m_today;
    std::function<void(const SaleFilterResult&)> m_onApply;
    QComboBox* m_periodBox;
    QComboBox* m_firm = nullptr;
    QWidget* m_range;
    QPushButton* m_from;
    QPushButton* m_to;
    QLabel* m_problem;
};
