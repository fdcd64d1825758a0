/*
 * Models the counter-wise sales report as four value types joined in one variant, so a reader
 * picks the current state by its type. Equality is memberwise: two loaded states are equal only
 * when rows, day and terminal all match.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <variant>
#include <vector>

struct CounterWiseSalesReportInitial {
    bool operator==(const CounterWiseSalesReportInitial&) const = default;
};
struct CounterWiseSalesReportLoading {
    bool operator==(const CounterWiseSalesReportLoading&) const = default;
};
// One counter row per terminal (SaleRepository::getCounterWiseSalesReport), with the day and the
// terminal the rows were loaded for.
struct CounterWiseSalesReportLoaded {
    std::vector<QVariantMap> data;
    QDate date;
    // An empty optional and an optional holding an empty string compare as different.
    std::optional<QString> terminalId;
    bool operator==(const CounterWiseSalesReportLoaded&) const = default;
};
struct CounterWiseSalesReportError {
    QString message;
    bool operator==(const CounterWiseSalesReportError&) const = default;
};

using CounterWiseSalesReportState = std::variant<CounterWiseSalesReportInitial, CounterWiseSalesReportLoading,
                                                 CounterWiseSalesReportLoaded, CounterWiseSalesReportError>;
