#pragma once

#include "db/app_database.h"
#include "models/stored_codes.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// What the two GST report repositories share: the documents they read, one billing address per
// party, the number rule, and the reading of lines and charges with their tax parts.
namespace gst_report_sql {

// The tables of one side of the books.
struct Side {
    const char* documents; // "sales"
    const char* lines;     // "sale_items"
    const char* link;      // the column of lines and charges naming the document: "sale_id"
    const char* party;     // the document's party column: "customer_id"
};
extern const Side kSales;
extern const Side kPurchases;

// The company's live documents of one type, optionally of one party, dated within a period
// (both ends included, whole seconds as stored).
struct DocumentFilter {
    Side side = kSales;
    QString companyId;
    qint64 type = code(DocumentType::bill);
    std::optional<QString> partyId;

    // The condition over the documents' alias `s`, and its values.
    QString sql() const;
    std::vector<db::SqlValue> args(const QDateTime& from, const QDateTime& to) const;
    // The same over the documents after one of them in document order (date, then rowid): dated
    // from its date (`afterDate`, as stored) to `to`, and at that date stored after it (`afterKey`).
    QString sqlAfter() const;
    std::vector<db::SqlValue> argsAfter(const db::SqlValue& afterDate, qint64 afterKey, const QDateTime& to) const;
};

// A derived table (party_id, state_id): one live billing address per party, the first one
// (in storage order) that names a state, else the first one. Joining it never doubles a row.
QString billingStates();

// The billing state of the party `partySql` names: the state of its first live billing address
// (in storage order) that names one; NULL when none does. One value per party: joining by it
// never doubles a row.
QString billingStateOf(const QString& partySql);

// A party as the GST reports show it, with its billing state.
struct Party {
    QString name;
    std::optional<QString> businessName;
    QString gstin;
    QString stateId;   // of its billing address; empty when none names a state
    QString stateName; // that state's name
};
// The parties with these rowids, by rowid (one statement).
std::unordered_map<qint64, Party> readParties(AppDatabase& db, const std::vector<qint64>& keys);

// The document number as the reports show it: the prefix in front of the number when the prefix
// is not blank (kept as stored), else the number alone.
QString documentNumber(const QString& prefix, const QString& orderNo);

// A JSON array text of integers, for `IN (SELECT value FROM json_each(?))`.
QString keyList(const std::vector<qint64>& keys);

// One live line of a document, its tax resolved (tax_split_sql): amounts in paise.
struct Line {
    qint64 documentKey = 0; // the document's rowid
    std::optional<qint64> itemKey;
    double quantity = 0.0;
    qint64 taxableP = 0;
    double rate = 0.0;
    qint64 igstP = 0;
    qint64 cgstP = 0;
    qint64 sgstP = 0;
    qint64 cessP = 0;
    bool readable = true;
};

// A taxable amount and its GST parts summed in paise.
struct TaxSum {
    qint64 taxableP = 0;
    qint64 igstP = 0;
    qint64 cgstP = 0;
    qint64 sgstP = 0;
    qint64 cessP = 0;
    void add(qint64 taxable, qint64 igst, qint64 cgst, qint64 sgst, qint64 cess)
    {
        taxableP += taxable;
        igstP += igst;
        cgstP += cgst;
        sgstP += sgst;
        cessP += cess;
    }
    void add(const TaxSum& other) { add(other.taxableP, other.igstP, other.cgstP, other.sgstP, other.cessP); }
    bool empty() const { return !taxableP && !igstP && !cgstP && !sgstP && !cessP; }
};

// Whether each document (by rowid) is a supply to another state.
using InterStates = std::unordered_map<qint64, bool>;

// Hands over the live lines of the filter's documents dated within [from, to], in document order
// (date, then rowid, then the lines' order), streamed a month at a time; each distinct stored
// split is parsed once. `withItems`: each line also names its item's rowid.
void forEachLine(AppDatabase& db, const DocumentFilter& filter, const QDateTime& from, const QDateTime& to, bool withItems,
                 const InterStates& interStates, const std::function<void(const Line&)>& onLine);
// The same for the documents of these rowids (one statement), in document order.
void forEachLineOf(AppDatabase& db, const Side& side, const std::vector<qint64>& documentKeys, bool withItems,
                   const InterStates& interStates, const std::function<void(const Line&)>& onLine);

// One live additional charge of a document: the tax of a taxed charge to IGST or halved by the
// document's supply, in paise; an untaxed charge at rate 0.
struct Charge {
    qint64 documentKey = 0;
    QString name;
    qint64 taxableP = 0;
    double rate = 0.0;
    qint64 igstP = 0;
    qint64 cgstP = 0;
    qint64 sgstP = 0;
};
// The charges of the filter's documents dated within [from, to], in document and storage order.
std::vector<Charge> readCharges(AppDatabase& db, const DocumentFilter& filter, const QDateTime& from, const QDateTime& to,
                                const InterStates& interStates);
// The charges of the documents of these rowids, in document and storage order.
std::vector<Charge> readChargesOf(AppDatabase& db, const Side& side, const std::vector<qint64>& documentKeys, const InterStates& interStates);

} // namespace gst_report_sql
