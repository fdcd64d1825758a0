#pragma once

class Migrator;

// Adds `item_type` and `is_line_item` to `items` (the step to schema version 30).
void migrateV29toV30(Migrator& migrator);
