#include "db/migrations/v33to34.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/roles_table.h"
#include "db/tables/module_groups_table.h"
#include "db/tables/modules_table.h"
#include "db/tables/role_permissions_table.h"
#include "db/tables/staffs_table.h"
#include "db/tables/staff_companies_table.h"

ORVANE_MIGRATION_STEP(34, migrateV33toV34)
{
    migrator.createTable(migrator.database().roles());
    migrator.createTable(migrator.database().moduleGroups());
    migrator.createTable(migrator.database().modules());
    migrator.createTable(migrator.database().rolePermissions());
    migrator.createTable(migrator.database().staffs());
    migrator.createTable(migrator.database().staffCompanies());
    upgrade::addColumnSql(migrator, QStringLiteral("users"), QStringLiteral("user_type"),
                          QStringLiteral("user_type TEXT NOT NULL DEFAULT 'admin'"));
}
