#pragma once

#include "db/app_database.h"
#include "models/report_models/gst_rate_report.h"

#include <memory>

// The GST rate-wise report of one company and a period (both ends included, compared with the
// stored order dates as given): one row per GST rate over the live lines and additional charges of
// the company's live sale bills and purchase bills of the period. Each row has its taxable amount
// once and its tax in IGST, CGST, SGST and cess, summed from each line's stored split (a split
// that cannot be read, and a charge, take the receiver's or supplier's billing state to choose
// IGST or CGST + SGST: tax_split_sql). An untaxed charge counts at rate 0. Read from the GST sums
// (gst_report_sums): per party and rate for the whole months, the documents' rows for the
// part-months at the ends and for the bills' numbers.
class GstRateReportRepository {
public:
    explicit GstRateReportRepository(std::shared_ptr<AppDatabase> database);

    // Database errors pass; the state holder checks the period and the company first.
    GstRateReport fetchGstRateReport(const QString& companyId, const QDateTime& from, const QDateTime& to);

private:
    std::shared_ptr<AppDatabase> m_db;
};
