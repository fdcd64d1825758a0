#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One line of a stock transfer as its preview, PDF and sheet show it.
struct StockTransferPreviewRow {
    QString itemCode;
    QString itemName;
    std::optional<QString> description;
    QString unit;
    double available = 0.0;
    double transferred = 0.0;
    double balance = 0.0;
    // No decimals for whole numbers, else two ("5", "2.50").
    static QString formatQuantity(double value);
    QString formattedAvailable() const { return formatQuantity(available); }
    QString formattedTransferred() const { return formatQuantity(transferred); }
    QString formattedBalance() const { return formatQuantity(balance); }
};

struct StockTransferPreviewData {
    QString fromWarehouseName;
    QString toWarehouseName;
    QDateTime transferDate;
    std::vector<StockTransferPreviewRow> rows;
};
