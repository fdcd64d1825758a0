#pragma once

#include "models/document_kind.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The three counters of the dashboard.
struct DashboardStatistics {
    qint64 totalCustomers = 0;
    qint64 totalSuppliers = 0;
    qint64 totalItems = 0;

    bool operator==(const DashboardStatistics&) const = default;
};

// What the average number of sale bills is taken per: a day, a month or a year.
enum class RevenueFilterPeriod { day, month, year };

// "RevenueFilterPeriod.month" and so on.
QString revenueFilterPeriodText(RevenueFilterPeriod period);
// "Day", "Month", "Year" (the same in every interface language).
QString revenueFilterPeriodLabel(RevenueFilterPeriod period);

// The revenue figures of the overview cards. Every amount is in rupees; lastUpdated is the UTC
// instant they were computed. averageInvoicesPerPeriod is the average number of sale bills per
// day, month or year of the chosen period (see DashboardStatisticsRepository::getRevenueAnalytics).
struct RevenueAnalytics {
    double todayRevenue = 0;
    double monthlyRevenue = 0;
    double totalReceivable = 0;
    double totalPayable = 0;
    double averageMonthlySales = 0;
    double averageInvoicesPerPeriod = 0;
    qint64 invoiceCount = 0;
    QDateTime lastUpdated;

    // Every figure 0, computed now.
    static RevenueAnalytics empty();
    bool operator==(const RevenueAnalytics&) const = default;
};

// One of the newest sale bills: "# " + prefix + number, or "N/A".
struct RecentInvoice {
    QString id;
    QString invoiceNumber;
    QDateTime date;
    double amount = 0;
    bool operator==(const RecentInvoice&) const = default;
};

struct RecentPurchase {
    QString id;
    QString purchaseNumber;
    QDateTime date;
    double amount = 0;
    bool operator==(const RecentPurchase&) const = default;
};

// One warehouse's stock of one item at or below the low-stock threshold.
struct LowStockItem {
    QString itemId;
    QString itemName;
    qint64 quantity = 0;
    bool operator==(const LowStockItem&) const = default;
};

// A sale or purchase bill with an open balance and a due date.
struct DueBill {
    QString id;
    QString billNumber;
    QString partyName;
    QDateTime dueDate;
    double balanceAmount = 0;
    DocumentSide side = DocumentSide::sale;
    bool operator==(const DueBill&) const = default;
};

// One month of the sales or purchase column chart: "Jan" .. "Dec" (or "Unknown"), its total and
// the first bill date of that month.
struct MonthlyChartRow {
    QString month;
    double amount = 0;
    std::optional<QDateTime> date;
    bool operator==(const MonthlyChartRow&) const = default;
};

// One money account's slice of the revenue pie: its name, its money-in total and its share in
// percent of all listed accounts.
struct AccountRevenueRow {
    QString accountType;
    double amount = 0;
    double percentage = 0;
    bool operator==(const AccountRevenueRow&) const = default;
};

// A point of the sales or purchase column chart.
struct MonthlySalesData {
    QString month;
    double amount = 0;
};
using MonthlyPurchaseData = MonthlySalesData;
// A slice of the revenue-by-account pie: the same row the statistics read gives.
using AccountRevenueData = AccountRevenueRow;

// The rights the dashboard's row menus follow, read when the lists are loaded.
struct DashboardRowRights {
    bool editSaleBill = false, createSaleBill = false;
    bool editPurchaseBill = false, createPurchaseBill = false;
    bool editItem = false, stockAdjustment = false;
};
