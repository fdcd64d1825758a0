/*
 * Turns mapped rows of text cells into stored items and sends them to the server. runImport()
 * waits its turn, then calls store(), which checks the right, company, warehouse and mapping,
 * loads the lookups, has prepare() build the records in memory and has writeAll() put them and
 * their queue rows into the database in one transaction. Sending comes after that commit, new
 * categories and units before items, so a failed send leaves the local items in place. The lookups
 * are shared and changed while preparing: a category or unit made for one row is found by the
 * next.
 */
#include "services/item_import/item_import_service.h"

#include "db/app_database.h"
#include "repositories/category_repository.h"
#include "repositories/item_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "db/table_base.h"
#include "db/whole_transaction.h"
#include "generated/app_localizations.h"
#include "services/staff_permission_service.h"
#include "models/stored_codes.h"
#include "platform/connectivity.h"
#include "services/activity_logger.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace itemimport {

namespace {

// The cap on the row messages prepare() collects; rows beyond it still count as skipped, so 10 bad
// rows give 3 reasons and a skipped count of 10.
constexpr int kShownReasons = 3;

// what() is read as UTF-8, so texts outside ASCII survive into the log and the outcome.
QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Clears the running flag on every way out of an import and lets the next one start.
class RunningGuard {
public:
    // Must be built with no suspension after the caller saw the flag clear; otherwise two waiting
    // imports could both go ahead.
    RunningGuard(bool& flag, ItemImportService* service)
        : m_flag(flag)
        , m_service(service)
    {
        m_flag = true;
    }
    ~RunningGuard()
    {
        m_flag = false;
        // The waiting import resumes on the next turn of the loop, not inside this one's frame.
        QTimer::singleShot(0, m_service, [s = m_service] { emit s->idle(); });
    }

private:
    // Refers to the service's own m_running, so setting it here is what other runImport() calls
    // see.
    bool& m_flag;
    QPointer<ItemImportService> m_service;
};

// Notifications of the bulk writes wait until the end: one list refresh.
class SuspendedWatches {
public:
    // Held as an object so that notifications resume when the write throws as well.
    explicit SuspendedWatches(AppDatabase& db)
        : m_db(db)
    {
        m_db.suspendNotifications();
    }
    ~SuspendedWatches() { m_db.resumeNotifications(); }

private:
    AppDatabase& m_db;
};

// The counts and lists keep their defaults; message() looks at `failed` first and shows just the
// text.
ImportOutcome failure(const QString& text)
{
    ImportOutcome o;
    o.failed = true;
    o.error = text;
    return o;
}

} // namespace

// The cases are tested from worst to best: failed, nothing stored, stored. The skipped rows are
// appended to the last one alone, since the text for nothing stored already carries the reasons.
QString ImportOutcome::message() const
{
    if (failed)
        return locFormat("itemImportFailed", {error});
    if (stored == 0)
        return locFormat("itemImportNothingImported", {reasons.join(QLatin1Char('\n'))});
    QString text;
    // Counts in Indian grouping: 10,000 and 1,00,000.
    const QLocale indian(QLocale::English, QLocale::India);
    const QString n = indian.toString(stored);
    // An empty queue wins over `offline`; the offline text appears when rows are still waiting and
    // no connection was found. Otherwise, with 50 stored and 3 waiting, both numbers are given.
    if (waiting == 0)
        text = locFormat("itemImportSavedAllSent", {n});
    else if (offline)
        text = locFormat("itemImportSavedOffline", {n});
    else
        text = locFormat("itemImportSavedWaiting", {n, indian.toString(waiting)});
    if (skipped > 0)
        text += QLatin1Char('\n') + locFormat("itemImportSkipped", {indian.toString(skipped), reasons.join(QStringLiteral("; "))});
    return text;
}

