#include "screens/printer_settings/template_kinds.h"

#include "generated/app_localizations.h"

std::vector<TemplateKindOption> templateKindOptions()
{
    return {{QStringLiteral("purchase_order"), loc("printingKindPurchaseOrder")},
            {QStringLiteral("purchase_bill"), loc("printingKindPurchaseBill")},
            {QStringLiteral("purchase_return"), loc("printingKindPurchaseReturn")},
            {QStringLiteral("sale_order"), loc("printingKindSaleOrder")},
            {QStringLiteral("sale_bill"), loc("printingKindSaleBill")},
            {QStringLiteral("sale_return"), loc("printingKindSaleReturn")},
            {QStringLiteral("quotation"), loc("printingKindQuotation")}};
}
