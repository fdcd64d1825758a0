#pragma once

#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class IdPickList;
class CommonDatePickerField;
class QLabel;
class QStackedWidget;
class QTableWidget;
class TablePaginationFooter;

// The details of one transfer: warehouses, date and one line per item, with the exports.
class TransferPreviewDialog : public QWidget {
    Q_OBJECT
public:
    TransferPreviewDialog(StockInternalTransferModel transfer, std::shared_ptr<StockTransactionHistoryCubit> cubit, QWidget* parent = nullptr);
    static QCoro::Task<void> show(QWidget* context, StockInternalTransferModel transfer, std::shared_ptr<StockTransactionHistoryCubit> cubit);
};

// The company's stock transfers, newest first, ten a page, filtered by a date range and a
// warehouse, with preview, export, print and delete (which puts the stock and batches back).
class StockTransactionHistoryScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit StockTransactionHistoryScreenDesktop(std::optional<int> menuIndex = std::nullopt, QWidget* parent = nullptr);
    std::shared_ptr<StockTransactionHistoryCubit> cubit() const { return m_cubit; }
    QCoro::Task<void> deleteTransfer(StockInternalTransferModel transfer);
    QTableWidget* table() const { return m_table; }

private:
    void render();
    void renderPage();
    QString warehouseName(const QString& id) const;

    std::optional<int> m_menuIndex;
    std::shared_ptr<StockTransactionHistoryCubit> m_cubit;
    std::vector<WarehouseModel> m_warehouses;
    int m_page = 0;
    IdPickList* m_range;
    CommonDatePickerField* m_start;
    CommonDatePickerField* m_end;
    IdPickList* m_warehouse;
    QStackedWidget* m_body;
    QTableWidget* m_table;
    TablePaginationFooter* m_pager;
    QLabel* m_errorText;
};
