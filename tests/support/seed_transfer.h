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
    StockTransferPreviewRow a;
    a.itemCode = QStringLiteral("00123");
    a.itemName = QStringLiteral("Kaju Katli, 500g");
    a.description = std::move(firstDescription);
    a.unit = QStringLiteral("box");
    a.available = 20;
    a.transferred = 5;
    a.balance = 15;
    StockTransferPreviewRow b;
    b.itemCode = QStringLiteral("=HYPERLINK(1)");
    b.itemName = QStringLiteral("Soan Papdi");
    b.available = 3.5;
    b.transferred = 2.5;
    b.balance = 1;
    d.rows = {a, b};
    return d;
}

} // namespace test_support
