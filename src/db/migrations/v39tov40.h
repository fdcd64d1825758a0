#pragma once

class Migrator;

// Creates the batch tables with their indices and adds `batch_id` to `stock_transaction` (the step to schema version 40).
void migrateV39toV40(Migrator& migrator);
