#pragma once

#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"
#include "models/company_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

class QWidget;

// The export of a stock transfer: the PDF, CSV and XLSX are the stock transfer designs of the
// report PDFs and spreadsheets.
class StockTransferExport {
public:
    // "stock_transfer_detail_<epoch ms>.<ext>".
    static QString fileName(const QString& extension);

    // The export of one transfer: checks the session and the company, builds the preview again,
    // then saves the chosen document where the user picks, or prints the PDF. Failures are told
    // in an error toast.
    static QCoro::Task<void> generateExport(QWidget* context, StockTransactionHistoryCubit* cubit, StockInternalTransferModel transfer,
                                            bool isPrint, bool isXlsx, bool isCsv);
};
