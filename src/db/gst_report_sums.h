#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "db/document_line_sums.h"

class AppDatabase;

// The GST reports' sums: per company, side (sales or purchases), document kind (bill or return),
// month, party and GST rate, the sums of the documents' live lines and additional charges, so that
// a year's GST figures are a few hundred rows instead of every line of the year.
//
// Four tables. `gst_sum_documents`: each counted document (live, a bill or a return, dated) with
// its company, kind, date, month, party, number and value, the bill reports' figures (its stored
// total and a copy of its document_line_sums row) and the rows GSTR-1 shows of it. `gst_sum_document_rates`: per document
// and rate, what its lines and charges add (one more row per document, of rate key kDocumentRow,
// carries the document itself: one document and its value). `gst_sum_months`: the same added up
// per company, side, kind, month, party and rate. `gst_sum_bill_months`: the bill reports'
// figures and the GSTR-1 rows added up per company, side, kind, month and party.
//
// Taxes are kept as the reports show them before the supply is known: the stored parts of the
// lines whose split can be read, and apart from them the tax of the lines whose split cannot be
// read and of the taxed charges, both as IGST (the whole) and as CGST and SGST halves: a report
// takes one or the other by the party's billing state against the company's (tax_split_sql), so
// a moved address or company needs nothing made again. Amounts are whole paise.
//
// Written at the end of each write that changed a document, its lines or its charges (heard by the
// database's row hook, not by triggers, whoever writes: the document logic, the sync pull): the
// document's rows go and are made again from its stored lines and charges, in the same
// transaction just before it commits. Made again from the documents
// when the file lacks them or was made by other statements. Local only: never synced.
namespace gst_report_sums {

enum class Side { sale = 1, purchase = 2 };

// The rate key of the document's own row.
inline constexpr qint64 kDocumentRow = -(qint64(1) << 40);
// A GST rate (percent) as a key: thousandths of a percent.
qint64 rateKey(double rate);

QStringList tableNames();
QStringList indexNames();

// Creates and fills the sums when any part is missing or of another layout, and from then on keeps
// them at every write; cheap when all is there.
void ensure(AppDatabase& database);
// Fills the sums again from the documents.
void rebuild(AppDatabase& database);
// Forgets every sum (the file's documents were all removed).
void clear(AppDatabase& database);
// Makes the sums of these documents again now, from their stored rows.
void refresh(AppDatabase& database, Side side, const std::vector<QString>& documentIds);

// What documents, lines and charges add up to (whole paise).
struct Figures {
    qint64 documents = 0;
    qint64 valueP = 0; // the documents' totals with tax
    qint64 lines = 0;
    qint64 unreadableLines = 0;
    qint64 taxableP = 0; // lines and charges
    qint64 igstP = 0;    // stored parts of the readable lines
    qint64 cgstP = 0;
    qint64 sgstP = 0;
    qint64 cessP = 0;
    qint64 otherTaxP = 0;  // unreadable lines and taxed charges: their whole tax (IGST between states)
    qint64 otherCgstP = 0; // the CGST halves of the same, one by one
    qint64 otherSgstP = 0; // the SGST halves
    void add(const Figures& o);
};

// One group of sums: a party and a rate key (kDocumentRow for the documents themselves).
struct Group {
    QString partyId; // empty when the document names none
    qint64 rateKey = 0;
    Figures figures;
};

// The sums of the company's counted documents of `side` and `kind` dated within [first, last]
// (whole seconds, both included, as stored), optionally of one party, per party and rate key:
// whole months from the month sums, the part-months at the ends from the documents' rows.
std::vector<Group> read(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last,
                        const std::optional<QString>& partyId = std::nullopt);

// The tax parts a group shows for a supply between states (`interState`) or within one.
struct Tax {
    qint64 igstP = 0;
    qint64 cgstP = 0;
    qint64 sgstP = 0;
    qint64 cessP = 0;
};
Tax taxOf(const Figures& f, bool interState);

// Whether each party (by id) is supplied from another state than the company's `companyState`:
// its first live billing address naming a state names another one. Parties with no row are not.
std::vector<bool> interStates(AppDatabase& database, const std::vector<QString>& partyIds, const QString& companyState);

// A document as the sums list it, in date order. Its number is handed over as the stored bytes,
// valid only during the call (a year's rows make no text each unless asked).
struct DocumentRow {
    qint64 documentKey = 0; // the document's storage order
    std::string_view prefix;  // the number's prefix, UTF-8 (empty when blank)
    std::string_view orderNo; // the number after it, UTF-8
    qint64 rateKey = 0;
    qint64 unreadableLines = 0;
    // Whether the document shows a number at all.
    bool hasNumber() const { return !prefix.empty() || !orderNo.empty(); }
    // Prefix (when not blank) and number, as shown.
    QString number() const;
};
// The company's counted documents of `side` and `kind` within [first, last] (optionally of one
// party), oldest first (then in storage order), one row per rate they carry (a document's rows
// together, in no set order among themselves), each handed to `onRow` as it is read; `unreadableOnly`:
// only rates with unreadable lines.
void documentRates(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last, bool unreadableOnly,
                   const std::function<void(const DocumentRow&)>& onRow, const std::optional<QString>& partyId = std::nullopt);

// The rows GSTR-1 shows of documents (each live line, one row for a document without any, then
// each live charge), counted when the documents are written.
//
// A stretch of a period in document order: a whole month (from the month sums) or a part-month at
// an end (from the documents' rows), with its documents and their rows; stretches without
// documents are left out.
struct RowStretch {
    qint64 first = 0; // whole seconds, both included
    qint64 last = 0;
    qint64 documents = 0;
    qint64 rows = 0;
};
// The stretches of the company's counted documents of `side` and `kind` within [first, last]
// (optionally of one party), oldest first.
std::vector<RowStretch> rowStretches(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last,
                                     const std::optional<QString>& partyId = std::nullopt);
// The same documents' keys (storage order) and rows, in document order (date, then key).
struct DocumentRows {
    qint64 documentKey = 0;
    qint64 rows = 0;
};
std::vector<DocumentRows> documentRows(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last,
                                       const std::optional<QString>& partyId = std::nullopt);

// The bill reports' sums of the company's counted documents of `side` and `kind` dated within
// [first, last] (whole seconds, both included), per party (empty when the documents name none):
// how many, their stored totals added and their line sums added. Whole months come from the month
// sums, the part-months at the ends from the documents' rows. None when the file has no sums (no
// documents' tables): the caller reads the documents instead.
struct PartyBills {
    QString partyId;
    qint64 documents = 0;
    double totalAmount = 0.0;
    document_line_sums::Sums sums;
};
std::optional<std::vector<PartyBills>> billSums(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first,
                                                qint64 last);

// A moment as the sums compare it with stored dates (whole seconds, as bound values are).
qint64 storedSeconds(const QDateTime& moment);

} // namespace gst_report_sums
