/*
 * Reads a company's warehouses into a combo box with one preselected, and builds a back button
 * that closes the side panel around its owner.
 */
#include "screens/items/item_grid_screen_parts.h"

#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "composition/service_locator.h"
#include "widgets/common/right_side_modal.h"

#include <QComboBox>
#include <QToolButton>

void fillWarehouseChoices(QComboBox* box, const QString& companyId)
{
    const auto warehouses = getIt().create<WarehouseCubit>()->companyWarehouses(companyId);
    int chosen = -1;
    for (std::size_t i = 0; i < warehouses.size(); ++i) {
        box->addItem(warehouses[i].name, warehouses[i].id);
        // The first default wins: with defaults at positions 1 and 3, `chosen` stays 1.
        if (chosen < 0 && warehouses[i].isDefault)
            chosen = int(i);
    }
    if (chosen < 0 && !warehouses.empty())
        chosen = 0;
    // Without warehouses this is -1: nothing is selected and the current data is invalid.
    box->setCurrentIndex(chosen);
}

QToolButton* panelBackButton(QWidget* owner, const QString& objectName)
{
    auto* back = new QToolButton(owner);
    back->setObjectName(objectName);
    back->setText(QStringLiteral("←"));
    back->setToolTip(loc("back"));
    back->setAutoRaise(true);
    QObject::connect(back, &QToolButton::clicked, owner, [owner] { closeRightSideModal(owner); });
    return back;
}
