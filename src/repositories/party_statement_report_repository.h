#pragma once

#include "db/app_database.h"
#include "models/reports_model/party_statement_report_row.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One party's statement: every event of its ledger that moves what it owes, once each, as a debit
// (it owes more) or a credit (it owes less), in date order with a running balance.
//
// Events come from the party's live ledger transactions, by their type's module code: a sale bill,
// a purchase return, an opening balance to take and a payment out are debits; a purchase bill, a
// sale return, an opening balance to give and a payment in are credits; orders and quotations do
// not count. Money paid with a bill or return (its own cash, bank and cheque lines, not links, not
// bounced cheques) is the opposite entry; a payment's cheque that bounced takes the payment back
// by a "Cheque bounced" entry on the payment's own day, whenever it bounced.
// Documents are dated by their date, their payment lines by the payment date, other ledger
// transactions by their transaction date. With a start, the first row brings forward the balance of
// everything before it, so a statement without a start closes at the party's stored balance.
// Throws db::DatabaseException when a read fails.
class PartyStatementReportRepository {
public:
    explicit PartyStatementReportRepository(std::shared_ptr<AppDatabase> database);

    // The party as the statement names it, with the company it belongs to.
    struct Party {
        QString id;
        QString companyId;
        QString name;
        std::optional<QString> businessName;
        std::optional<QString> gstin;
    };
    std::optional<Party> findParty(const QString& partyId);

    // The statement of `partyId` in `companyId` from `from` to `to` (both included, either open).
    std::vector<PartyStatementReportRow> getPartyStatementReport(const QString& companyId, const QString& partyId,
                                                                 const std::optional<QDateTime>& from,
                                                                 const std::optional<QDateTime>& to);

private:
    std::shared_ptr<AppDatabase> m_db;
};
