#pragma once

// The GSTR-1 report's sections read a page at a time: the documents of a section (bills or
// returns), their items, and the rows of a range of documents. Only the GSTR-1 repository uses it.

#include "db/app_database.h"
#include "db/gst_report_sums.h"
#include "repositories/gst_report_sql.h"
#include "db/tax_split_sql.h"
#include "models/report_models/gstr1_report.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"

#include <QDate>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace gstr1_section_pages {

using db::SqlValue;
using db::toSql;
using gst_report_sql::Charge;
using gst_report_sql::Line;
using gst_report_sql::Party;
using gst_report_sums::storedSeconds;

constexpr qint64 kSaleBill = code(DocumentType::bill);
constexpr qint64 kSaleReturn = code(DocumentType::returnNote);

// One document of a section (a bill or a return), before its rows are made.
struct Document {
    qint64 key = 0;
    SqlValue orderDate; // as stored: where the documents after it start
    std::optional<qint64> partyKey;
    qint64 valueP = 0;
    std::shared_ptr<Gstr1Document> part; // what its rows share
};

inline double rupees(qint64 paise)
{
    return double(paise) / 100.0;
}

// The documents `condition` (over the documents' alias `s`) selects, in document order (date,
// then storage order), the first `limit` of them when given: numbers, dates, values and the key of
// each one's party.
inline std::vector<Document> readDocuments(AppDatabase& db, bool returns, const QString& condition, const std::vector<SqlValue>& args,
                                           std::optional<qint64> limit = std::nullopt)
{
    const QString sql =
        QStringLiteral("SELECT s.rowid AS doc_key, s.order_no, s.order_date, %1 AS value_p, pf.prefix AS prefix, pa.rowid AS party_key%2 "
                       "FROM sales s LEFT JOIN prefix_settings pf ON pf.id = s.prefix_id LEFT JOIN parties pa ON pa.id = s.customer_id%3 "
                       "WHERE %4 ORDER BY s.order_date, s.rowid%5")
            .arg(tax_split_sql::paise(QStringLiteral("s.total_amount_with_tax")),
                 returns ? QStringLiteral(", o.rowid AS original_key, o.order_no AS original_no, o.order_date AS original_date, "
                                          "opf.prefix AS original_prefix")
                         : QString(),
                 returns ? QStringLiteral(" LEFT JOIN sales o ON o.id = s.sale_bill_id LEFT JOIN prefix_settings opf ON opf.id = o.prefix_id")
                         : QString(),
                 condition, limit ? QStringLiteral(" LIMIT ?") : QString());
    std::vector<Document> out;
    std::vector<SqlValue> values = args;
    if (limit)
        values.push_back(*limit);
    const auto rows = db.customSelect(sql, values);
    out.reserve(rows.size());
    for (const db::ResultRow& r : rows) {
        Document d;
        d.key = r.readInt(QStringLiteral("doc_key"));
        d.orderDate = r.value(QStringLiteral("order_date"));
        d.valueP = r.readInt(QStringLiteral("value_p"));
        if (!r.isNull(QStringLiteral("party_key")))
            d.partyKey = r.readInt(QStringLiteral("party_key"));
        d.part = std::make_shared<Gstr1Document>();
        Gstr1Document& p = *d.part;
        p.date = r.readDateTime(QStringLiteral("order_date"));
        p.value = rupees(d.valueP);
        const QString own = gst_report_sql::documentNumber(r.readText(QStringLiteral("prefix")), r.readText(QStringLiteral("order_no")));
        if (!returns) {
            p.number = own;
        } else {
            const bool hasBill = !r.isNull(QStringLiteral("original_key"));
            p.invoiceNo = hasBill ? gst_report_sql::documentNumber(r.readText(QStringLiteral("original_prefix")),
                                                                   r.readText(QStringLiteral("original_no")))
                                  : QString();
            p.invoiceDate = hasBill ? r.readDateTime(QStringLiteral("original_date")) : p.date;
            p.number = r.readText(QStringLiteral("order_no")).trimmed().isEmpty() ? p.invoiceNo : own;
        }
        out.push_back(std::move(d));
    }
    return out;
}

