#include "models/stock_transfer_preview.h"

#include <cmath>

QString StockTransferPreviewRow::formatQuantity(double value)
{
    if (std::abs(value - std::round(value)) < 1e-9)
        return QString::number(qint64(std::llround(value)));
    return QString::number(value, 'f', 2);
}
