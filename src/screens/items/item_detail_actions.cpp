/*
 * Holds two actions of the item detail screens: opening a clicked stock movement, and exporting
 * the item's stock as a workbook. Both finish after their caller may have been closed, so each
 * keeps `context` in a QPointer and looks at it again before using it or reporting back.
 */
#include "screens/items/item_detail_actions.h"

#include "screens/inventory/adjustment/adjust_stock_desktop.h"
#include "services/reports/item_stock_workbook.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "platform/logger/logger.h"
#include "composition/service_locator.h"
#include "widgets/common/common_snackbar.h"

#include <QPointer>

#include <exception>

void runItemMovementAction(QWidget* context, const ItemModel& item, const StockTransactionModel& m, const ItemHolders& holders,
                           std::function<void()> onSaved)
{
    if (m.transactionType == QStringLiteral("stock_adjustment")) {
        // Asked before the dialog data is put together; without the right nothing opens and
        // `onSaved` never runs.
        if (!itemsEnsureRight(QStringLiteral("stock_adjustment")))
            return;
        // The dialog gets a copy of the movement's values, with its id to say which one is
        // changed. A movement without a unit passes an empty text.
        const AdjustStockData d{.item = item,
                                .id = m.id,
                                .type = m.type,
                                .warehouse = m.warehouseId,
                                .transactionDate = m.transactionDate,
                                .unit = m.unitId.value_or(QString()),
                                .quantity = m.quantity,
                                .pricePerUnit = m.pricePerUnit,
                                .batchId = m.batchId};
        QPointer<QWidget> self(context);
        AdjustStockDesktop::show(context, d, holders.warehouses, holders.movements, [self, onSaved = std::move(onSaved)] {
            // Queued, so `onSaved` runs after the dialog's own callback has returned. The widget
            // is tested before posting, which needs a live receiver, and again when the call runs.
            // An empty `onSaved` is skipped.
            if (self)
                QMetaObject::invokeMethod(self, [self, onSaved] { if (self && onSaved) onSaved(); }, Qt::QueuedConnection);
        });
    } else if (m.transactionType == QStringLiteral("purchase")) {
        CommonSnackbar::showInfo(QStringLiteral("Purchase action triggered"));
    } else if (m.transactionType == QStringLiteral("sale")) {
        CommonSnackbar::showInfo(QStringLiteral("Sale action triggered"));
    } else {
        CommonSnackbar::showInfo(QStringLiteral("No action for this transaction type"));
    }
}

// `item` and `logTag` are taken by value because a coroutine's reference arguments could be gone
// by the time it resumes.
QCoro::Task<QString> writeItemStockWorkbook(QWidget* context, ItemWithRelational item, QString logTag)
{
    QPointer<QWidget> self(context);
    reports::ReportDocument document;
    try {
        document.source = getIt().get<reports::ItemStockWorkbookReader>()->read(item);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] XlsxRepository generateItemStockInfo error:") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(QStringLiteral("Failed to generate item details XLSX: ") + QString::fromUtf8(e.what()));
        co_return QString();
    }
    // A null `context` also stops here, before a file is offered.
    if (!self)
        co_return QString();
    auto writing = reports::writeDocumentSheet(self, std::move(document), reports::ReportFileFormat::xlsx, false, logTag);
    const QString path = co_await std::move(writing);
    // The path is held back once the widget is gone, even if the file was written, so the caller
    // treats it like a cancelled export.
    co_return self ? path : QString();
}
