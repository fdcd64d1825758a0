#include "db/migrations/v32tov33.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/tables/expense_categories_table.h"
#include "db/tables/expenses_table.h"
#include "db/tables/recurring_expenses_table.h"

ORVANE_MIGRATION_STEP(33, migrateV32toV33)
{
    migrator.createTable(migrator.database().expenseCategories());
    migrator.createTable(migrator.database().expenses());
    migrator.createTable(migrator.database().recurringExpenses());
}