// The rows must hold their cells in the order of the Field enum, because the mapping set here
// pairs column n with field n. No shown codes are passed: a code comes from the row's own cell or
// is drawn in prepare().
ImportJob bulkEditorJob(std::vector<QStringList> rows, QString warehouseId, bool autoCreateCategory)
{
    ImportJob job;
    job.rows = std::move(rows);
    job.mapping = fieldOrderMapping();
    job.warehouseId = std::move(warehouseId);
    job.options = bulkEditorOptions(autoCreateCategory);
    job.source = QStringLiteral("bulk");
    return job;
}

// An empty result means the table was read without error. The switch has no default, which lets
// the compiler warn when an error value is added without a text; the return after it covers values
// outside the enum.
QString readErrorText(const csvimport::CsvTable& table)
{
    using csvimport::CsvReadError;
    switch (table.error) {
    case CsvReadError::none:
        return {};
    case CsvReadError::unreadable:
        return locFormat("itemImportFileUnreadable", {table.detail});
    case CsvReadError::notUnicode:
        return loc("itemImportFileNotUnicode");
    case CsvReadError::tooLarge:
        return loc("itemImportFileTooLarge");
    case CsvReadError::tooManyRows:
        return loc("itemImportFileTooManyRows");
    case CsvReadError::empty:
        return loc("itemImportFileEmpty");
    }
    return {};
}

// Gives the first obstacle in the order a user would clear them, or an empty string when the save
// may go ahead. Warnings do not block. A single cell error does block here, whereas prepare()
// skips the row and stores the others.
QString saveBlocker(bool fileLoaded, std::size_t rowCount, const QString& warehouseId, const ColumnMapping& mapping,
                    const CellMessages& messages)
{
    if (!fileLoaded || rowCount == 0)
        return loc("itemImportNoData");
    if (warehouseId.isEmpty())
        return loc("itemImportSelectWarehouse");
    if (columnOf(mapping, Field::name) < 0)
        return loc("itemImportMapName");
    if (columnOf(mapping, Field::sellingPrice) < 0)
        return loc("itemImportMapPrice");
    if (messages.errorCount() > 0)
        return loc("itemImportFixErrors");
    return {};
}

ItemImportService::ItemImportService(Parts parts)
    : m_parts(std::move(parts))
{
}

// The right the screens check by the same key: none without the permission service.
bool ItemImportService::mayAddItems() const
{
    return m_parts.permissions && m_parts.permissions->hasModulePermissionByKey(QStringLiteral("add_item"));
}

// Codes and names are trimmed and lower-cased here because codeStored() and nameStored() normalise
// their argument the same way before looking it up; changing one side alone would let duplicates
// through.
Lookups ItemImportService::loadLookups(const QString& companyId) const
{
    Lookups lookups(m_parts.categories->getCategoriesByCompany(companyId), m_parts.units->getUnitsByCompany(companyId),
                    m_parts.taxGroups->getAll());
    QSet<QString> codes, names;
    for (const auto& r : m_parts.items->getItemCodesAndNames(companyId)) {
        const QString code = r.serialNo.trimmed().toLower();
        // Items without a code are left out, or the empty string would count as a taken code.
        if (!code.isEmpty())
            codes.insert(code);
        names.insert(r.name.trimmed().toLower());
    }
    lookups.setStoredItems(std::move(codes), std::move(names));
    return lookups;
}

