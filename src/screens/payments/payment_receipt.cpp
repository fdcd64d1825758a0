#include "screens/payments/payment_receipt.h"

#include "db/repositories/transaction_payment_repository.h"
#include "db/repositories/transaction_repository.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"

#include <QDateTime>
#include <QPointer>

namespace payment_receipt {

MoneyPdfDocument build(const TransactionModel& payment, qint64 paymentType)
{
    MoneyPdfDocument doc;
    doc.title = paymentType == 1 ? loc("msPayReceiptTitleIn") : loc("msPayReceiptTitleOut");
    doc.headerLines << SessionManager::getCompanyName().value_or(QString());
    const QString party = payment.partyBusinessName && !payment.partyBusinessName->isEmpty() ? *payment.partyBusinessName
                                                                                              : payment.partyName.value_or(QString());
    doc.headerLines << loc("msParty") + QStringLiteral(": ") + party;
    doc.headerLines << loc("msPayReceiptNumber") + QStringLiteral(": ") + payment.prefix.value_or(QString())
                           + payment.receiptNo.value_or(QStringLiteral("N/A"));
    doc.headerLines << loc("date") + QStringLiteral(": ") + Utils::formatDate(payment.transactionDate.value_or(payment.createdAt), QStringLiteral("dd/MM/yyyy"), true);
    doc.columns = QStringList{loc("msLinkRefNo"), loc("type"), loc("msLinkLinkedAmount")};
    doc.rightAligned = {2};
    const QString id = payment.id.value_or(QString());
    auto transactions = getIt().get<TransactionRepository>();
    for (const auto& line : getIt().get<TransactionPaymentRepository>()->listByPaymentTransactionId(id)) {
        if (line.transactionId == id)
            continue;
        auto doc_ = transactions->getById(line.transactionId);
        if (!doc_)
            continue;
        doc.rows.push_back({doc_->prefix.value_or(QString()) + doc_->receiptNo.value_or(QStringLiteral("N/A")),
                            doc_->typeName.value_or(QString()), Utils::formatAmount(line.amount)});
    }
    doc.footerLines << loc("totalAmount") + QStringLiteral(": ") + Utils::formatAmount(payment.amount);
    doc.footerLines << loc("msPayUnlinked") + QStringLiteral(": ") + Utils::formatAmount(payment.balanceAmount);
    return doc;
}

QString fileName(const TransactionModel& payment, qint64 paymentType)
{
    return (paymentType == 1 ? QStringLiteral("payment_in") : QStringLiteral("payment_out")) + QStringLiteral("_")
           + money_pdf::safeFilePart(payment.partyName.value_or(QStringLiteral("party"))) + QStringLiteral("_")
           + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".pdf");
}

QCoro::Task<void> downloadPaymentPdf(QWidget* context, TransactionModel payment, qint64 paymentType, bool print)
{
    QPointer<QWidget> ctx(context);
    try {
        const MoneyPdfDocument doc = build(payment, paymentType);
        if (print) {
            money_pdf::print(ctx, doc);
        } else {
            QStringList extensions;
            extensions << QStringLiteral("pdf");
            QByteArray bytes = money_pdf::render(doc);
            QString name = fileName(payment, paymentType);
            co_await Utils::userSpecificDownload(extensions, bytes, name);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Payment] receipt PDF failed: ") + QString::fromUtf8(e.what()));
        if (ctx)
            CommonSnackbar::showError(loc("msPdfFailed"));
    }
}

} // namespace payment_receipt
