#pragma once

class Migrator;

// Gives every synchronised table `version` and `has_conflict`, creates `conflicts` and
// `local_activity_logs` when missing, gives the sale batch picks their line column and creates any
// table an old file still lacks (the step to schema version 43).
void migrateV42toV43(Migrator& migrator);

// Rebuilds `sale_item_batches` with its `sale_item_id` column when the table lacks it, filling it
// from the old key (which held the line id). Files that reached version 43 before the column
// existed need this too, so it runs on every opening; it does nothing once the column is there.
void repairSaleItemBatchLines(Migrator& migrator);