// Builds all records without writing to the database; it reads stored unit conversions and adds
// new categories and units to `lookups`. The rows are validated first, against the lookups as
// loaded. Payloads follow the row order with the skipped rows left out, so a payload's index need
// not be its row's.
PreparedImport ItemImportService::prepare(const ImportJob& job, Lookups& lookups, const QString& companyId) const
{
    PreparedImport out;
    // Only the errors decide: a row with one is skipped, and no warning is shown at the save.
    const CellMessages messages = validateRows(job.rows, job.mapping, lookups, job.options, Messages::errorsOnly);
    // Resolved once per field instead of once per cell; -1 marks a field no column feeds.
    std::array<int, kFieldCount> column{};
    for (int f = 0; f < kFieldCount; ++f)
        column[std::size_t(f)] = columnOf(job.mapping, Field(f));

    // Codes: the one shown for the row when it is still free, the file's own when codes are not
    // generated, else a new one drawn free of every stored and file code.
    QSet<QString> taken = lookups.storedCodes();
    // Indexed by row, including rows that will be skipped, so codes[r] can be used directly in the
    // loop below.
    std::vector<QString> codes(job.rows.size());
    std::vector<std::size_t> needCode;
    for (std::size_t r = 0; r < job.rows.size(); ++r) {
        const int c = column[std::size_t(Field::serialNo)];
        // Stays empty when codes are generated, when no column feeds the code, or when the row is
        // too short to reach that column.
        const QString own = !job.options.autoGenerateCode && c >= 0 && c < job.rows[r].size() ? job.rows[r][c].trimmed() : QString();
        const QString shown = r < job.shownCodes.size() ? job.shownCodes[r].trimmed() : QString();
        if (!own.isEmpty())
            codes[r] = own;
        else if (!shown.isEmpty() && !taken.contains(shown.toLower()))
            codes[r] = shown;
        if (codes[r].isEmpty())
            needCode.push_back(r);
        else
            taken.insert(codes[r].toLower());
    }
    // Drawn after the loop, when `taken` holds the codes of later rows too; drawing inside it
    // could hand out a code that a row further down brings along.
    const std::vector<QString> drawn = drawItemCodes(needCode.size(), taken);
    for (std::size_t i = 0; i < needCode.size(); ++i)
        codes[needCode[i]] = drawn[i];

    // One time for the whole import, so its records all carry the same stamp.
    const QDateTime now = QDateTime::currentDateTime();
    // Caches the conversions per pair of units, so the database is asked at most once for each.
    // The order matters: "a|b" and "b|a" are different entries.
    QHash<QString, std::vector<UnitConversationModel>> conversions; // by "primary|secondary"
    QSet<QString> newUnitIds;
    // Gives the id of the unit a cell names and creates the unit if it is unknown. None comes back
    // for a blank cell, and for an unknown bare name when createBareUnits is off. "Box (Bx)" makes
    // a unit Box with short name Bx; an allowed bare "Box" uses Box for both.
    auto unitFor = [&](const QString& cellText) -> std::optional<QString> {
        if (cellText.isEmpty())
            return std::nullopt;
        if (const UnitModel* u = lookups.findUnit(cellText))
            return u->id;
        const UnitText t = parseUnitText(cellText);
        if (t.shortName.isEmpty() && !job.options.createBareUnits)
            return std::nullopt;
        UnitModel u;
        u.id = db::newUuidV4();
        u.companyId = companyId;
        u.name = t.name;
        u.shortName = t.shortName.isEmpty() ? t.name : t.shortName;
        u.createdAt = now;
        u.updatedAt = now;
        newUnitIds.insert(*u.id);
        out.newUnits.push_back(u);
        // Makes the unit known to the following rows; without this each row naming it would create
        // another one.
        lookups.addUnit(u);
        return u.id;
    };

    out.payloads.reserve(job.rows.size());
    for (std::size_t r = 0; r < job.rows.size(); ++r) {
        const int row = int(r);
        // Comes before anything is created for the row, so a skipped row leaves no new category,
        // unit or conversion behind.
        if (messages.rowHasError(row)) {
            ++out.skipped;
            if (out.reasons.size() < kShownReasons)
                out.reasons << messages.firstRowError(row);
            continue;
        }
        const QStringList& cells = job.rows[r];
        // A row may have fewer cells than the header: a column past its end reads as blank, just
        // like an unmapped field.
        auto cell = [&](Field f) {
            const int c = column[std::size_t(f)];
            return c >= 0 && c < cells.size() ? cells[c].trimmed() : QString();
        };
        // Blank cells become 0, so a missing price, discount or stock figure is stored as zero.
        auto number = [&](Field f) { return readNumber(cell(f)).value_or(0.0); };
        ItemModel item;
        item.id = db::newUuidV4();
        item.companyId = companyId;
        item.itemType = itemTypeOf(cell(Field::itemType));
        item.name = cell(Field::name);
        const QString categoryText = cell(Field::category);
        // An unknown name with automatic creation off leaves the item without a category, as a
        // blank cell does.
        if (!categoryText.isEmpty()) {
            if (const CategoryModel* c = lookups.findCategory(categoryText)) {
                item.categoryId = c->id;
            } else if (job.options.autoCreateCategory) {
                CategoryModel c;
                c.id = db::newUuidV4();
                c.companyId = companyId;
                c.name = categoryText;
                c.createdAt = c.updatedAt = now;
                out.newCategories.push_back(c);
                // Look-ups ignore case, so "Food" in one row and "food" in a later one end up in
                // the same new category, spelled as in the first.
                lookups.addCategory(c);
                item.categoryId = c.id;
            }
        }
        if (const QString h = cell(Field::hsnCode); !h.isEmpty())
            item.hsnCode = h;
        if (const QString d = cell(Field::description); !d.isEmpty())
            item.description = d;
        item.serialNo = codes[r];
        item.purchasePrice = number(Field::purchasePrice);
        item.purchasePriceTaxType = taxTypeOf(cell(Field::purchasePriceTaxType));
        item.sellingPrice = number(Field::sellingPrice);
        item.sellingPriceTaxType = taxTypeOf(cell(Field::salePriceTaxType));
        item.discountOnPrice = number(Field::discount);
        item.discountType = discountTypeOf(cell(Field::discountType));
        item.minStock = number(Field::minStock);
        item.unitId = unitFor(cell(Field::unit));
        std::optional<UnitConversationModel> conversion;
        // A conversion needs a primary unit, a secondary unit and a rate above zero; if one is
        // missing the item is stored without it.
        if (item.unitId) {
            const std::optional<QString> secondary = unitFor(cell(Field::secondaryUnit));
            const auto rate = readNumber(cell(Field::conversionRate));
            if (secondary && rate && *rate > 0) {
                const QString key = *item.unitId + QLatin1Char('|') + *secondary;
                auto it = conversions.find(key);
                if (it == conversions.end()) {
                    std::vector<UnitConversationModel> stored;
                    // A unit created in this import cannot have stored conversions yet, so the
                    // query is made only when both units existed before.
                    if (!newUnitIds.contains(*item.unitId) && !newUnitIds.contains(*secondary))
                        stored = m_parts.conversions->getConversationsForUnits(*item.unitId, *secondary);
                    it = conversions.insert(key, std::move(stored));
                }
                // Rates must be equal exactly. With Box to Pcs at 12 in two rows, the first
                // creates the conversion and the second reuses it; a third row at 10 gets a
                // conversion of its own.
                for (const auto& c : *it)
                    if (c.conversationRate == *rate) {
                        conversion = c;
                        break;
                    }
                if (!conversion) {
                    UnitConversationModel c;
                    c.id = db::newUuidV4();
                    c.primaryUnitId = *item.unitId;
                    c.secondaryUnitId = *secondary;
                    c.conversationRate = *rate;
                    c.createdAt = c.updatedAt = now;
                    out.newConversions.push_back(c);
                    // Goes into the cached list as well as into newConversions, so that later rows
                    // with the same pair and rate find it.
                    it->push_back(c);
                    conversion = c;
                }
                item.unitConversationId = conversion->id;
            }
        }
        if (const TaxGroupModel* g = lookups.findTaxGroup(cell(Field::taxRate)))
            item.taxGroupId = g->id;
        item.version = 1;
        item.hasConflict = false;
        item.isLineItem = 0;
        item.isSynced = false;
        item.createdAt = now;
        item.updatedAt = now;

        ItemSyncPayload payload;
        // Set for a reused conversion too, whereas newConversions holds just those that still have
        // to be inserted.
        payload.unitConversation = conversion;
        // Services carry no stock: they get neither a warehouse row nor an opening movement,
        // whatever their stock cell says.
        if (item.itemType != ItemType::service) {
            WarehousesItemsModel w;
            w.id = db::newUuidV4();
            w.warehouseId = job.warehouseId;
            w.itemId = item.id;
            w.availableQuantity = number(Field::openingStock);
            w.isSynced = false;
            w.createdAt = w.updatedAt = now;
            payload.warehouseItem = w;
            // Zero stock still gets its warehouse row, but no movement.
            if (w.availableQuantity > 0) {
                // The opening stock is a movement too, as the item form writes it.
                StockTransactionModel m;
                m.id = db::newUuidV4();
                m.warehouseId = job.warehouseId;
                m.itemId = item.id;
                m.quantity = w.availableQuantity;
                m.type = QStringLiteral("in");
                m.pricePerUnit = item.purchasePrice.value_or(0.0);
                // Valued at the purchase price: 10 pieces at 25.5 give 255, and a blank price
                // gives 0.
                m.stockValue = m.quantity * m.pricePerUnit;
                m.transactionType = QStringLiteral("opening_stock");
                m.isSynced = false;
                m.unitId = item.unitId;
                m.transactionDate = now;
                m.createdAt = m.updatedAt = now;
                payload.openingStockTransaction = m;
            }
        }
        // Moved last, since the stock records above still read the item's id, unit and price.
        payload.item = std::move(item);
        out.payloads.push_back(std::move(payload));
    }
    return out;
}

