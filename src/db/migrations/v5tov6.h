#pragma once

class Migrator;

// Adds `adjust_detail` to `stock_transaction` (the step to schema version 6).
void migrateV5toV6(Migrator& migrator);
