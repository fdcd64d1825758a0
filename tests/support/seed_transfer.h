#pragma once

// The stock transfer the export and sheet tests write out: five boxes of "Kaju Katli, 500g"
// (code "00123") and two and a half of "Soan Papdi", whose code looks like a formula, from
// "Main Godown Surat" to "Ring Road Shop" on 7 March 2026.

#include "models/stock_transfer_preview.h"

#include <QDateTime>

#include <optional>

namespace test_support {

inline StockTransferPreviewData seedTransferPreview(std::optional<QString> firstDescription = std::nullopt)
{
    StockTransferPreviewData d;
    d.fromWarehouseName = QStringLiteral("Main Godown Surat");
    d.toWarehouseName = QStringLiteral("Ring Road Shop");
    d.transferDate = QDateTime(QDate(2026, 3, 7), QTime(0, 0));
    StockTransferPreviewRow a{.itemCode = QStringLiteral("00123"), .itemName = QStringLiteral("Kaju Katli, 500g"),
                              .description = std::move(firstDescription), .unit = QStringLiteral("box"), .available = 20, .transferred = 5,
                              .balance = 15};
    StockTransferPreviewRow b{.itemCode = QStringLiteral("=HYPERLINK(1)"), .itemName = QStringLiteral("Soan Papdi"), .available = 3.5,
                              .transferred = 2.5, .balance = 1};
    d.rows = {a, b};
    return d;
}

} // namespace test_support