inline std::unordered_map<qint64, std::shared_ptr<const Gstr1ItemInfo>> readItems(AppDatabase& db, const std::vector<qint64>& keys)
{
    std::unordered_map<qint64, std::shared_ptr<const Gstr1ItemInfo>> out;
    if (keys.empty())
        return out;
    const QString sql = QStringLiteral("SELECT i.rowid AS item_key, i.name, i.hsn_code, i.description, u.name AS unit_name FROM items i "
                                       "LEFT JOIN units u ON u.id = i.unit_id WHERE i.rowid IN (SELECT value FROM json_each(?))");
    for (const db::ResultRow& r : db.customSelect(sql, {toSql(gst_report_sql::keyList(keys))})) {
        auto i = std::make_shared<Gstr1ItemInfo>();
        i->itemName = r.readText(QStringLiteral("name"));
        i->hsnCode = r.readText(QStringLiteral("hsn_code"));
        if (!r.isNull(QStringLiteral("description")))
            i->description = r.readText(QStringLiteral("description"));
        i->unitName = r.readText(QStringLiteral("unit_name"));
        out.emplace(r.readInt(QStringLiteral("item_key")), std::move(i));
    }
    return out;
}

// The rowid condition of the documents of a list of keys.
inline const QString kDocumentKeys = QStringLiteral("s.rowid IN (SELECT value FROM json_each(?))");

// One section (bills or returns): read a number of documents at a time, each page from where the
// last one ended (in document order, by the last document's date and key), or a range of its rows
// from only the documents holding them, found by the rows the GST sums count of each document. A
// document's rows: its lines in document order (one empty row without any), then its charges.
template <typename Row>
class Gstr1SectionPages {
public:
    // `unreadableLines`: how many of the section's lines the GST sums count as unreadable, when
    // known (then the documents are looked through for them only when there are any).
    Gstr1SectionPages(AppDatabase& db, const gst_report_sql::DocumentFilter& filter, const QString& companyState, const QDateTime& from,
                      const QDateTime& to, std::optional<qint64> unreadableLines = std::nullopt)
        : m_db(db)
        , m_side(filter.side)
        , m_filter(filter)
        , m_companyState(companyState)
        , m_from(storedSeconds(from))
        , m_to(storedSeconds(to))
        , m_fromMoment(from)
        , m_toMoment(to)
        , m_unreadableLines(unreadableLines)
    {
    }

    // The section's documents, from the GST sums.
    qint64 documents() const
    {
        qint64 total = 0;
        for (const gst_report_sums::RowStretch& s : stretches())
            total += s.documents;
        return total;
    }

    // The rows the section shows, from the GST sums.
    qint64 rows()
    {
        qint64 total = 0;
        for (const gst_report_sums::RowStretch& s : stretches())
            total += s.rows;
        return total;
    }

    // The `count` rows from row `first` (from 0), fewer at the end: the documents holding them
    // found by the rows the sums count of each, and only those documents read.
    std::vector<Row> rowsAt(qint64 first, qint64 count)
    {
        std::vector<Row> out;
        if (count <= 0 || first < 0)
            return out;
        const qint64 end = first + count;
        qint64 at = 0;             // the first row of the document looked at
        std::size_t passed = 0;    // the documents before those holding the rows
        qint64 firstHeld = 0;      // the first row of the first document holding them
        std::vector<qint64> keys;  // the documents holding them
        for (const gst_report_sums::RowStretch& s : stretches()) {
            if (at >= end)
                break;
            if (at + s.rows <= first) {
                at += s.rows;
                passed += std::size_t(s.documents);
                continue;
            }
            for (const gst_report_sums::DocumentRows& d : gst_report_sums::documentRows(m_db, gst_report_sums::Side::sale, m_filter.companyId,
                                                                                        m_filter.type, s.first, s.last, m_filter.partyId)) {
                if (at >= end)
                    break;
                if (at + d.rows <= first) {
                    at += d.rows;
                    ++passed;
                    continue;
                }
                if (keys.empty())
                    firstHeld = at;
                keys.push_back(d.documentKey);
                at += d.rows;
            }
        }
        if (keys.empty())
            return out;
        std::vector<Document> held = readDocuments(m_db, m_filter.type == kSaleReturn, kDocumentKeys, {toSql(gst_report_sql::keyList(keys))});
        // The pages read with next() go on after these documents.
        m_next = passed + keys.size();
        m_after.reset();
        if (!held.empty())
            m_after = After{held.back().orderDate, held.back().key};
        m_exhausted = false;
        describe(held);
        std::vector<Row> read;
        appendRows(held, 0, held.size(), read, nullptr);
        const std::size_t skip = std::size_t(first - firstHeld);
        if (skip >= read.size())
            return out;
        const std::size_t last = std::min(read.size(), skip + std::size_t(count));
        out.assign(std::make_move_iterator(read.begin() + std::ptrdiff_t(skip)), std::make_move_iterator(read.begin() + std::ptrdiff_t(last)));
        return out;
    }

