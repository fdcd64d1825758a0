#pragma once

class Migrator;

// Creates the party, account and ledger tables; adds `remark` and `unit` to `stock_internal_transfer_item` (the step to schema version 13).
void migrateV12toV13(Migrator& migrator);
