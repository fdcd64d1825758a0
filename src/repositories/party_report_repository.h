#pragma once

#include "db/app_database.h"
#include "models/reports_model/party_report_row.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The parties of a company as they stand (no period): a page of them by name, with their ledger
// figures, and the count and summary of every party of the filter. Throws db::DatabaseException
// when a read fails.
class PartyReportRepository {
public:
    static constexpr int kPageSize = 50;

    explicit PartyReportRepository(std::shared_ptr<AppDatabase> database);

    // Which parties: the company's live parties, of one type (1 customers, 2 suppliers) or all,
    // whose name, business name, mobile number or GSTIN holds the search text (literal).
    struct Filter {
        QString companyId;
        std::optional<qint64> partyType;
        QString search;
    };

    // One page with the count and summary of the whole filter, read together.
    struct Page {
        std::vector<PartyReport> parties;
        qint64 totalCount = 0;
        PartyReportSummary summary;
    };
    Page fetchPage(const Filter& filter, qint64 offset);

    // Every party of the filter, by name (the export).
    std::vector<PartyReport> fetchAll(const Filter& filter);
    // The count and the summary of the filter.
    PartyReportSummary getPartySummary(const Filter& filter);

private:
    std::vector<PartyReport> fetch(const Filter& filter, std::optional<qint64> limit, qint64 offset);

    std::shared_ptr<AppDatabase> m_db;
};
