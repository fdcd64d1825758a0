#pragma once

// The GST sums' own tables and figure columns: one list for the code that keeps the sums and the
// code that reads them.

#include "db/derived_store.h"
#include "db/document_line_sums.h"
#include "db/gst_report_sums.h"

#include <QString>
#include <QStringList>

#include <array>
#include <iterator>

namespace gst_report_sums::tables {

// The figure columns, in the order of Figures' members.
inline const char* const kFigures[] = {"documents", "value_p", "lines",       "unreadable",   "taxable_p",   "igst_p",
                                       "cgst_p",    "sgst_p",  "cess_p",      "other_tax_p",  "other_cgst_p", "other_sgst_p"};
inline constexpr int kFigureCount = int(std::size(kFigures));

// The figures in the order of kFigures.
inline std::array<qint64*, kFigureCount> figuresOf(Figures& f)
{
    return {&f.documents, &f.valueP, &f.lines,  &f.unreadableLines, &f.taxableP,   &f.igstP,
            &f.cgstP,     &f.sgstP,  &f.cessP, &f.otherTaxP,       &f.otherCgstP, &f.otherSgstP};
}

inline qint64* figureAt(Figures& f, int i)
{
    return figuresOf(f)[std::size_t(i)];
}

inline QString figureList(const QString& prefix = QString(), const QString& wrap = QStringLiteral("%1"))
{
    QStringList out;
    for (const char* c : kFigures)
        out << wrap.arg(prefix + QLatin1String(c));
    return out.join(QStringLiteral(", "));
}

// The bill reports' figures each counted document keeps beside its GST rows: its stored total and
// a copy of its line sums (document_line_sums' columns, under the same names), so that a document
// changed or gone takes away from the month sums exactly what it added.
inline QStringList billFigures()
{
    return QStringList{QStringLiteral("total_amount")} + document_line_sums::columnNames();
}

inline QString billColumns(const QString& prefix = QString(), const QString& wrap = QStringLiteral("%1"))
{
    QStringList out;
    for (const QString& c : billFigures())
        out << wrap.arg(prefix + c);
    return out.join(QStringLiteral(", "));
}

inline const QString kDocuments = QStringLiteral("gst_sum_documents");
inline const QString kRates = QStringLiteral("gst_sum_document_rates");
inline const QString kMonths = QStringLiteral("gst_sum_months");
inline const QString kBillMonths = QStringLiteral("gst_sum_bill_months");
inline const QString kMeta = QStringLiteral("gst_sum_meta");
inline const QString kByDate = QStringLiteral("gst_sum_documents_by_date");
inline const QString kByKey = QStringLiteral("gst_sum_documents_by_key");

// The sums' place among the derived tables of a file (their sources, tables, layout and version).
const derived_store::Store& store();

} // namespace gst_report_sums::tables
