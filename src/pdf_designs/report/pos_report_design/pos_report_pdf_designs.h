#pragma once

#include "pdf_designs/report/report_page_blocks.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>

#include <vector>

// The four point-of-sale reports of one day: counter-wise sales, the daily sales summary, the
// tax summary and the payment modes. Each page has the header with the date line, a box of
// figures and the table of the day (or one grey line when the day has no rows). Rows are the
// maps the point-of-sale queries give, in their order.
namespace report_pdf {

// What the holders of the counter-wise, tax summary and payment mode reports hand the writer.
struct PosDayRows {
    std::vector<QVariantMap> rows;
    QDate date;
};

// What the daily sales holder hands the writer: the day's summary of eleven keys.
struct PosDaySummary {
    QVariantMap summary;
    QDate date;
};

std::vector<pdfkit::BlockPtr> counterWiseSalesReportPage(const PageHeading& heading, const PosDayRows& day);
// Throws std::runtime_error when a key of the summary is missing or not a number.
std::vector<pdfkit::BlockPtr> dailySalesReportPage(const PageHeading& heading, const PosDaySummary& day);
std::vector<pdfkit::BlockPtr> taxSummaryReportPage(const PageHeading& heading, const PosDayRows& day);
std::vector<pdfkit::BlockPtr> paymentModeReportPage(const PageHeading& heading, const PosDayRows& day);

// Whether a row map holds a value under `key` (present, valid and not null).
bool posRowHas(const QVariantMap& row, const char* key);
// The row's text under `key`; an absent one is `absent` ("-" unless told).
QString posRowText(const QVariantMap& row, const char* key, const QString& absent = QStringLiteral("-"));
// The row's number under `key`; an absent one counts as 0.
double posRowNumber(const QVariantMap& row, const char* key);

// The daily summary's date and its ten figures.
struct PosDailyFigures {
    QDateTime date;
    double bills, items, gross, discounts, net, tax, returns, finalTotal, opening, closing;
};
// Throws std::runtime_error when the summary has no valid date, or a figure is missing or not a
// number (the first such figure in the order of the fields is the one told).
PosDailyFigures posDailyFigures(const PosDaySummary& day);

// A tax rate as its shortest decimal text with at least one decimal, then "%": 18.0%, 12.5%.
QString posTaxRateText(double rate);

} // namespace report_pdf
