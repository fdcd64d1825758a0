#pragma once

#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"
#include "models/company_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

class QWidget;

// The stock transfer detail as CSV (UTF-8 with byte-order mark) and XLSX: the company block, the
// title, the two warehouses and the date, one line per item and a Total row. The builders throw
// std::runtime_error with "Failed to generate Stock Transfer Detail ...: " + cause. The PDF is the
// report PDFs' stock transfer design.
class StockTransferExport {
public:
    static QByteArray csv(const CompanyModel& company, const StockTransferPreviewData& data);
    static QByteArray xlsx(const CompanyModel& company, const StockTransferPreviewData& data);
    // "stock_transfer_detail_<epoch ms>.<ext>".
    static QString fileName(const QString& extension);

    // The export of one transfer: checks the session and the company, builds the preview again,
    // then saves the chosen document where the user picks, or prints the PDF. Failures are told
    // in an error toast.
    static QCoro::Task<void> generateExport(QWidget* context, StockTransactionHistoryCubit* cubit, StockInternalTransferModel transfer,
                                            bool isPrint, bool isXlsx, bool isCsv);
};
