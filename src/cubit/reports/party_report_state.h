#pragma once

#include "models/reports_model/party_report_row.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct PartyReportInitial {
    bool operator==(const PartyReportInitial&) const = default;
};
struct PartyReportLoading {
    bool operator==(const PartyReportLoading&) const = default;
};
// The pages loaded so far, with the count and summary of every party of the filter they belong to.
struct PartyReportLoaded {
    std::vector<PartyReport> parties;
    qint64 totalCount = 0;
    PartyReportSummary summary;
    std::optional<qint64> partyType;
    QString searchQuery;
    bool operator==(const PartyReportLoaded&) const = default;
};
struct PartyReportError {
    QString message;
    bool operator==(const PartyReportError&) const = default;
};

using PartyReportState = std::variant<PartyReportInitial, PartyReportLoading, PartyReportLoaded, PartyReportError>;
