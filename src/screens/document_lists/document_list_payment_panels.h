#pragma once

#include "screens/document_lists/document_list_flows.h"

// The bills' and returns' payment actions on the payment screens: "Receive/Make Payment" opens
// the payment entry with the row's document linked, "Payment History" the payments that settled it.
class DocumentListPaymentPanels {
public:
    // Installs the payment screens' panels unless other ones are installed.
    static void installDefault();
    static DocumentPaymentPanels panels();
};
