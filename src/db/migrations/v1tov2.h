#pragma once

class Migrator;

// Rebuilds `items` in its current form, keeping its rows (the steps to schema versions 2 and 3).
void migrateV1toV2(Migrator& migrator);
void migrateV2toV3(Migrator& migrator);
