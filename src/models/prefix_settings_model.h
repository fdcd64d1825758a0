#pragma once

// PrefixSettingsModel, declared in records/prefix_settings_model.json.
#include "models/records/prefix_settings_model.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Finds the live (not soft-deleted) prefix settings of an id; the document models take it so that they
// stay free of the database. Errors of the lookup pass through to the caller.
using PrefixSettingsLookup = std::function<std::optional<PrefixSettingsModel>(const QString& prefixId)>;

// "# " + prefix + number as documents show it; "N/A" stands in for a missing number.
QString formatDocumentNumber(const std::optional<QString>& prefix, const std::optional<QString>& number);
// The same for a document's own prefixId and number: the prefix is looked up only when prefixId is set.
QString formatDocumentNumber(const std::optional<QString>& prefixId, const std::optional<QString>& number,
                             const PrefixSettingsLookup& lookup);
