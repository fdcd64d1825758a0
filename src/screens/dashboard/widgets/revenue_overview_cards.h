#pragma once

#include "screens/dashboard/widgets/dashboard_card.h"
#include "models/dashboard_models.h"

#include <QWidget>

class QComboBox;
class QLabel;

// "Revenue & Sales Overview": today's and this month's revenue, the six-month average, the
// average number of sale bills over the chosen period (with its Day / Month / Year pick list) and
// the receivable and payable totals. It shows what it is given and reports a picked period.
class RevenueOverviewCards : public QWidget {
    Q_OBJECT
public:
    explicit RevenueOverviewCards(QWidget* parent = nullptr);

    void setData(const RevenueAnalytics& analytics, RevenueFilterPeriod selectedPeriod);
    RevenueFilterPeriod selectedPeriod() const { return m_period; }

    // "March 2025": the English month name and the year of `date`.
    // "Day", "Month" or "Year" in the interface language.
    static QString periodText(RevenueFilterPeriod period);
    static QString monthYearText(const QDate& date);

signals:
    void periodChanged(RevenueFilterPeriod period);

private:
    void retranslateUi();
    QWidget* badge(bool incoming);

    QLabel* m_title;
    RevenueFigureCards m_cards;
    QLabel* m_inBadge;
    QLabel* m_outBadge;
    QComboBox* m_periodBox;
    RevenueAnalytics m_analytics;
    RevenueFilterPeriod m_period = RevenueFilterPeriod::month;
};
