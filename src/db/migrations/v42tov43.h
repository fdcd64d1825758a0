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

// Gives `sync_queue` its `record_id` column (the id of the record a queued body carries, looked up
// by index instead of a text search of every payload). The rows queued before it have none; the
// outbox fills them in at its first look-up, as only it knows where each type keeps its id. Runs on
// every opening, like the repair above; it does nothing once the column is there.
void addSyncQueueRecordColumn(Migrator& migrator);
