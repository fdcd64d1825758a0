#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/day_book_report_state.h"
#include "cubit/reports/report_support.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>

class DayBookReportRepository;

// The day book of the session's company for one day (initially the day it was made), narrowed by
// a search text. Loads need the party reports right; the latest request wins.
class DayBookReportCubit : public Cubit<DayBookReportState> {
public:
    explicit DayBookReportCubit(std::shared_ptr<DayBookReportRepository> repository, QDateTime selectedDate = QDateTime::currentDateTime());

    const QDateTime& selectedDate() const { return m_selectedDate; }
    const QString& searchQuery() const { return m_searchQuery; }

    // Loading, then the day's report or the error ("Company not found" without a company).
    QCoro::Task<void> fetchDayBookReport();
    // Another day, loaded at once.
    QCoro::Task<void> updateDate(QDateTime date);
    // Another search (trimmed), read again without a loading state in between.
    QCoro::Task<void> updateSearchQuery(QString text);

    // Writes the report as loaded: the matching entries with their totals, the day's per-kind totals.
    QCoro::Task<void> generateExport(reports::ExportFlags flags, reports::ExportScreen screen = {});
    // The document an export writes for `loaded`.
    static reports::ReportDocument document(const DayBookReportLoaded& loaded);

private:
    QCoro::Task<void> load(bool showLoading);

    std::shared_ptr<DayBookReportRepository> m_repository;
    QDateTime m_selectedDate;
    QString m_searchQuery;
    reports::LoadSequence m_sequence;
};
