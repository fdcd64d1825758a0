/*
 * Reads a company's bills, return notes and paid expenses page by page and passes each on as a
 * voucher to the output of the chosen form. exportAllBills drives the run: four passes of
 * streamDocuments, the replay of the spilled bill payments, streamExpenses, the end of the voucher
 * file and then the master file, built from what the passes collected. PageCursor keeps the place
 * of both walks, and the event loop gets a turn between pages. The files are staged and committed
 * as the last step.
 */
#include "services/tally/export_repository.h"

#include "repositories/tally_export_reads.h"

#include "utils/bounded_json.h"
#include "db/app_database.h"
#include "db/document_line_sums.h"
#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "session/session_manager.h"
#include "services/tally/export_output.h"
#include "services/tally/tally_excel.h"
#include "services/tally/tally_json.h"
#include "services/tally/tally_masters.h"
#include "services/tally/tally_sink.h"
#include "services/tally/tally_xml.h"
#include "utils/file_download_helper.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"

#include <QCoroTimer>
#include <QFileInfo>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace tally {

ExportFormat exportFormatOf(const QString& word)
{
    if (word == QLatin1String("xml"))
        return ExportFormat::xml;
    if (word == QLatin1String("excel"))
        return ExportFormat::excel;
    return ExportFormat::json;
}

