#include "screens/items/mobile/phone_item_pages.h"

#include "routes/route_table.h"
#include "screens/items/mobile/barcode_list_screen_mobile.h"

void installPhoneItemPages()
{
    static const bool installed = [] {
        RouteTable::installPhonePage(QStringLiteral("/barcode_list"), [](const QVariant&) { return new BarcodeListScreenMobile(); });
        return true;
    }();
    (void)installed;
}
