#pragma once

#include "models/report_models/report_type.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <any>

#include <optional>
#include <utility>
#include <vector>

// A loaded report as the file writers (PDF, XLSX, CSV) and the device driver take it: what the
// screen shows, already computed; writers only lay it out.
namespace reports {

enum class ColumnKind {
    text,     // QString
    amount,   // double rupees, 2 decimals, Indian grouping
    quantity, // double, up to 3 decimals
    number,   // integer counts
    percent,  // double percent
    date,     // QDateTime or QDate
};

struct ReportColumn {
    QString title;
    ColumnKind kind = ColumnKind::text;
};

// One table of a report: GSTR-1 has several (B2B, B2C, returns, ...), most reports one.
struct ReportTable {
    QString caption; // empty for a report's only table
    std::vector<ReportColumn> columns;
    std::vector<std::vector<QVariant>> rows; // each as long as `columns`
    // The totals row under the table, as long as `columns` (null cells stay empty); empty: none.
    std::vector<QVariant> totals;
};

struct ReportDocument {
    ReportType type = ReportType::salesReport;
    QString title;  // "Item Wise Sales Report"
    QString stem;   // file-name stem, "sale_report_"
    bool landscape = false;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    // Lines under the title: the party, the party type, the day, the terminal, ...
    QStringList subtitleLines;
    std::vector<ReportTable> tables;
    // Figures shown under the tables ("Total Money In" -> 1234.5), in order.
    std::vector<std::pair<QString, QVariant>> summary;
    // The rows as the report query gave them (a std::vector of the report's row type), for the
    // writers that lay a report out from its own fields; empty when the holder passes none.
    std::any source;
};

} // namespace reports
