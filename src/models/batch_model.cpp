#include "models/batch_model.h"
#include "models/record_text.h"

#include "models/records/batch_model_json.inc"

BatchModel BatchModel::create(const NewBatch& f)
{
    BatchModel m;
    m.id = newUuid();
    m.companyId = f.companyId;
    m.itemId = f.itemId;
    m.batchNumber = f.batchNumber;
    m.manufacturingDate = f.manufacturingDate;
    m.expiryDate = f.expiryDate;
    m.quantity = f.quantity;
    m.mrp = f.mrp;
    m.costPrice = f.costPrice;
    m.sellingPrice = f.sellingPrice;
    m.warehouseId = f.warehouseId;
    m.notes = f.notes;
    m.isSynced = false;
    return m;
}

int record_text::append(std::string& out, const BatchModel& record, Without without)
{
    return kBatchModelFields.writeText(out, record, without);
}

