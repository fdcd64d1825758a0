#include "screens/parties/export/party_statement_pdf.h"

#include "generated/app_localizations.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"

#include <QDateTime>
#include <QDir>

namespace party_statement_pdf {

MoneyPdfDocument build(const PartyModel& party, const std::vector<TransactionModel>& transactions)
{
    MoneyPdfDocument doc;
    doc.title = loc("msPartyStatement");
    doc.headerLines << SessionManager::getCompanyName().value_or(QString());
    const bool business = party.businessName && !party.businessName->trimmed().isEmpty();
    doc.headerLines << loc("msParty") + QStringLiteral(": ") + (business ? *party.businessName + QStringLiteral(" (") + party.name + QStringLiteral(")") : party.name);
    if (party.mobileNo && !party.mobileNo->isEmpty())
        doc.headerLines << loc("mobileNo") + QStringLiteral(": ") + *party.mobileNo;
    if (party.gstin && !party.gstin->isEmpty())
        doc.headerLines << loc("gstin") + QStringLiteral(": ") + *party.gstin;
    doc.headerLines << loc("date") + QStringLiteral(": ") + Utils::formatDate(QDateTime::currentDateTime(), QStringLiteral("dd/MM/yyyy"));
    doc.columns = QStringList{loc("date"), loc("type"), loc("msCode"), loc("msCredit"), loc("msDebit"), loc("msUnused")};
    doc.rightAligned = {3, 4, 5};
    double credit = 0.0;
    double debit = 0.0;
    for (const auto& t : transactions) {
        const bool isDebit = t.transactionType == 2;
        (isDebit ? debit : credit) += t.amount;
        const QString type = t.typeName && !t.typeName->isEmpty() ? *t.typeName : isDebit ? QStringLiteral("Debit") : QStringLiteral("Credit");
        doc.rows.push_back({Utils::formatDate(t.transactionDate.value_or(t.createdAt), QStringLiteral("dd/MM/yyyy"), true), type,
                            t.receiptNo.value_or(QStringLiteral("-")), isDebit ? QString() : Utils::formatAmount(t.amount),
                            isDebit ? Utils::formatAmount(t.amount) : QString(),
                            t.balanceAmount > 0 ? Utils::formatAmount(t.balanceAmount) : QStringLiteral("-")});
    }
    doc.footerLines << loc("msCredit") + QStringLiteral(": ") + Utils::formatAmount(credit);
    doc.footerLines << loc("msDebit") + QStringLiteral(": ") + Utils::formatAmount(debit);
    const double receivable = party.typeOfBalance == 1 ? party.totalBalance.value_or(0.0) : 0.0;
    doc.footerLines << loc("msToReceive") + QStringLiteral(": ") + Utils::formatAmount(receivable);
    if (party.typeOfBalance == 2)
        doc.footerLines << loc("msToPay") + QStringLiteral(": ") + Utils::formatAmount(party.totalBalance.value_or(0.0));
    return doc;
}

QString fileName(const PartyModel& party)
{
    return QStringLiteral("party_statement_") + money_pdf::safeFilePart(party.name) + QStringLiteral("_")
           + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".pdf");
}

std::optional<QString> partyDetailsPdf(const PartyModel& party, const std::vector<TransactionModel>& transactions)
{
    try {
        const QString path = QDir(Utils::fileTempPath()).filePath(fileName(party));
        money_pdf::writeFile(build(party, transactions), path);
        return path;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] statement PDF: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(QStringLiteral("Failed to generate statement: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

} // namespace party_statement_pdf
