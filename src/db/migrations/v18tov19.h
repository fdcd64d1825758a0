#pragma once

class Migrator;

// Brings `purchase_items` to its current form, keeping the purchase lines (the steps to schema versions 19 and 20).
void migrateV18toV19(Migrator& migrator);
void migrateV19toV20(Migrator& migrator);
