#pragma once

#include "db/table_base.h"

#include <QHash>
#include <QString>

class Migrator;

// Schema changes of the upgrade steps beyond the migrator's own: guarded column additions and a
// rebuild that keeps every row. Failures throw db::DatabaseException.
namespace upgrade {

// Adds the declared column when the table exists and lacks it. A table an old file never had is
// left to the last step, which creates every missing table in its current form.
void addColumn(Migrator& migrator, const db::TableBase& table, const QString& column);
// As addColumn, with the step's own definition text ("reference_notes TEXT").
void addColumnSql(Migrator& migrator, const QString& table, const QString& column, const QString& definition);

// True when the table has the column and it is declared NOT NULL.
bool isNotNull(Migrator& migrator, const QString& table, const QString& column);

// Replaces the table by its current form and copies its rows over. Columns are matched by name
// (`sourceOf` maps a new column to its old name); a NULL or missing value in a NOT NULL column
// takes the column's SQL default, else the empty text, 0, or the current time for date-times, so
// that no old row blocks the upgrade. The old rows pass through `temporaryName`, which is dropped
// at the end; the table's own indices are made again on the new form. A missing table is created.
void rebuildKeepingRows(Migrator& migrator, const db::TableBase& table, const QString& temporaryName,
                        const QHash<QString, QString>& sourceOf = {});

} // namespace upgrade
