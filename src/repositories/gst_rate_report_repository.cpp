#include "repositories/gst_rate_report_repository.h"

#include "db/gst_report_sums.h"
#include "repositories/gst_report_sql.h"
#include "db/tax_split_sql.h"
#include "generated/app_localizations.h"
#include "platform/logger/logger.h"

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using db::toSql;

// Hashes seen so far, in an open table kept at most half full (0 marks a free slot).
class SeenHashes {
public:
    // Whether `hash` was seen before; it is seen from now on.
    bool insert(std::size_t hash)
    {
        hash = hash ? hash : 1;
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        if (place(m_slots, hash))
            return true;
        ++m_count;
        return false;
    }

private:
    static bool place(std::vector<std::size_t>& table, std::size_t hash)
    {
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            if (table[i] == hash)
                return true;
            if (table[i] == 0) {
                table[i] = hash;
                return false;
            }
        }
    }

    void grow()
    {
        std::vector<std::size_t> larger(std::max<std::size_t>(64, 2 * m_slots.size()), 0);
        for (std::size_t h : m_slots)
            if (h)
                place(larger, h);
        m_slots = std::move(larger);
    }

    std::vector<std::size_t> m_slots;
    std::size_t m_count = 0;
};

struct Sum : gst_report_sql::TaxSum {
    GstRateSide side() const
    {
        return {double(taxableP) / 100.0, double(igstP) / 100.0, double(cgstP) / 100.0, double(sgstP) / 100.0, double(cessP) / 100.0};
    }
};

// The sale bills' numbers, each document's once, kept as bytes while the documents are read and
// made into texts at the end in one buffer the texts share (a year's bills would otherwise make one
// allocation each when read and one free each when the report goes).
class BillNumbers {
public:
    // Adds a document's number (prefix and number, UTF-8); answers its place.
    std::uint32_t add(std::string_view prefix, std::string_view orderNo)
    {
        m_bytes.append(prefix).append(orderNo);
        m_ends.push_back(m_bytes.size());
        return std::uint32_t(m_ends.size() - 1);
    }

    // Makes the texts, all in one shared buffer, each as QString::fromUtf8 makes it.
    void makeTexts()
    {
        // UTF-8 never takes fewer bytes than UTF-16 units, and each text ends with a 0.
        m_buffer.reserve(qsizetype(m_bytes.size() + m_ends.size()));
        m_starts.reserve(m_ends.size());
        std::size_t from = 0;
        for (const std::size_t end : m_ends) {
            const std::string_view bytes(m_bytes.data() + from, end - from);
            m_starts.push_back(m_buffer.size());
            if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                m_buffer.append(QLatin1StringView(bytes.data(), qsizetype(bytes.size())));
            else
                m_buffer.append(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
            m_buffer.append(QChar(0));
            from = end;
        }
        m_starts.push_back(m_buffer.size());
        std::string().swap(m_bytes);
    }

    std::size_t size() const { return m_ends.size(); }
    // The text at `at` (after makeTexts) as a view, and as a text sharing the buffer.
    QStringView view(std::uint32_t at) const
    {
        return QStringView(m_buffer).sliced(m_starts[at], m_starts[at + 1] - m_starts[at] - 1);
    }
    QString text(std::uint32_t at)
    {
        // A text over a part of the buffer, holding it as one more owner: it reads as any other
        // text (0-terminated) and copies itself before any change while the buffer is shared.
        QString::DataPointer& d = m_buffer.data_ptr();
        d.d_ptr()->ref();
        return QString(QString::DataPointer(d.d_ptr(), d.data() + m_starts[at], m_starts[at + 1] - m_starts[at] - 1));
    }

private:
    std::string m_bytes;
    std::vector<std::size_t> m_ends;
    QString m_buffer;
    std::vector<qsizetype> m_starts;
};

struct RateRow {
    Sum sale;
    Sum purchase;
    std::vector<std::uint32_t> bills; // the sale bills' numbers (BillNumbers), oldest first
};

// A list's numbers each kept once, where first met.
void onceEach(QStringList& numbers)
{
    QSet<QString> seen;
    seen.reserve(numbers.size());
    QStringList kept;
    kept.reserve(numbers.size());
    for (QString& n : numbers) {
        const qsizetype before = seen.size();
        seen.insert(n);
        if (seen.size() != before)
            kept << std::move(n);
    }
    numbers = std::move(kept);
}

// Adds the sums of one side's bills of the period to the rows, by the supply of each party, and
// returns how many of those bills' lines have a tax split that cannot be read.
qint64 addSide(AppDatabase& db, gst_report_sums::Side side, const QString& companyId, const QString& companyState, qint64 first, qint64 last,
             std::map<qint64, RateRow>& rates)
{
    const std::vector<gst_report_sums::Group> groups = gst_report_sums::read(db, side, companyId, 2, first, last);
    std::vector<QString> parties;
    parties.reserve(groups.size());
    for (const gst_report_sums::Group& g : groups)
        parties.push_back(g.partyId);
    const std::vector<bool> inter = gst_report_sums::interStates(db, parties, companyState);
    qint64 unreadable = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const gst_report_sums::Group& g = groups[i];
        unreadable += g.figures.unreadableLines;
        if (g.rateKey == gst_report_sums::kDocumentRow)
            continue;
        const gst_report_sums::Tax t = gst_report_sums::taxOf(g.figures, inter[i]);
        RateRow& row = rates[g.rateKey];
        (side == gst_report_sums::Side::sale ? row.sale : row.purchase).add(g.figures.taxableP, t.igstP, t.cgstP, t.sgstP, t.cessP);
    }
    return unreadable;
}

} // namespace