    // The numbers of the section's documents with a line whose tax split cannot be read, in
    // document order, from the GST sums.
    QStringList unreadableFromSums()
    {
        if (m_unreadableLines == qint64(0))
            return {};
        std::vector<qint64> keys;
        QSet<qint64> seen;
        gst_report_sums::documentRates(
            m_db, gst_report_sums::Side::sale, m_filter.companyId, m_filter.type, m_from, m_to, true,
            [&](const gst_report_sums::DocumentRow& d) {
                if (!seen.contains(d.documentKey)) {
                    seen.insert(d.documentKey);
                    keys.push_back(d.documentKey);
                }
            },
            m_filter.partyId);
        QStringList out;
        if (keys.empty())
            return out;
        for (const Document& d : readDocuments(m_db, m_filter.type == kSaleReturn, kDocumentKeys, {toSql(gst_report_sql::keyList(keys))}))
            out << d.part->number;
        return out;
    }
    qint64 documentsRead() const { return qint64(m_next); }
    const QStringList& unreadable() const { return m_unreadable; }

    // The rows of the next `count` documents appended to `rows`; false when none are left. Only
    // those documents are read, from after the last one read.
    bool next(std::size_t count, std::vector<Row>& rows)
    {
        if (m_exhausted)
            return false;
        const std::size_t want = std::max<std::size_t>(1, count);
        const bool returns = m_filter.type == kSaleReturn;
        std::vector<Document> page =
            m_after ? readDocuments(m_db, returns, m_filter.sqlAfter(), m_filter.argsAfter(m_after->orderDate, m_after->key, m_toMoment), qint64(want))
                    : readDocuments(m_db, returns, m_filter.sql(), m_filter.args(m_fromMoment, m_toMoment), qint64(want));
        m_exhausted = page.size() < want;
        if (page.empty())
            return false;
        m_next += page.size();
        m_after = After{page.back().orderDate, page.back().key};
        describe(page);
        appendRows(page, 0, page.size(), rows, &m_unreadable);
        return true;
    }

private:
    // The section's stretches of documents with their rows, from the GST sums, read when first asked.
    const std::vector<gst_report_sums::RowStretch>& stretches() const
    {
        if (!m_stretches)
            m_stretches = gst_report_sums::rowStretches(m_db, gst_report_sums::Side::sale, m_filter.companyId, m_filter.type, m_from, m_to,
                                                        m_filter.partyId);
        return *m_stretches;
    }

    // Receivers: names, numbers and billing states (each party read once for the section), and
    // from those the kind of each supply.
    void describe(std::vector<Document>& documents)
    {
        std::vector<qint64> partyKeys;
        QSet<qint64> seenParties;
        for (const Document& d : documents)
            if (d.partyKey && !m_parties.contains(*d.partyKey) && !seenParties.contains(*d.partyKey)) {
                seenParties.insert(*d.partyKey);
                partyKeys.push_back(*d.partyKey);
            }
        for (auto& [key, party] : gst_report_sql::readParties(m_db, partyKeys))
            m_parties.emplace(key, std::move(party));
        m_inter.reserve(m_inter.size() + documents.size());
        for (Document& d : documents) {
            const Party* party = nullptr;
            if (d.partyKey)
                if (const auto it = m_parties.find(*d.partyKey); it != m_parties.end())
                    party = &it->second;
            if (party) {
                d.part->customerName = party->name;
                d.part->customerBusinessName = party->businessName;
                d.part->gstin = party->gstin;
                d.part->placeOfSupply = party->stateName;
            }
            m_inter[d.key] = tax_split_sql::isInterState(party ? std::optional<QString>(party->stateId) : std::nullopt, m_companyState);
        }
    }

