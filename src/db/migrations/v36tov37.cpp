#include "db/migrations/v36tov37.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"

ORVANE_MIGRATION_STEP(37, migrateV36toV37)
{
    const QString sales = QStringLiteral("sales");
    upgrade::addColumnSql(migrator, sales, QStringLiteral("reference_notes"), QStringLiteral("reference_notes TEXT"));
    upgrade::addColumnSql(migrator, sales, QStringLiteral("advance_payment_note"), QStringLiteral("advance_payment_note TEXT"));
    upgrade::addColumnSql(migrator, sales, QStringLiteral("terms_and_conditions"), QStringLiteral("terms_and_conditions TEXT"));
    upgrade::addColumnSql(migrator, QStringLiteral("purchases"), QStringLiteral("terms_and_conditions"),
                          QStringLiteral("terms_and_conditions TEXT"));
}
