#pragma once

class Migrator;

// Rebuilds `item_wholesale_prices` keeping its rows; the old `min_qty` becomes `min_quantity` (the step to schema version 8).
void migrateV7toV8(Migrator& migrator);
