#pragma once

#include "api/requests/item_sync_payload.h"
#include "services/item_import/csv_reader.h"
#include "services/item_import/item_import_rules.h"
#include "sync/sync_outbox.h"

#include <QObject>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
class CategoryRepository;
class ItemRepository;
class StaffPermissionService;
class StockTransactionRepository;
class SyncQueueRepository;
class TaxGroupRepository;
class UnitConversationRepository;
class UnitRepository;
class WarehousesItemsRepository;

namespace itemimport {

// One import: rows (cells by the mapping), the warehouse that receives the opening stock, and
// the codes shown to the user for the rows (drawn once per file; empty: drawn here).
struct ImportJob {
    std::vector<QStringList> rows;
    ColumnMapping mapping;
    QString warehouseId;
    ImportOptions options;
    std::vector<QString> shownCodes;
    // Written to the activity row: "csv" for a file, "bulk" for the editor.
    QString source = QStringLiteral("csv");
};

// The bulk editor's rows (cells in field order) as one import.
ImportJob bulkEditorJob(std::vector<QStringList> rows, QString warehouseId, bool autoCreateCategory);

// What one import did, for the toast and the callers.
struct ImportOutcome {
    bool failed = false;      // nothing was written
    QString error;            // why (failed only)
    int stored = 0;           // items written
    int skipped = 0;          // rows not written because of their errors
    QStringList reasons;      // "Row N: ..." of the first skipped rows (at most three)
    int sent = 0;             // items the server confirmed now
    int waiting = 0;          // items whose queue row waits for the next sync
    bool offline = false;
    std::vector<QString> itemIds; // the written items, in row order
    std::vector<QString> codes;   // their codes

    bool isError() const { return failed || stored == 0; }
    // The toast text in the current language.
    QString message() const;
};

// The prepared writes of an import (made from the lookups in memory, nothing written yet).
struct PreparedImport {
    std::vector<CategoryModel> newCategories;
    std::vector<UnitModel> newUnits;
    std::vector<UnitConversationModel> newConversions;
    std::vector<ItemSyncPayload> payloads;
    int skipped = 0;
    QStringList reasons;
};

// The error text of a file that could not be read.
QString readErrorText(const csvimport::CsvTable& table);
// Why the rows cannot be saved as they stand (the checks of the save button), or empty.
QString saveBlocker(bool fileLoaded, std::size_t rowCount, const QString& warehouseId, const ColumnMapping& mapping,
                    const CellMessages& messages);
// Writes imports of items. Each import is one transaction: new categories, units and
// conversions, the items, their stock rows and opening-stock movements, their queue rows and the
// activity row are stored together or not at all; the send to the server follows the commit.
// Imports started while one runs wait for their turn.
class ItemImportService : public QObject {
    Q_OBJECT
public:
    // What an import reads and writes through.
    struct Parts {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<CategoryRepository> categories;
        std::shared_ptr<UnitRepository> units;
        std::shared_ptr<UnitConversationRepository> conversions;
        std::shared_ptr<TaxGroupRepository> taxGroups;
        std::shared_ptr<ItemRepository> items;
        std::shared_ptr<WarehousesItemsRepository> stock;
        std::shared_ptr<StockTransactionRepository> movements;
        std::shared_ptr<SyncQueueRepository> queue;
        // Null in a program without the permission service: then nothing may be imported.
        std::shared_ptr<StaffPermissionService> permissions;
    };

    explicit ItemImportService(Parts parts);

    // The lookups of the company, with its live items' codes and names.
    Lookups loadLookups(const QString& companyId) const;

    // Checks the add_item right first: without it nothing is written.
    QCoro::Task<ImportOutcome> runImport(ImportJob job);
    // The local half of an import, in one transaction (no send). For dry runs `write` is false.
    ImportOutcome store(const ImportJob& job, bool write, std::vector<QString>* queueRows = nullptr,
                        std::vector<ItemSyncPayload>* payloads = nullptr);

    PreparedImport prepare(const ImportJob& job, Lookups& lookups, const QString& companyId) const;

    bool isRunning() const { return m_running; }

signals:
    void idle();
    // After each import that wrote items.
    void imported(int stored);

private:
    struct Written;
    Written writeAll(const PreparedImport& p, const QString& source) const;
    bool mayAddItems() const;

    const Parts m_parts;
    bool m_running = false;
    // The category and unit sends staged by the last store, sent after its commit.
    std::vector<StagedRecord> m_pendingMasters;
};

} // namespace itemimport