// What the sending step needs from the write: the staged categories and units, and the ids of the
// items' queue rows.
struct ItemImportService::Written {
    std::vector<StagedRecord> masters;
    std::vector<QString> rows;
};

// Has to run inside the transaction store() opens, so that records and queue rows are kept or
// dropped together. Categories, units and conversions go in before the items that refer to them.
ItemImportService::Written ItemImportService::writeAll(const PreparedImport& p, const QString& source) const
{
    Written w;
    const auto& categories = m_parts.categories;
    const auto& units = m_parts.units;
    const auto& conversions = m_parts.conversions;
    for (const auto& c : p.newCategories) {
        categories->insertCategory(c);
        w.masters.push_back(categories->stageCategorySync(c));
    }
    for (const auto& u : p.newUnits) {
        units->insertUnit(u);
        w.masters.push_back(units->stageUnitSync(u));
    }
    // Not staged on their own, unlike categories and units; they reach stageItemsBulk() inside the
    // item payloads.
    for (const auto& c : p.newConversions)
        conversions->insertConversation(c);
    std::vector<ItemModel> items;
    std::vector<WarehousesItemsModel> stock;
    items.reserve(p.payloads.size());
    for (const auto& pl : p.payloads) {
        items.push_back(pl.item);
        if (pl.warehouseItem)
            stock.push_back(*pl.warehouseItem);
    }
    m_parts.items->insertItemsBulk(items);
    // Empty when the import holds nothing but services.
    if (!stock.empty())
        m_parts.stock->insertWarehouseItemsBulk(stock);
    std::vector<StockTransactionModel> movements;
    for (const auto& pl : p.payloads)
        if (pl.openingStockTransaction)
            movements.push_back(*pl.openingStockTransaction);
    if (!movements.empty())
        m_parts.movements->insertTransactionsBulk(movements, true);
    w.rows = m_parts.items->stageItemsBulk(p.payloads);
    OrderedJson ids = OrderedJson::array();
    for (const auto& i : items)
        ids.push_back(i.id.toStdString());
    // One entry for the whole import, listing the ids of all its items, rather than one per item.
    ActivityLogger::log(QStringLiteral("create"), std::nullopt, QStringLiteral("product"),
                        OrderedJson{{"import", source.toStdString()}, {"count", items.size()}, {"item_ids", ids}}, std::nullopt);
    return w;
}

