#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// One cash session of a POS terminal opened on one device: opening cash, running sale totals and,
// once closed, the counted cash with the expected cash and the difference. Compares by value.
struct PosTerminalSessionModel : ComparedByKey<PosTerminalSessionModel> {
    QString id;
    QString terminalId;
    QString companyId;
    QString deviceId;
    QDateTime startedAt;
    QDateTime lastHeartbeat;
    QDateTime expiresAt;
    bool isActive = true;
    double openingCash = 0.0;
    std::optional<double> closingCash;
    std::optional<double> expectedCash;
    std::optional<double> cashDiscrepancy;
    double totalSales = 0.0;
    double totalCashSales = 0.0;
    double totalUpiSales = 0.0;
    qint64 totalTransactions = 0;
    std::optional<QDateTime> closedAt;
    std::optional<QString> closedBy;
    std::optional<QString> notes;
    bool isSynced = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    // Fields copyWith may replace; an absent value keeps the current one.
    struct Patch {
        std::optional<double> closingCash;
        std::optional<double> expectedCash;
        std::optional<double> cashDiscrepancy;
        std::optional<QDateTime> closedAt;
        std::optional<QString> closedBy;
        std::optional<QString> notes;
        std::optional<bool> isSynced;
    };

    // Server object with snake_case keys. Throws JsonReadError when a required key is missing or
    // null, on a wrong JSON type (total_transactions 3.0 included) or a bad date text. Amounts are
    // read leniently (parseToDouble).
    static PosTerminalSessionModel fromJson(const OrderedJson& json);
    // The 23 keys in field order; every date-time as ISO-8601 UTC text ending in "Z".
    OrderedJson toJson() const;
    PosTerminalSessionModel copyWith(const Patch& patch) const;
    // Time from startedAt to the device clock's present moment (also for a closed session).
    std::chrono::milliseconds duration() const;

    // Null, unusable values and non-numeric text give none; integers, reals and numeric text their value.
    static std::optional<double> parseToDouble(const OrderedJson& value);

    // The session is open: active and not closed.
    bool isOpen() const { return isActive && !closedAt; }

    auto equalityKey() const
    {
        return std::tuple(id, terminalId, companyId, deviceId, dateKey(startedAt), dateKey(lastHeartbeat), dateKey(expiresAt),
                          isActive, openingCash, closingCash, expectedCash, cashDiscrepancy, totalSales, totalCashSales,
                          totalUpiSales, totalTransactions, dateKey(closedAt), closedBy, notes, isSynced, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt));
    }
};
