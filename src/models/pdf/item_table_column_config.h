#pragma once

#include "models/json_rules.h"

#include <QString>

#include <vector>

// One column of the invoice item table, recognised by its fixed key.
struct ItemTableColumn {
    QString key;
    QString label;
    QString category = QStringLiteral("core"); // "core", "item" or "pricing"
    bool isEnabled = false;
    bool isMandatory = false;
    int order = 0;

    struct Patch {
        std::optional<QString> category;
        std::optional<bool> isEnabled;
        std::optional<bool> isMandatory;
        std::optional<int> order;
    };

    // Strict: throws JsonReadError without a "key"/"label" text or with a present value of the
    // wrong JSON type ("isEnabled" must be a JSON boolean, "order" a whole number).
    static ItemTableColumn fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    // key and label are kept.
    ItemTableColumn copyWith(const Patch& patch) const;

    bool operator==(const ItemTableColumn&) const = default;
};

// The configurable columns of the invoice item table, shared by the PDF layouts, the preview and
// the line-item grid of the editors.
struct ItemTableConfig {
    std::vector<ItemTableColumn> columns;

    // The 26 known columns; the twelve from "sr_no" to "line_total" are enabled.
    static ItemTableConfig defaultConfig();
    // Merges a stored configuration onto the default columns: unknown keys are dropped, known ones
    // keep their stored label, enabled flag and order (category from the default, never
    // mandatory), missing defaults are appended numbered on. Throws JsonReadError as
    // ItemTableColumn::fromJson, or when "columns" is not an array of objects.
    static ItemTableConfig fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    // Enabled or mandatory columns, stably sorted by ascending order.
    std::vector<ItemTableColumn> enabledColumns() const;

    bool operator==(const ItemTableConfig&) const = default;
};
