#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "repositories/gst_rate_report_repository.h"
#include "models/report_models/gst_rate_report.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <variant>

class AppDatabase;

struct GstRateReportInitial {
    bool operator==(const GstRateReportInitial&) const = default;
};
struct GstRateReportLoading {
    bool operator==(const GstRateReportLoading&) const = default;
};
struct GstRateReportLoaded {
    GstRateReport report;
    QDateTime fromDate;
    QDateTime toDate;
    bool operator==(const GstRateReportLoaded&) const = default;
};
struct GstRateReportError {
    QString message;
    bool operator==(const GstRateReportError&) const = default;
};
using GstRateReportState = std::variant<GstRateReportInitial, GstRateReportLoading, GstRateReportLoaded, GstRateReportError>;

// The GST rate-wise report of the session's company for a period. It keeps the period last asked
// for (at first from the first day of the current month to the moment it was made). A load needs
// the right of the GST reports (or of all reports); the latest load wins. Refused without loading:
// no company ("Company not found"), a period that starts after it ends.
class GstRateReportCubit : public Cubit<GstRateReportState> {
public:
    GstRateReportCubit(std::shared_ptr<GstRateReportRepository> repository, std::shared_ptr<AppDatabase> database, QObject* parent = nullptr);

    const QDateTime& fromDate() const { return m_fromDate; }
    const QDateTime& toDate() const { return m_toDate; }

    QCoro::Task<void> fetchReport(QDateTime from, QDateTime to);
    QCoro::Task<void> generateExport(reports::ExportScreen screen = {}, bool isCsv = false, bool isPrint = false, bool isXlsx = false);

    std::optional<reports::ReportDocument> exportDocument() const;
    static reports::ReportDocument documentOf(const GstRateReportLoaded& loaded);

private:
    std::shared_ptr<GstRateReportRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    reports::LoadSequence m_loads;
    QDateTime m_fromDate;
    QDateTime m_toDate;
};
