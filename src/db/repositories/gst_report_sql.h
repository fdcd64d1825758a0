#pragma once

#include <QString>

#include <vector>

// Statement pieces and number rules the two GST report repositories share.
namespace gst_report_sql {

// A derived table (party_id, state_id): one live billing address per party, the first one
// (in storage order) that names a state, else the first one. Joining it never doubles a row.
QString billingStates();

// The document number as the reports show it: the prefix in front of the number when the prefix
// is not blank (kept as stored), else the number alone.
QString documentNumber(const QString& prefix, const QString& orderNo);

// A JSON array text of integers, for `IN (SELECT value FROM json_each(?))`.
QString keyList(const std::vector<qint64>& keys);

} // namespace gst_report_sql
