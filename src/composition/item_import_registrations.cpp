/*
 * Registers the item import as a lazy singleton and gathers its database, repositories and send
 * queue when it is first asked for. Because nothing is resolved at registration, it can be
 * registered before the repositories it uses.
 */
#include "composition/item_import_registrations.h"

#include "db/app_database.h"
#include "db/sync_queue_repository.h"
#include "repositories/category_repository.h"
#include "repositories/item_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "composition/service_locator.h"
#include "services/item_import/item_import_service.h"
#include "services/staff_permission_service.h"

void registerItemImportServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<itemimport::ItemImportService>([] {
        // The factory captures nothing and asks the global registry, not the `locator` parameter.
        // A caller that passes another locator still gets parts from getIt().
        auto& registry = getIt();
        itemimport::ItemImportService::Parts parts;
        parts.database = registry.get<AppDatabase>();
        parts.categories = registry.get<CategoryRepository>();
        parts.units = registry.get<UnitRepository>();
        parts.conversions = registry.get<UnitConversationRepository>();
        parts.taxGroups = registry.get<TaxGroupRepository>();
        parts.items = registry.get<ItemRepository>();
        parts.stock = registry.get<WarehousesItemsRepository>();
        parts.movements = registry.get<StockTransactionRepository>();
        parts.queue = registry.get<SyncQueueRepository>();
        // A program without the permission service (a headless tool) may import nothing.
        if (registry.isRegistered<StaffPermissionService>())
            parts.permissions = registry.get<StaffPermissionService>();
        // The struct of shared pointers is moved in, so `parts` must not be read after this point.
        return std::make_shared<itemimport::ItemImportService>(std::move(parts));
    });
}
