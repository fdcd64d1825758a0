#pragma once

#include "screens/document_lists/document_editor_pages.h"

// Where the phone purchase editor stands in for the desktop one: the page the purchase-bill
// workspace route opens in the phone layout (one editor per bill, no tabs), and the editor pages
// the lists push (`desktop` builds them in the desktop layout).
class PurchaseEditorPhonePages {
public:
    static void install(DocumentEditorPages::Builder desktop);
};
