// A bill dated 3 December and saved later writes everything beside it with the bill's date: its
// ledger entry (the party's list and its PDF), the cash paid with it and that cash's account
// entry (the account statement, the day book), and its stock movement (the item's movements).
// Every face shows 3 December; an edit that moves the bill's date moves them all with it.

#include "party_report_fixture.h"

#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/party_statement_report_cubit.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/stock_transaction_repository.h"

namespace {

class BackDatedBill : public PartyReportsTest {
protected:
    // The dates each face reads for the bill, the money paid with it and its stock.
    struct Faces {
        QDateTime ledger;              // the ledger entry (the party's list and its PDF)
        QDateTime partyList;           // the row of the party's list
        std::vector<QDateTime> lines;  // the statement's rows
        QDateTime paidLine;            // the cash line paid with the bill
        QDateTime accountEntry;        // the cash account's entry
        std::vector<QDateTime> movements;
        double dayBookMoneyIn = -1;    // the day book of the bill's day
    };
    Faces facesOf(const QString& party, const QString& bill, const QDate& day)
    {
        Faces f;
        const auto ledger = repo<TransactionRepository>()->getBySaleId(bill);
        EXPECT_TRUE(ledger.has_value());
        if (!ledger)
            return f;
        f.ledger = ledger->transactionDate.value_or(QDateTime());
        for (const auto& t : repo<TransactionRepository>()->listByParty(party))
            if (t.id == ledger->id)
                f.partyList = t.transactionDate.value_or(QDateTime());
        auto statement = getIt().create<PartyStatementReportCubit>();
        waitForTask(statement->fetchPartyStatementReport(std::nullopt, party, std::nullopt));
        if (const auto* loaded = std::get_if<PartyStatementReportLoaded>(&statement->state()))
            for (const auto& r : loaded->rows)
                f.lines.push_back(r.date);
        for (const auto& l : repo<TransactionPaymentRepository>()->listByTransaction(*ledger->id))
            f.paidLine = l.paymentDate;
        for (const auto& e : repo<AccountTransactionRepository>()->getByTransactionId(*ledger->id))
            if (!e.deletedAt)
                f.accountEntry = e.date;
        // As the item's movements list them (the sale's own read leaves the date out).
        for (const auto& m : repo<StockTransactionRepository>()->getTransactionsByItemId(QStringLiteral("item-a"), 100, 0))
            if (m.stockTransaction.saleId == bill && !m.stockTransaction.deletedAt)
                f.movements.push_back(m.stockTransaction.transactionDate.value_or(QDateTime()));
        auto book = getIt().create<DayBookReportCubit>();
        waitForTask(book->updateDate(QDateTime(day, QTime(0, 0))));
        if (const auto* loaded = std::get_if<DayBookReportLoaded>(&book->state()))
            f.dayBookMoneyIn = loaded->report.totalMoneyIn;
        return f;
    }
    static void expectAllOn(const Faces& f, const QDate& day, double paid)
    {
        EXPECT_EQ(f.ledger.toLocalTime().date(), day) << "the ledger entry";
        EXPECT_EQ(f.partyList.toLocalTime().date(), day) << "the party's list";
        EXPECT_EQ(f.lines.size(), 2u) << "the statement: the bill and the cash paid with it";
        for (const QDateTime& d : f.lines)
            EXPECT_EQ(d.toLocalTime().date(), day) << "a statement row";
        EXPECT_EQ(f.paidLine.toLocalTime().date(), day) << "the cash paid with the bill";
        EXPECT_EQ(f.accountEntry.toLocalTime().date(), day) << "the cash account's entry";
        ASSERT_EQ(f.movements.size(), 1u);
        EXPECT_EQ(f.movements.front().toLocalTime().date(), day) << "the stock movement";
        EXPECT_DOUBLE_EQ(f.dayBookMoneyIn, paid) << "the day book of the bill's day";
    }
};

TEST_F(BackDatedBill, EveryEntryBesideTheBillTakesItsDate)
{
    const QDate third(2026, 12, 3);
    const QString party = addParty(QStringLiteral("Joshi General Stores"), 1);
    // The editor hands its payment rows over dated as it saves them.
    const QDateTime saving = QDateTime::currentDateTime();
    ASSERT_NE(saving.date(), third);
    const QString bill = sale(2, QStringLiteral("B-9"), party, QDateTime(third, QTime(10, 30)), 250.0, 45.0,
                              {pay(1, 100.0, QStringLiteral("acc-cash"), saving)});
    ASSERT_FALSE(bill.isEmpty());
    {
        SCOPED_TRACE("saved");
        expectAllOn(facesOf(party, bill, third), third, 100.0);
    }

    // Moved to the 5th by an edit: everything moves with it.
    const QDate fifth(2026, 12, 5);
    SaleModel header = *repo<SaleRepository>()->getById(bill);
    header.orderDate = QDateTime(fifth, QTime(10, 30));
    std::vector<TransactionPaymentModel> paid = repo<TransactionPaymentRepository>()->listByTransaction(ledgerOfSale(bill));
    waitForTask(sales().updateSale(header, repo<SaleItemRepository>()->getBySaleId(bill), paid, Json::array(), {}));
    ASSERT_EQ(std::get_if<SaleFailure>(&sales().state()), nullptr);
    {
        SCOPED_TRACE("moved by an edit");
        const Faces f = facesOf(party, bill, fifth);
        expectAllOn(f, fifth, 100.0);
        EXPECT_DOUBLE_EQ(facesOf(party, bill, third).dayBookMoneyIn, 0.0) << "nothing is left on the 3rd";
    }
}

} // namespace
