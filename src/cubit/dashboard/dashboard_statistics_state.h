/*
 * Defines the states of the dashboard figures as plain comparable values in one variant, which
 * readers test with std::holds_alternative.
 */
#pragma once

#include "models/dashboard_models.h"

#include <QString>

#include <variant>

struct DashboardStatisticsInitial {
    bool operator==(const DashboardStatisticsInitial&) const = default;
};
struct DashboardStatisticsLoading {
    bool operator==(const DashboardStatisticsLoading&) const = default;
};
struct DashboardDataLoaded {
    DashboardStatistics statistics;
    RevenueAnalytics revenueAnalytics;
    /* Names the period revenueAnalytics was computed for; equal figures for different periods
       still compare as different states. */
    RevenueFilterPeriod period = RevenueFilterPeriod::month;
    bool operator==(const DashboardDataLoaded&) const = default;
};
struct DashboardStatisticsError {
    QString message;
    bool operator==(const DashboardStatisticsError&) const = default;
};

using DashboardStatisticsState =
    std::variant<DashboardStatisticsInitial, DashboardStatisticsLoading, DashboardDataLoaded, DashboardStatisticsError>;
