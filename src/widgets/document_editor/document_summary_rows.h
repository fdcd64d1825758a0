#pragma once

#include "cubit/sale_editor/document_totals.h"
#include "models/stored_codes.h"
#include "generated/app_localizations.h"
#include "widgets/document_editor/document_summary_card.h"

#include <QString>

#include <vector>

// Where an editor's summary draws its rules and what its balance leaves out.
struct DocumentSummaryLayout {
    const char* subtotalText = "saleEdSubtotal";
    // The rule under the total stands above the paid row (else between it and the balance).
    bool dividerBeforePaid = true;
    // The rule under the total stays when no paid row follows (a quotation).
    bool dividerWithoutPaid = false;
    // An order's or bill's balance is the total less the advance and the linked payments (else
    // less the advance only).
    bool balanceLessLinks = false;
};

// The rows of a document editor's summary card from the editor's totals: subtotal, discount,
// the charges and their tax when there are charges, tax, round-off, total; then for a return
// what was received and the balance, for a quotation nothing, for the rest the advance and the
// balance.
template <typename Cubit, typename State>
std::vector<DocumentSummaryCard::Row> documentSummaryRows(const Cubit& c, const State& s, const DocumentSummaryLayout& layout)
{
    using Row = DocumentSummaryCard::Row;
    std::vector<Row> rows;
    rows.push_back({Row::Kind::amount, loc(layout.subtotalText), c.subtotal(), false, QStringLiteral("subtotalRow")});
    rows.push_back({Row::Kind::amount, loc("totalDiscount"), c.totalDiscount(), false, QStringLiteral("discountRow")});
    if (!s.additionalCharges.empty()) {
        rows.push_back({Row::Kind::amount, loc("saleEdAdditionalCharges"), c.extraChargesAmount(), false, QStringLiteral("chargesRow")});
        if (c.extraChargesTax() > 0)
            rows.push_back({Row::Kind::amount,
                            loc("saleEdAdditionalTax") + QStringLiteral(" (") + document_totals::chargeRateSumText(s.additionalCharges) + QStringLiteral("%)"),
                            c.extraChargesTax(), false, QStringLiteral("chargesTaxRow")});
    }
    rows.push_back({Row::Kind::amount, loc("totalTax"), c.totalTax() + c.extraChargesTax(), false, QStringLiteral("taxRow")});
    rows.push_back({Row::Kind::roundOff, loc("saleEdRoundOff"), c.roundOffAmount(), false, QStringLiteral("roundOffRow")});
    rows.push_back({Row::Kind::divider, {}, 0, false, {}});
    const double total = c.totalAmount();
    rows.push_back({Row::Kind::amount, loc("totalAmount"), total, true, QStringLiteral("totalRow")});
    const DocumentType type = s.opening.type;
    if (type == DocumentType::quotation) {
        if (layout.dividerWithoutPaid)
            rows.push_back({Row::Kind::divider, {}, 0, false, {}});
        return rows;
    }
    const bool isReturn = type == DocumentType::returnNote;
    const Row paid = isReturn ? Row{Row::Kind::amount, loc("saleEdTotalReceived"), c.totalReceivedAmount(), false, QStringLiteral("receivedRow")}
                              : Row{Row::Kind::amount, loc("advanceAmount"), c.advanceAmount(), false, QStringLiteral("advanceRow")};
    const double settled = isReturn || layout.balanceLessLinks ? c.totalReceivedAmount() : c.advanceAmount();
    if (layout.dividerBeforePaid)
        rows.push_back({Row::Kind::divider, {}, 0, false, {}});
    rows.push_back(paid);
    if (!layout.dividerBeforePaid)
        rows.push_back({Row::Kind::divider, {}, 0, false, {}});
    rows.push_back({Row::Kind::amount, loc("balanceAmount"), total - settled, true, QStringLiteral("balanceRow")});
    return rows;
}