// Runs without suspending and turns exceptions from loading, preparing or writing into a failed
// outcome. With `write` false it is a trial: counts, reasons, ids and codes are filled in, but
// nothing is stored. `queueRows` and `payloads` may be null and are filled only after a successful
// write.
ImportOutcome ItemImportService::store(const ImportJob& job, bool write, std::vector<QString>* queueRows,
                                       std::vector<ItemSyncPayload>* payloads)
{
    if (!mayAddItems())
        return failure(loc("itemsNoRight"));
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty())
        return failure(loc("itemImportCompanyMissing"));
    if (job.warehouseId.isEmpty())
        return failure(loc("itemImportSelectWarehouse"));
    if (columnOf(job.mapping, Field::name) < 0)
        return failure(loc("itemImportMapName"));
    if (columnOf(job.mapping, Field::sellingPrice) < 0)
        return failure(loc("itemImportMapPrice"));
    ImportOutcome outcome;
    try {
        Lookups lookups = loadLookups(*company);
        PreparedImport prepared = prepare(job, lookups, *company);
        outcome.skipped = prepared.skipped;
        outcome.reasons = prepared.reasons;
        // itemIds and codes run in parallel, one pair per item to be stored.
        for (const auto& p : prepared.payloads) {
            outcome.itemIds.push_back(p.item.id);
            outcome.codes.push_back(p.item.serialNo.value_or(QString()));
        }
        outcome.stored = int(prepared.payloads.size());
        // With every row skipped this is not a failure: `stored` is 0 and the reasons explain why.
        if (!write || prepared.payloads.empty())
            return outcome;
        auto& database = *m_parts.database;
        Written written;
        {
            // The inner block ends the suspension right after the transaction, before the outcome
            // is returned.
            SuspendedWatches quiet(database);
            // One transaction without savepoints inside: any failing step fails the whole store.
            written = db::wholeTransaction(database, [&] { return writeAll(prepared, job.source); });
        }
        loggerDavuveZaz().info(QStringLiteral("[ItemImport] stored %1 items, skipped %2").arg(outcome.stored).arg(outcome.skipped));
        if (queueRows)
            *queueRows = std::move(written.rows);
        if (payloads)
            *payloads = std::move(prepared.payloads);
        // Handed over through a member; runImport() takes it before its next suspension.
        m_pendingMasters = std::move(written.masters);
        return outcome;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ItemImport] import failed: ") + errorText(e));
        return failure(errorText(e));
    }
}

