#include "models/warehouse_model.h"
#include "models/record_text.h"

#include "models/records/warehouse_model_json.inc"

int record_text::append(std::string& out, const WarehousesItemsModel& record, Without without)
{
    return kWarehousesItemsModelFields.writeText(out, record, without);
}

QString WarehouseModel::typeNameFrom(qint64 type)
{
    switch (type) {
    case 1: return QStringLiteral("Main Godown");
    case 2: return QStringLiteral("Retail Store");
    case 3: return QStringLiteral("Wholesale Store");
    case 4: return QStringLiteral("Distributor");
    case 5: return QStringLiteral("Assembly Plant");
    case 6: return QStringLiteral("Others");
    default: return QStringLiteral("Unknown");
    }
}
