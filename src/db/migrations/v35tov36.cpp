#include "db/migrations/v35tov36.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/tables/additional_charges_table.h"

ORVANE_MIGRATION_STEP(36, migrateV35toV36)
{
    migrator.createTable(migrator.database().additionalCharges());
    migrator.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_additional_charges_sale_id ON additional_charges(sale_id)"));
    migrator.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_additional_charges_purchase_id ON additional_charges(purchase_id)"));
}
