#pragma once

#include "models/dashboard_models.h"

#include <QWidget>

#include <vector>

class QChartView;
class QChart;
class QLabel;
class QStackedWidget;

// "Sales & Purchase Analytics": a column chart of sale and purchase bill totals per month (two
// thirds of the width) beside a pie of the money received per account (one third). It draws the
// lists it is given, in their order; a month that only one series has gets a zero column in the
// other.
class DashboardCharts : public QWidget {
    Q_OBJECT
public:
    // `compact`: the phone block, the column chart above the pie, the legend on its own row,
    // amounts in the column tips after "₹" and the pulled-out slice nearer the pie.
    explicit DashboardCharts(QWidget* parent = nullptr, bool compact = false);
    bool isCompact() const { return m_compact; }

    void setData(std::vector<MonthlySalesData> sales, std::vector<MonthlyPurchaseData> purchases,
                 std::vector<AccountRevenueData> accountRevenue);

    // The slice colours, by position modulo 8.
    static QColor sliceColor(int position);
    // An English short month name ("Apr") as the interface language writes it.
    static QString shownMonth(const QString& englishMonth);
    // The months of both series in the order they first appear (sales first).
    static QStringList categories(const std::vector<MonthlySalesData>& sales, const std::vector<MonthlyPurchaseData>& purchases);

    QChart* barChart() const;
    QChart* pieChart() const;

private:
    void retranslateUi();
    void rebuildBars();
    void rebuildPie();

    QLabel* m_title;
    QLabel* m_barTitle;
    QLabel* m_salesLegend;
    QLabel* m_purchaseLegend;
    QLabel* m_pieTitle;
    QLabel* m_pieEmpty;
    QChartView* m_barView;
    QChartView* m_pieView;
    QStackedWidget* m_pieStack;
    std::vector<MonthlySalesData> m_sales;
    std::vector<MonthlyPurchaseData> m_purchases;
    std::vector<AccountRevenueData> m_accounts;
    bool m_compact = false;
};
