#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/party_statement_report_state.h"
#include "cubit/reports/report_support.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

class PartyStatementReportRepository;

// One party's statement for a period of the session's company. Loads need the party reports
// right; a party of another company, no party or a period that ends before it starts is refused
// before anything is read; the latest request wins.
class PartyStatementReportCubit : public Cubit<PartyStatementReportState> {
public:
    explicit PartyStatementReportCubit(std::shared_ptr<PartyStatementReportRepository> repository);

    QCoro::Task<void> fetchPartyStatementReport(std::optional<QDateTime> from, QString partyId, std::optional<QDateTime> to);
    // Back to the initial state; a load still running publishes nothing more.
    void clearReport();

    // Writes the statement as loaded, named after `partyName` (the party's display name).
    QCoro::Task<void> generateExports(QString partyName, reports::ExportFlags flags, reports::ExportScreen screen = {});
    static reports::ReportDocument document(const PartyStatementReportLoaded& loaded, const QString& partyName);

private:
    std::shared_ptr<PartyStatementReportRepository> m_repository;
    reports::LoadSequence m_sequence;
};
