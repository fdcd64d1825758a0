#pragma once

#include "cubit/document_list/document_list_controller.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "composition/service_locator.h"

// What the program builds a document list, a line grid and the document editors with, from the
// registry.
inline DocumentListController::Parts listParts()
{
    return std::move(*getIt().create<DocumentListController::Parts>());
}

inline OrderItemTableState::Parts gridParts()
{
    return std::move(*getIt().create<OrderItemTableState::Parts>());
}

inline SaleEditorCubit::Parts saleEditorParts()
{
    return std::move(*getIt().create<SaleEditorCubit::Parts>());
}

inline PurchaseEditorCubit::Parts purchaseEditorParts()
{
    return std::move(*getIt().create<PurchaseEditorCubit::Parts>());
}