GstRateReportRepository::GstRateReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

GstRateReport GstRateReportRepository::fetchGstRateReport(const QString& companyId, const QDateTime& from, const QDateTime& to)
{
    GstRateReport report;
    report.fromDate = from;
    report.toDate = to;
    const auto company = m_db->customSelect(QStringLiteral("SELECT state FROM companies WHERE id = ?"), {toSql(companyId)});
    const QString companyState = company.empty() ? QString() : company.front().readText(QStringLiteral("state"));
    const qint64 first = gst_report_sums::storedSeconds(from);
    const qint64 last = gst_report_sums::storedSeconds(to);

    // The figures from the GST sums; the bill numbers (and those of bills whose split cannot be
    // read) from the sums' documents, in date order.
    std::map<qint64, RateRow> rates;
    const qint64 unreadableSales = addSide(*m_db, gst_report_sums::Side::sale, companyId, companyState, first, last, rates);
    const qint64 unreadablePurchases = addSide(*m_db, gst_report_sums::Side::purchase, companyId, companyState, first, last, rates);
    // The bills whose split cannot be read, in date order: the sale side's from the one read of the
    // sale documents above, the purchase side's looked through only when its sums count such lines.
    QStringList unreadable;
    std::optional<qint64> lastUnreadable;
    // Each document's number is kept once; a rate's list holds the places of its bills' numbers.
    BillNumbers numbers;
    std::optional<qint64> lastDocument;
    std::uint32_t place = 0;
    gst_report_sums::documentRates(*m_db, gst_report_sums::Side::sale, companyId, 2, first, last, false, [&](const gst_report_sums::DocumentRow& d) {
        if (unreadableSales > 0 && d.unreadableLines > 0 && lastUnreadable != d.documentKey) {
            lastUnreadable = d.documentKey;
            unreadable << d.number();
        }
        if (!d.hasNumber())
            return;
        if (lastDocument != d.documentKey) {
            lastDocument = d.documentKey;
            place = numbers.add(d.prefix, d.orderNo);
        }
        const auto it = rates.find(d.rateKey);
        if (it != rates.end())
            it->second.bills.push_back(place);
    });
    numbers.makeTexts();
    // A document has one row per rate, so a rate's list repeats a number only where two bills share
    // it; the lists go through the exact pass only then. Only the numbers' hashes are kept (a set of
    // the numbers themselves cost more than the rest of the report's own work); two numbers of one
    // hash only send the lists through the exact pass, which finds no repeat.
    SeenHashes seen;
    bool repeated = false;
    for (std::uint32_t i = 0; i < numbers.size(); ++i)
        repeated = seen.insert(qHash(numbers.view(i))) || repeated;
    if (unreadablePurchases > 0) {
        lastDocument.reset();
        gst_report_sums::documentRates(*m_db, gst_report_sums::Side::purchase, companyId, 2, first, last, true, [&](const gst_report_sums::DocumentRow& d) {
            if (lastDocument == d.documentKey)
                return;
            lastDocument = d.documentKey;
            unreadable << d.number();
        });
    }

    Sum totalSale;
    Sum totalPurchase;
    for (auto& [key, row] : rates) {
        // A rate with nothing to report (lines of no value and no tax) gives no row.
        if (row.sale.empty() && row.purchase.empty())
            continue;
        GstRateItem item;
        item.rate = double(key) / 1000.0;
        item.taxName = gstRateName(item.rate);
        item.sale = row.sale.side();
        item.purchase = row.purchase.side();
        item.invoiceNumbers.reserve(qsizetype(row.bills.size()));
        for (const std::uint32_t at : row.bills)
            item.invoiceNumbers.push_back(numbers.text(at));
        if (repeated)
            onceEach(item.invoiceNumbers);
        totalSale.add(row.sale);
        totalPurchase.add(row.purchase);
        report.rateItems.push_back(std::move(item));
    }
    report.totalSale = totalSale.side();
    report.totalPurchase = totalPurchase.side();
    for (const QString& number : unreadable) {
        loggerDavuveZaz().warning(QStringLiteral("[GST_RATE_REPORT] Tax split of document %1 could not be read; shown by the billing state").arg(number));
        report.warnings << locFormat("gstTaxSplitUnreadable", {number});
    }
    return report;
}