    // The rows of documents[first, end) appended to `rows`; the numbers of those with an unreadable
    // line to `unreadable`, when given.
    void appendRows(const std::vector<Document>& documents, std::size_t first, std::size_t end, std::vector<Row>& rows, QStringList* unreadable)
    {
        std::vector<qint64> keys;
        keys.reserve(end - first);
        for (std::size_t i = first; i < end; ++i)
            keys.push_back(documents[i].key);

        std::unordered_map<qint64, std::vector<Charge>> charges;
        for (Charge& c : gst_report_sql::readChargesOf(m_db, m_side, keys, m_inter))
            charges[c.documentKey].push_back(std::move(c));

        std::vector<std::pair<std::size_t, qint64>> itemRows; // rows whose item is filled in afterwards
        std::size_t next = first; // the next document to open
        bool open = false;        // whether documents[next - 1] is open
        bool anyLine = false;
        bool warned = false;
        const auto closeDocument = [&] {
            if (!open)
                return;
            const Document& d = documents[next - 1];
            Row base;
            base.document = d.part;
            base.item = m_noItem;
            if (!anyLine)
                rows.push_back(base);
            if (const auto it = charges.find(d.key); it != charges.end())
                for (const Charge& c : it->second) {
                    Row& row = rows.emplace_back(base);
                    auto name = std::make_shared<Gstr1ItemInfo>();
                    name->itemName = c.name;
                    row.item = std::move(name);
                    row.taxableValue = rupees(c.taxableP);
                    row.rate = c.rate;
                    row.igst = rupees(c.igstP);
                    row.cgst = rupees(c.cgstP);
                    row.sgst = rupees(c.sgstP);
                    row.isAdditionalCharge = true;
                }
            open = false;
        };
        // Opens the document of `key`, closing those before it (lines come in document order).
        const auto openDocument = [&](qint64 key) {
            if (open && documents[next - 1].key == key)
                return true;
            while (next < end) {
                closeDocument();
                open = true;
                anyLine = false;
                warned = false;
                if (documents[next++].key == key)
                    return true;
            }
            closeDocument();
            return false;
        };
        gst_report_sql::forEachLineOf(m_db, m_side, keys, true, m_inter, [&](const Line& l) {
            if (!openDocument(l.documentKey))
                return;
            Row& row = rows.emplace_back();
            row.document = documents[next - 1].part;
            if (l.itemKey)
                itemRows.emplace_back(rows.size() - 1, *l.itemKey); // its item is filled in below
            else
                row.item = m_noItem;
            row.quantity = l.quantity;
            row.taxableValue = rupees(l.taxableP);
            row.rate = l.rate;
            row.igst = rupees(l.igstP);
            row.cgst = rupees(l.cgstP);
            row.sgst = rupees(l.sgstP);
            row.cess = rupees(l.cessP);
            anyLine = true;
            if (!l.readable && !warned) {
                if (unreadable)
                    *unreadable << documents[next - 1].part->number;
                warned = true;
            }
        });
        while (next < end) {
            closeDocument();
            open = true;
            anyLine = false;
            ++next;
        }
        closeDocument();

        // The items, each read once for the whole section.
        std::vector<qint64> missing;
        QSet<qint64> asked;
        for (const auto& [row, key] : itemRows)
            if (!m_items.contains(key) && !asked.contains(key)) {
                asked.insert(key);
                missing.push_back(key);
            }
        for (auto& [key, info] : readItems(m_db, missing))
            m_items.emplace(key, std::move(info));
        for (const auto& [row, key] : itemRows) {
            const auto it = m_items.find(key);
            rows[row].item = it != m_items.end() ? it->second : m_noItem;
        }
    }

    AppDatabase& m_db;
    gst_report_sql::Side m_side;
    gst_report_sql::DocumentFilter m_filter;
    QString m_companyState;
    qint64 m_from; // the period in whole seconds, as the sums compare dates
    qint64 m_to;
    QDateTime m_fromMoment;
    QDateTime m_toMoment;
    std::optional<qint64> m_unreadableLines;
    // The last document read by the pages: the next page starts after it.
    struct After {
        SqlValue orderDate;
        qint64 key = 0;
    };
    mutable std::optional<std::vector<gst_report_sums::RowStretch>> m_stretches;
    gst_report_sql::InterStates m_inter;
    std::unordered_map<qint64, Party> m_parties;
    std::optional<After> m_after;
    bool m_exhausted = false;
    std::size_t m_next = 0;
    QStringList m_unreadable;
    std::unordered_map<qint64, std::shared_ptr<const Gstr1ItemInfo>> m_items;
    const std::shared_ptr<const Gstr1ItemInfo> m_noItem = std::make_shared<const Gstr1ItemInfo>();
};

} // namespace gstr1_section_pages
