#pragma once

class Migrator;

// Adds `sale_id` to `stock_transaction` (the step to schema version 25).
void migrateV24toV25(Migrator& migrator);
