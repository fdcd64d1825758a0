#pragma once

#include "db/database_engine.h"
#include "models/document_kind.h"
#include "models/stored_codes.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class AppDatabase;

// The reads of the Tally export: the tax classes, and the sale or purchase documents and the paid
// expenses of a company a page at a time. A walk runs the undated rows first by id, then the dated
// ones by date and id. Database errors reach the caller.
namespace tally_export_reads {

using RowFn = std::function<void(const db::RowView&)>;

// Every live tax rate's type, by id.
QHash<QString, TaxRateType> taxRateTypes(AppDatabase& database);
// Each live tax group's id and the JSON text of its rates.
void eachTaxGroup(AppDatabase& database, const std::function<void(const QString& id, const QString& rates)>& onGroup);

// The pages of one side's documents. A head row holds, by column: 0 id, 1 order_no, 2 order_date,
// 3 reference_no, 4 description, 5 total_amount_with_tax, 6 total_amount, 7 total_tax, 8 what was
// paid with the bill less its own bounced cheques, 9 the party's id (null without a live one),
// 10 its name, 11 its business name, 12 the number's prefix, then from kFirstSum the kept line and
// charge sums (document_line_sums::columnNames()). A line row: 0 document id, 1 whether its item
// is found, 2 item name, 3 HSN code, 4 quantity, 5 the unit's short name when the unit is one of
// the item's, 6 price per unit, 7 discount %, 8 tax %, 9 taxable amount, 10 tax, 11 total,
// 12 tax group id. A charge row: 0 document id, 1 name, 2 amount. A payment row: 0 document id,
// 1 transaction date. Child rows come grouped by document, each document's in saved order;
// `ids` is a JSON array of the page's document ids.
class DocumentPages {
public:
    static constexpr int kFirstSum = 13;

    DocumentPages(AppDatabase& database, DocumentSide side);

    void undatedHeads(const QString& companyId, DocumentType type, const QString& afterId, qint64 limit, const RowFn& onRow);
    void datedHeads(const QString& companyId, DocumentType type, qint64 fromDate, const QString& afterId, qint64 limit,
                    const RowFn& onRow);
    void lines(const QString& ids, const RowFn& onRow);
    void charges(const QString& ids, const RowFn& onRow);
    void payments(const QString& ids, const RowFn& onRow);

private:
    AppDatabase& m_db;
    QString m_undated, m_dated, m_lines, m_charges, m_payments;
};

// The pages of a company's paid expenses: id, expense_no, expense_date, title, total_amount and
// category_name.
std::vector<db::ResultRow> undatedPaidExpenses(AppDatabase& database, const QString& companyId, const QString& afterId, qint64 limit);
std::vector<db::ResultRow> datedPaidExpenses(AppDatabase& database, const QString& companyId, qint64 fromDate, const QString& afterId,
                                             qint64 limit);

} // namespace tally_export_reads
