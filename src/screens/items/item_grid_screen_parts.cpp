#include "screens/items/warehouse_choice.h"

#include "db/repositories/warehouse_repository.h"
#include "service_locator.h"

#include <QComboBox>

void fillWarehouseChoices(QComboBox* box, const QString& companyId)
{
    const auto warehouses = getIt().get<WarehouseRepository>()->getWarehousesByCompany(companyId);
    int chosen = -1;
    for (std::size_t i = 0; i < warehouses.size(); ++i) {
        box->addItem(warehouses[i].name, warehouses[i].id);
        if (chosen < 0 && warehouses[i].isDefault)
            chosen = int(i);
    }
    if (chosen < 0 && !warehouses.empty())
        chosen = 0;
    box->setCurrentIndex(chosen);
}
