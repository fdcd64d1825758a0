#pragma once

class Migrator;

// Adds `transaction_date` to `stock_transaction` (the step to schema version 4).
void migrateV3toV4(Migrator& migrator);
