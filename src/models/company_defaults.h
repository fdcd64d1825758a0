#pragma once

#include "models/account_model.h"
#include "models/stored_codes.h"
#include "models/warehouse_model.h"

#include <QDateTime>
#include <QString>

// The records every new company starts with, made at `now` and not yet synced.
namespace company_defaults {

// The company's default warehouse (type 1).
inline WarehouseModel warehouse(QString id, QString companyId, QString name, const QDateTime& now)
{
    return {.id = std::move(id), .companyId = std::move(companyId), .name = std::move(name), .type = 1,
            .isDefault = true, .version = 1, .createdAt = now, .updatedAt = now};
}

// The company's default Cash account (type 2).
inline AccountModel cashAccount(QString id, QString companyId, const QDateTime& now)
{
    return {.id = std::move(id), .companyId = std::move(companyId), .type = code(AccountType::cash), .name = QStringLiteral("Cash"),
            .initialBalanceDate = now, .isDefault = true, .createdAt = now, .updatedAt = now};
}

} // namespace company_defaults
