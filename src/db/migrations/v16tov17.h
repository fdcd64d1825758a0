#pragma once

class Migrator;

// Adds `purchase_id` to `stock_transaction` (the step to schema version 17).
void migrateV16toV17(Migrator& migrator);
