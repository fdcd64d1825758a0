#pragma once

#include "models/json_rules.h"
#include "models/server_record.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// One document-number series: the prefix put before the numbers of one document kind (type is the
// module code) for one company and financial year. A change builds a new value.
struct PrefixSettingsModel : ServerRecord<PrefixSettingsModel> {
    std::optional<QString> id;
    QString companyId;
    qint64 type = 0;
    QString financialYearId;
    QString prefix;
    std::optional<qint64> lastNumber;
    bool isSynced = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;

    // Throws JsonReadError on a missing or invalid created_at or a value of the wrong JSON type.
    static PrefixSettingsModel fromJson(const OrderedJson& json);
    // Throws JsonWriteError when the series has no id.
    OrderedJson toJson() const;

    auto equalityKey() const
    {
        return std::tuple(id, companyId, type, financialYearId, prefix, lastNumber, isSynced, dateKey(createdAt),
                          dateKey(updatedAt), dateKey(deletedAt));
    }
};

// Finds the live (not soft-deleted) prefix settings of an id; the document models take it so that they
// stay free of the database. Errors of the lookup pass through to the caller.
using PrefixSettingsLookup = std::function<std::optional<PrefixSettingsModel>(const QString& prefixId)>;

// "# " + prefix + number as documents show it; "N/A" stands in for a missing number.
QString formatDocumentNumber(const std::optional<QString>& prefix, const std::optional<QString>& number);
// The same for a document's own prefixId and number: the prefix is looked up only when prefixId is set.
QString formatDocumentNumber(const std::optional<QString>& prefixId, const std::optional<QString>& number,
                             const PrefixSettingsLookup& lookup);