namespace {

const QString kTag = QStringLiteral("[TallyExport] ");

QDateTime dateOf(const db::ResultRow& r, const QString& name)
{
    // A null column becomes an invalid QDateTime, so an undated expense keeps having no date.
    return r.isNull(name) ? QDateTime() : r.readDateTime(name);
}

QCoro::Task<void> yieldToEventLoop()
{
    // Even a zero timer fires from the event loop, so waiting events are handled before the export
    // resumes.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

} // namespace


ExportRepository::ExportRepository(std::shared_ptr<AppDatabase> database, ExportOptions options)
    : m_db(std::move(database))
    , m_options(std::move(options))
{
}

QString ExportRepository::resolveVchNum(const std::optional<QString>& prefix, const std::optional<QString>& orderNo)
{
    // A prefix alone is no voucher number: "INV-" with no order number gives an empty text, while
    // "INV-" with "42" gives "INV-42" and "42" without a prefix stays "42".
    if (!orderNo || orderNo->isEmpty())
        return QString();
    if (prefix && !prefix->isEmpty())
        return *prefix + *orderNo;
    return *orderNo;
}

QString ExportRepository::resolvePartyName(bool found, const QString& name, const std::optional<QString>& businessName)
{
    // found separates a missing party from one whose name is empty; streamDocuments passes false
    // when column 9 of the head row is null.
    if (!found)
        return QStringLiteral("Unknown");
    return partyShownName(businessName, name);
}

// Maps each tax group id to true for intrastate. A group gets false just when it has an IGST rate
// and neither SGST nor CGST: igst alone gives !(true && !false) = false, cgst with sgst gives
// !(false && !true) = true. Mixed groups, empty lists and rates that do not parse as an array also
// give true.
QHash<QString, bool> ExportRepository::loadTaxClassifications() const
{
    const QHash<QString, TaxRateType> rateTypes = tally_export_reads::taxRateTypes(*m_db);
    QHash<QString, bool> map;
    tally_export_reads::eachTaxGroup(*m_db, [&](const QString& groupId, const QString& rates) {
        const auto parsed = bounded_json::parseOrDiscarded(rates);
        bool igst = false, split = false;
        if (!parsed.is_discarded() && parsed.is_array())
            for (const auto& element : parsed) {
                // An id may be a JSON string or another value such as a number: 7 is dumped to the
                // text "7" and looked up like the string "7". Strings are not dumped, as that
                // would keep their quotes.
                const QString id = element.is_string() ? QString::fromStdString(element.get<std::string>()) : QString::fromStdString(element.dump());
                const auto found = rateTypes.find(id);
                // A rate id without a known type has no say in the group's class.
                if (found == rateTypes.end())
                    continue;
                igst = igst || found.value() == TaxRateType::igst;
                split = split || found.value() == TaxRateType::sgst || found.value() == TaxRateType::cgst;
            }
        map.insert(groupId, !(igst && !split));
    });
    return map;
}

namespace {

// The documents of one page, read set-based: the page's head rows, then the lines, charges and
// payments of all its documents with one statement each, every row put on its document by id.
struct PageDocument {
    std::string id; // UTF-8, as the statements give it back
    // The date as stored, so the cursor can hand the same value back to the next page's query.
    qint64 orderDate = 0;
    // Counts all payment rows of the document, though the voucher takes its date from the first at
    // most.
    int transactions = 0;
    TallyVoucher voucher;
    document_line_sums::Sums sums; // the document's kept line and charge sums
};

QString textAt(const db::RowView& r, int column)
{
    return r.text(column);
}
std::optional<QString> optTextAt(const db::RowView& r, int column)
{
    if (r.isNull(column))
        return std::nullopt;
    return r.text(column);
}
QDateTime dateAt(const db::RowView& r, int column)
{
    return r.isNull(column) ? QDateTime() : db::dateTimeFromSql(db::SqlValue(r.integer(column)));
}

// The document each row of a child statement belongs to; the rows come grouped by document id.
class DocumentFinder {
public:
    // The finder keeps a reference to the page, positions in it and a pointer to one element, so
    // the page must not grow or shrink while a finder is in use.
    explicit DocumentFinder(std::vector<PageDocument>& page)
        : m_page(page)
    {
        m_index.reserve(page.size());
        for (std::size_t i = 0; i < page.size(); ++i)
            m_index.emplace(page[i].id, i);
    }
    PageDocument* find(std::string_view id)
    {
        // Grouped rows hit the remembered document and cost one map lookup per group. The null
        // test covers the first call, when m_currentId is still empty, and repeats the lookup for
        // rows whose id is not on the page.
        if (!m_current || id != m_currentId) {
            m_currentId.assign(id);
            const auto found = m_index.find(m_currentId);
            m_current = found == m_index.end() ? nullptr : &m_page[found->second];
        }
        return m_current;
    }

private:
    std::vector<PageDocument>& m_page;
    std::unordered_map<std::string, std::size_t> m_index;
    std::string m_currentId;
    PageDocument* m_current = nullptr;
};

// The texts lines repeat (item names, unit symbols, tax group ids), each made once per export and
// shared after: bounded by the catalogue, not by the bills.
class RepeatedTexts {
public:
    const QString& of(std::string_view utf8)
    {
        // The transparent hash and std::equal_to<> let the map be searched by string_view, so a
        // std::string is made just for a text seen for the first time. The returned reference
        // survives later inserts, because a rehash does not move the elements of an unordered_map.
        auto found = m_texts.find(utf8);
        if (found == m_texts.end())
            found = m_texts.emplace(std::string(utf8), QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))).first;
        return found->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

// The ids of a page as a JSON array of texts, the one value the child statements take.
std::string idList(const std::vector<PageDocument>& page)
{
    nlohmann::json ids = nlohmann::json::array();
    for (const PageDocument& d : page)
        ids.push_back(d.id);
    // With the replace handler, an id that is not valid UTF-8 does not make dump throw.
    return ids.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Where a walk over the rows stands: first the undated ones by id, then the dated ones by date
// and id, a page at a time.
struct PageCursor {
    bool undated = true;
    // The lowest value, so the dated walk starts before any stored date.
    qint64 lastDate = std::numeric_limits<qint64>::min();
    QString lastId;
    // After a page of `rows` rows of at most `pageSize`: false when the walk is done. A short page
    // of undated rows starts the dated ones.
    bool next(int rows, int pageSize)
    {
        // With a page size of 500: 500 undated rows return true and stay undated, 20 more switch
        // to the dated rows and return true, and 120 dated rows then return false. A last page
        // that is exactly full costs one more read, which comes back empty.
        if (rows < pageSize) {
            if (!undated)
                return false;
            undated = false;
            // The last undated id must not carry over as a starting point among the dated rows.
            lastId.clear();
        }
        return true;
    }
};

} // namespace

// Writes the documents of one side and type as vouchers named voucherType. Each round reads a page
// of heads, fills in lines, charges and payments, then emits the vouchers in head order. The texts
// are taken by value so that they live in the coroutine frame across suspensions; out is a
// reference and must outlive the task.
QCoro::Task<void> ExportRepository::streamDocuments(QString companyId, DocumentSide side, DocumentType type, QString voucherType,
                                                   Output& out)
{
    const QHash<QString, bool> classes = loadTaxClassifications();
    tally_export_reads::DocumentPages pages(*m_db, side);
    constexpr int kFirstSum = tally_export_reads::DocumentPages::kFirstSum;
    const int sumColumns = int(document_line_sums::columnNames().size());

    PageCursor cursor;
    std::vector<PageDocument> page;
    RepeatedTexts texts;
    while (true) {
        page.clear();
        const auto onHead = [&](const db::RowView& r) {
            // Growing the page can move earlier documents, so the finders below are made after
            // this read has ended.
            PageDocument& d = page.emplace_back();
            const std::string_view id = r.utf8(0);
            d.id.assign(id);
            d.orderDate = r.integer(2);
            TallyVoucher& v = d.voucher;
            v.voucherType = voucherType;
            v.date = dateAt(r, 2);
            v.partyName = resolvePartyName(!r.isNull(9), textAt(r, 10), optTextAt(r, 11));
            v.voucherNumber = resolveVchNum(optTextAt(r, 12), optTextAt(r, 1));
            v.reference = textAt(r, 3);
            v.narration = textAt(r, 4);
            v.grandTotal = r.real(5);
            v.totalAmount = r.real(6);
            v.totalTax = r.real(7);
            v.advanceAmount = r.real(8);
            // A null sum counts as zero.
            for (int i = 0; i < sumColumns; ++i)
                document_line_sums::figure(d.sums, i) = r.isNull(kFirstSum + i) ? 0 : r.integer(kFirstSum + i);
        };
        if (cursor.undated)
            pages.undatedHeads(companyId, type, cursor.lastId, qint64(m_options.pageSize), onHead);
        else
            pages.datedHeads(companyId, type, cursor.lastDate, cursor.lastId, qint64(m_options.pageSize), onHead);

        // An empty page skips the child statements but still reaches cursor.next, which may have
        // to switch from undated to dated rows.
        if (!page.empty()) {
            const QString ids = QString::fromStdString(idList(page));
            {
                DocumentFinder finder(page);
                pages.lines(ids, [&](const db::RowView& r) {
                    PageDocument* d = finder.find(r.utf8(0));
                    if (!d)
                        return;
                    TallyItem& item = d->voucher.items.emplace_back();
                    // With zero in column 1 the line gets neither name nor HSN code from the row,
                    // but its quantity, rate and amounts are still read.
                    if (r.integer(1) != 0) {
                        item.name = texts.of(r.utf8(2));
                        if (!r.isNull(3) && !r.utf8(3).empty())
                            item.hsnCode = texts.of(r.utf8(3));
                    }
                    item.quantity = r.real(4);
                    if (!r.isNull(5) && !r.utf8(5).empty())
                        item.unit = texts.of(r.utf8(5));
                    item.rate = r.real(6);
                    item.discountPercent = r.real(7);
                    item.taxPercent = r.real(8);
                    item.taxableAmount = r.real(9);
                    item.taxAmount = r.real(10);
                    item.totalAmount = r.real(11);
                    if (!r.isNull(12))
                        item.taxGroupId = texts.of(r.utf8(12));
                });
            }
            {
                DocumentFinder finder(page);
                pages.charges(ids, [&](const db::RowView& r) {
                    PageDocument* d = finder.find(r.utf8(0));
                    if (!d)
                        return;
                    // A charge whose name is blank after trimming is not listed on the voucher.
                    const QString name = textAt(r, 1).trimmed();
                    if (!name.isEmpty())
                        d->voucher.charges.push_back({name, r.real(2)});
                });
            }
            {
                DocumentFinder finder(page);
                pages.payments(ids, [&](const db::RowView& r) {
                    PageDocument* d = finder.find(r.utf8(0));
                    if (!d)
                        return;
                    // Further payments just raise the count; the check on it comes when the page
                    // is turned into vouchers.
                    if (++d->transactions > 1)
                        return;
                    if (!r.isNull(1))
                        d->voucher.paymentDate = dateAt(r, 1);
                });
            }
        }

        for (PageDocument& d : page) {
            // A bill carries one payment record; more is damage the export will not guess past.
            if (d.transactions > 1)
                throw db::DatabaseException(QStringLiteral("Expected at most one row, got %1").arg(d.transactions));
            TallyVoucher& v = d.voucher;
            // The first line whose tax group is known decides for the whole voucher. Lines with no
            // group, an empty one or one absent from classes are passed over, and if none is known
            // isIntrastate keeps its initial value.
            for (const TallyItem& item : v.items)
                if (item.taxGroupId && !item.taxGroupId->isEmpty())
                    if (const auto found = classes.find(*item.taxGroupId); found != classes.end()) {
                        v.isIntrastate = found.value();
                        break;
                    }
            // The split depends on isIntrastate, so this has to follow the loop above. Line and
            // charge shares are then added: cgstP 900 with chargesCgstP 90 stores 990.
            const document_line_sums::Parts parts = document_line_sums::partsOf(d.sums, !v.isIntrastate);
            v.storedCgstP = parts.cgstP + parts.chargesCgstP;
            v.storedSgstP = parts.sgstP + parts.chargesSgstP;
            v.storedIgstP = parts.igstP + parts.chargesIgstP;
            out.masters.addVoucher(v);
            out.invoice(v);
            // The payment goes to the spill and not to out, since payment vouchers come after the
            // invoices of all four passes.
            if (const auto payment = billPayment(v))
                out.spill.add(*payment);
        }
        if (!page.empty()) {
            // The next page continues after the last row of this one. This must precede
            // cursor.next, which clears lastId when it moves on to the dated rows; lastDate stays
            // at its lowest value during the undated walk.
            cursor.lastId = QString::fromStdString(page.back().id);
            if (!cursor.undated)
                cursor.lastDate = page.back().orderDate;
        }
        if (!cursor.next(int(page.size()), m_options.pageSize))
            break;
        // The export pauses here, after the vouchers of the whole page have been handed to the
        // output.
        co_await yieldToEventLoop();
    }
}

// Walks the paid expenses with the same cursor rules as streamDocuments, undated first. One row
// makes one voucher, so no child statements are needed.
QCoro::Task<void> ExportRepository::streamExpenses(QString companyId, Output& out)
{
    PageCursor cursor;
    while (true) {
        const auto page = cursor.undated
            ? tally_export_reads::undatedPaidExpenses(*m_db, companyId, cursor.lastId, qint64(m_options.pageSize))
            : tally_export_reads::datedPaidExpenses(*m_db, companyId, cursor.lastDate, cursor.lastId, qint64(m_options.pageSize));
        for (const auto& r : page) {
            TallyExpense e;
            e.voucherNumber = r.readText(QStringLiteral("expense_no"));
            e.date = dateOf(r, QStringLiteral("expense_date"));
            const QString category = r.readText(QStringLiteral("category_name")).trimmed();
            // An expense without a category, or with a blank one, is booked under a common ledger
            // name, so the voucher and the masters have a ledger to name.
            e.ledgerName = category.isEmpty() ? QStringLiteral("Miscellaneous Expenses") : category;
            e.title = r.readText(QStringLiteral("title"));
            e.amount = r.readReal(QStringLiteral("total_amount"));
            out.masters.addExpense(e);
            out.expense(e);
            // Moved on with each row, so after the loop the cursor stands at the last row of the
            // page.
            cursor.lastId = r.readText(QStringLiteral("id"));
            if (!cursor.undated)
                cursor.lastDate = r.readInt(QStringLiteral("expense_date"));
        }
        if (!cursor.next(int(page.size()), m_options.pageSize))
            break;
        co_await yieldToEventLoop();
    }
}

QCoro::Task<QString> ExportRepository::exportAllBills(ExportFormat format)
{
    if (m_running)
        throw std::runtime_error(loc("tallyExportRunning").toStdString());
    m_running = true;
    // Clears the flag on every way out, whether a return, a cancelled picker or an exception. It
    // is declared after the check above, so a refused second call does not clear the flag of the
    // export still running.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{m_running};

    // Read once before the first suspension, so a change of company in the session while the
    // export runs does not mix two companies' books.
    const QString companyId = SessionManager::getCompanyId().value_or(QString());
    if (companyId.isEmpty())
        throw std::runtime_error("Exception: No company selected");
    const QString company = SessionManager::getCompanyName().value_or(QString());

    const auto folder = co_await FileDownloadHelper::pickDownloadFolder();
    if (!folder)
        co_return QString();

    // Checked before any staging, so an unusable folder is reported before the books are read.
    if (const QFileInfo info(*folder); !info.isDir() || !info.isWritable())
        throw std::runtime_error(locFormat("tallyFolderNotWritable", {*folder}).toStdString());

    const char* ext = format == ExportFormat::xml ? "xml" : format == ExportFormat::json ? "json" : "xlsx";
    const QString masterName = QStringLiteral("master.") + QLatin1String(ext);
    const QString voucherName = QStringLiteral("voucher.") + QLatin1String(ext);
    const QString spillTag = QStringLiteral("tally-payments");
    // An interrupted export in any form leaves its unfinished files: they all go now.
    QStringList leftovers{spillTag};
    for (const char* form : {"xml", "json", "xlsx"})
        leftovers << QStringLiteral("master.") + QLatin1String(form) << QStringLiteral("voucher.") + QLatin1String(form);
    // The order of the names sets the indexes used below: tempPath(0) is the master file and
    // tempPath(1) the voucher file.
    StagedDownload files(*folder, {masterName, voucherName}, leftovers);
    loggerDavuveZaz().info(kTag + QStringLiteral("Exporting ") + QLatin1String(ext) + QStringLiteral(" into ") + files.folder());

    // A file the system refuses is named as the user knows it, with the system's reason.
    try {
        std::unique_ptr<Output> out =
            makeExportOutput(format, files.tempPath(1), files.scratchPath(spillTag), company, m_options.excelRowLimit);

        {
            // The four passes run one after another on the same output, so their order is the
            // order in the voucher file: sales, purchases, credit notes, debit notes.
            auto t = streamDocuments(companyId, DocumentSide::sale, DocumentType::bill, QStringLiteral("Sales"), *out);
            co_await t;
        }
        {
            auto t = streamDocuments(companyId, DocumentSide::purchase, DocumentType::bill, QStringLiteral("Purchase"), *out);
            co_await t;
        }
        {
            auto t = streamDocuments(companyId, DocumentSide::sale, DocumentType::returnNote, QStringLiteral("Credit Note"), *out);
            co_await t;
        }
        {
            auto t = streamDocuments(companyId, DocumentSide::purchase, DocumentType::returnNote, QStringLiteral("Debit Note"), *out);
            co_await t;
        }
        // Replaying closes the spill's sink for good, so this has to follow the last pass that can
        // add a payment; streamExpenses adds none.
        out->spill.replay([&out](const TallyBillPayment& b) { out->billPayment(b); });
        {
            auto t = streamExpenses(companyId, *out);
            co_await t;
        }
        out->finish();

        // The masters are written last because each pass, the expenses included, may add names to
        // them.
        switch (format) {
        case ExportFormat::xml:
        case ExportFormat::json: {
            FileSink master(files.tempPath(0));
            if (format == ExportFormat::xml) {
                const QDate today = m_options.today();
                writeMasterXml(master, out->masters, company, today);
            } else {
                writeMasterJson(master, out->masters, company);
            }
            master.close();
            break;
        }
        case ExportFormat::excel: writeMasterWorkbook(files.tempPath(0), out->masters); break;
        }
        // The output is destroyed before the commit so that its writers are gone when the files
        // get their real names; Windows can refuse to rename a file that is still open.
        out.reset();
        files.commit();
    } catch (const file_writing::CannotWrite& e) {
        // The exception carries the path that was being written, and shownPathOf turns it into the
        // one to show the user. The log keeps the original text; exceptions of other types pass
        // through unchanged.
        const QString cause = e.textFor(files.shownPathOf(e.path()));
        loggerDavuveZaz().error(kTag + QStringLiteral("Writing failed: ") + QString::fromUtf8(e.what()));
        throw std::runtime_error(locFormat("tallyWriteFailed", {cause}).toStdString());
    }
    loggerDavuveZaz().info(kTag + QStringLiteral("Exported into ") + files.folder());
    co_return files.folder();
}

} // namespace tally
