#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/party_report_state.h"
#include "cubit/reports/report_support.h"
#include "repositories/party_report_repository.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The party report of the session's company, a page of parties at a time with the count and the
// summary of the whole filter. Loads need the party reports right; the latest request wins, and a
// next page asked for while one is still being read is not read again.
class PartyReportCubit : public Cubit<PartyReportState> {
public:
    explicit PartyReportCubit(std::shared_ptr<PartyReportRepository> repository);

    // The parties loaded so far.
    qint64 offset() const { return m_offset; }
    const std::optional<qint64>& partyType() const { return m_partyType; }
    const QString& searchQuery() const { return m_searchQuery; }

    // The first page of `partyType` (none: all parties), or with `loadMore` the next page of the
    // loaded filter appended to it.
    QCoro::Task<void> fetchPartyReport(std::optional<qint64> partyType = std::nullopt, bool loadMore = false);
    // The next page, when fewer parties are loaded than the filter holds.
    QCoro::Task<void> loadMore();
    QCoro::Task<void> filterByType(std::optional<qint64> partyType);
    // The first page of the parties whose name, business name, mobile number or GSTIN holds `text`.
    QCoro::Task<void> updateSearchQuery(QString text);

    // Writes every party of the loaded filter (not only the pages shown).
    QCoro::Task<void> generatePdf(reports::ExportFlags flags, reports::ExportScreen screen = {});
    static reports::ReportDocument document(const std::vector<PartyReport>& parties, const PartyReportSummary& summary,
                                            const std::optional<qint64>& partyType);

private:
    std::shared_ptr<PartyReportRepository> m_repository;
    reports::LoadSequence m_sequence;
    qint64 m_offset = 0;
    std::optional<qint64> m_partyType;
    QString m_searchQuery;
    bool m_loadingMore = false;
};
