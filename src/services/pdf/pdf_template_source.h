#pragma once

#include "models/pdf/item_table_column_config.h"
#include "models/pdf/pdf_template_models.h"

#include <QString>

#include <functional>
#include <optional>

// What a PDF reads of the invoice template settings: the settings of one document kind as they
// stand now (loaded once, then as the printer settings screen edits them) and the item-table
// columns. The composition root connects it to the template state holder.
struct PdfTemplateSource {
    std::function<std::optional<PdfTemplateSettingsData>(const QString& kindId)> settingsFor;
    std::function<ItemTableConfig()> itemTableConfig;
};