// The job is taken by value because the coroutine outlives the caller's statement; a reference
// could dangle after the first suspension.
QCoro::Task<ImportOutcome> ItemImportService::runImport(ImportJob job)
{
    // A loop, not a single test: several imports may wake on the same idle(), the first one sets
    // the flag again and the others go back to waiting.
    while (m_running) {
        auto turn = qCoro(this, &ItemImportService::idle);
        co_await std::move(turn);
    }
    RunningGuard guard(m_running, this);
    // The screen that started it goes and its "saving" toast is painted before the rows are
    // written: the write holds the window for a moment.
    co_await QCoro::sleepFor(std::chrono::milliseconds(60));
    std::vector<QString> rows;
    std::vector<ItemSyncPayload> payloads;
    ImportOutcome outcome = store(job, true, &rows, &payloads);
    if (outcome.failed || outcome.stored == 0)
        co_return outcome;
    // Announced before anything is sent, so listeners can show the items without waiting for the
    // network.
    emit imported(outcome.stored);
    std::vector<StagedRecord> masters = std::move(m_pendingMasters);
    m_pendingMasters.clear();
    outcome.offline = !NetworkHelper::isOnline();
    if (!outcome.offline) {
        // Categories and units are awaited first because the items refer to them by id.
        auto sendMasters = SyncOutbox::sendAll(std::move(masters));
        co_await std::move(sendMasters);
        auto sendItems = m_parts.items->sendItemsBulk(payloads, rows);
        const OrderedJson answer = co_await std::move(sendItems);
        Q_UNUSED(answer);
    }
    // What is still queued is what the server has not confirmed: counted from the queue itself.
    const auto& queue = m_parts.queue;
    // Item rows alone are counted, not categories or units. With 50 stored and 3 rows still
    // queued, `waiting` becomes 3 and `sent` 47.
    for (const auto& id : rows)
        if (queue->getById(id))
            ++outcome.waiting;
    outcome.sent = outcome.stored - outcome.waiting;
    co_return outcome;
}

} // namespace itemimport
