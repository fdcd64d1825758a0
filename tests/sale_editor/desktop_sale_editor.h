#pragma once

#include "sale_editor_fixture.h"

#include "screens/sale_editor/create_sale_order_screen_desktop.h"

#include <memory>

// The desktop sale editor opened as a tab shows it (1366 x 700), once its warehouses and its
// document number have loaded.
inline std::unique_ptr<CreateSaleOrderScreenDesktop> openDesktopSaleEditor(SaleEditorOpening o)
{
    auto screen = std::make_unique<CreateSaleOrderScreenDesktop>(o);
    screen->resize(1366, 700);
    screen->show();
    EXPECT_TRUE(waitUntil([&] { return !screen->cubit()->state().warehouses.empty() && !screen->cubit()->state().orderNo.isEmpty()
                                       && screen->cubit()->state().orderNo != loc("saleEdGenerating"); }));
    return screen;
}
