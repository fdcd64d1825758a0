#pragma once

#include "cubit/reports/report_support.h"
#include "models/report_models/report_type.h"
#include "services/reports/report_document.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>

// The `report <type>` command: every report runs through its own state holders, as the screen
// would load it, and prints what they published.
namespace report_runner {

// The filters given on the command line, as typed (each may be absent).
struct ReportArgs {
    ReportType type = ReportType::salesReport;
    std::optional<QString> preset;   // --preset "This Month"
    std::optional<QString> from;     // --from 2026-04-01
    std::optional<QString> to;       // --to 2026-04-30
    std::optional<QString> day;      // --day 2026-04-15
    std::optional<QString> months;   // --months 2026-04..2026-06 (GSTR-1)
    std::optional<QString> party;    // --party <id>
    std::optional<QString> item;     // --item <id>
    std::optional<QString> category; // --category <id or type text>
    std::optional<QString> paymentMode; // --payment-mode 1
    std::optional<QString> partyType;   // --party-type 1|2
    std::optional<QString> terminal;    // --terminal <id>
    std::optional<QString> search;      // --search text
    bool hideInactive = false;          // --hide-inactive
    // The period the frame worked out from --preset/--from/--to/--day through the report's own
    // filter rules (none: the runner applies the report's default period).
    std::optional<reports::ReportPeriod> period;
};

// What a runner answers: the holder's error text, or the loaded report as JSON (period, every
// row, the totals) and as the document its export would write.
struct ReportResult {
    bool ok = false;
    QString error;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    std::optional<reports::ReportDocument> document;
};

using Runner = std::function<QCoro::Task<ReportResult>(ReportArgs)>;

// Registers the runner of a report type (each report area registers its own at start-up, through
// a static registrar in its file).
bool registerRunner(ReportType type, Runner runner);
const std::map<ReportType, Runner>& runners();

} // namespace report_runner
