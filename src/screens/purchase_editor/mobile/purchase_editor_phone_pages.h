#pragma once

#include "cubit/purchase_editor/purchase_editor_state.h"
#include "widgets/document_editor/document_editor_pages.h"

// Where the phone purchase editor stands in for the desktop one: the page the purchase-bill
// workspace route opens in the phone layout (one editor per bill, no tabs), and the editor pages
// the lists push (`desktop` builds them in the desktop layout).
// What the purchase editor of either layout opens with for a request from the lists.
PurchaseEditorOpening purchaseEditorOpening(const DocumentEditorRequest& request);

class PurchaseEditorPhonePages {
public:
    static void install(DocumentEditorPages::Builder desktop);
};
