/*
 * Holds one party statement load as a variant of four value types, the initial one first, so a
 * default-constructed state is the initial state. Each alternative compares by value: two states
 * are equal only when they hold the same alternative with equal contents.
 */
#pragma once

#include "models/reports_model/party_statement_report_row.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct PartyStatementReportInitial {
    bool operator==(const PartyStatementReportInitial&) const = default;
};
struct PartyStatementReportLoading {
    bool operator==(const PartyStatementReportLoading&) const = default;
};
// The statement with the party and period it was loaded for.
struct PartyStatementReportLoaded {
    std::vector<PartyStatementReportRow> rows;
    qint64 totalCount = 0;
    QString partyId;
    // Unset means that end of the period is open.
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    bool operator==(const PartyStatementReportLoaded&) const = default;
};
struct PartyStatementReportFailure {
    QString message;
    bool operator==(const PartyStatementReportFailure&) const = default;
};

using PartyStatementReportState =
    std::variant<PartyStatementReportInitial, PartyStatementReportLoading, PartyStatementReportLoaded, PartyStatementReportFailure>;
