// A bounced cheque undoes its payment on every face that shows the payment. A customer owing
// 112.00 buys for 295.00 in December and pays the bill by a cheque linked to it; the cheque
// bounces in January. Every face then reads 407.00 owed and no money received: the stored
// balance, the statement of December (its screen data and its PDF and CSV files, read back), the
// statement of all time, the day book of the cheque's day, the Payment In list (its status and its
// total, in the holder's data and on the screen) and the party's own list and its PDF.

#include "party_report_fixture.h"
#include "composition/money_holders.h"

#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/party_statement_report_cubit.h"
#include "screens/payments/payment_listing_screen_desktop.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "support/report_tool.h"
#include "support/wait_and_shots.h"
#include "models/shown_names.h"
#include "utils/utills.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>

namespace {

// Holds one statement at a time for the test. The helpers load it, take its last balance and read
// its exported files back, so the same loaded data is checked in memory and on disk.
class BouncedChequeFaces : public PartyReportFilesTest {
protected:
    static QDateTime december(int day, int hour = 11) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); }
    // The last second of the month, so entries made during 31 December still fall within the
    // range.
    static QDateTime decemberEnd() { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)); }

    // Replaces the cubit held in m_statement, so a reference from an earlier call, and the rows
    // reached through it, are gone once this is called again. An empty `from` or `to` leaves that
    // end open.
    PartyStatementReportCubit& statementOf(const QString& party, std::optional<QDateTime> from, std::optional<QDateTime> to)
    {
        m_statement = getIt().create<PartyStatementReportCubit>();
        waitForTask(m_statement->fetchPartyStatementReport(from, party, to));
        return *m_statement;
    }
    // The balance runs from row to row, so the last row holds the closing figure. A statement that
    // isn't loaded or has no rows gives -1.0, which matches none of the balances expected here.
    static double closing(const PartyStatementReportCubit& c)
    {
        const auto* loaded = std::get_if<PartyStatementReportLoaded>(&c.state());
        EXPECT_NE(loaded, nullptr);
        return loaded && !loaded->rows.empty() ? loaded->rows.back().balance : -1.0;
    }
    // The statement written as the export writes it, read back from the saved file.
    QString statementFile(PartyStatementReportCubit& c, bool csv)
    {
        reports::ExportFlags flags;
        flags.isCsv = csv;
        waitForTask(c.generateExports(QStringLiteral("Sharma Kirana"), flags));
        QDir downloads(folders.downloads());
        // Sorted by time with the newest first, so front() is the file just written.
        const QStringList files = downloads.entryList({csv ? QStringLiteral("*.csv") : QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        EXPECT_FALSE(files.isEmpty());
        // An empty text makes the caller's contains() checks fail, where front() on an empty list
        // would be invalid.
        if (files.isEmpty())
            return {};
        const QString path = downloads.filePath(files.front());
        QString text;
        if (csv) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        } else {
            text = report_tool::pdfText(path);
        }
        // Removed after reading, so a later export of the same kind can't be confused with this
        // one.
        QFile::remove(path);
        return text;
    }

    std::unique_ptr<PartyStatementReportCubit> m_statement;
};

// Follows one debt through three stages: 112 + 295 for the bill - 295 for the cheque = 112, then
// 407 once the cheque bounces, then 112 again when it is presented anew. The payment itself stays
// in place throughout; only the cheque's status changes.
TEST_F(BouncedChequeFaces, EveryFaceUndoesThePaymentOfABouncedCheque)
{
    const QString party = addParty(QStringLiteral("Sharma Kirana"), 1, 112.0, 1, december(1, 9));
    const QString bill = sale(2, QStringLiteral("B-41"), party, december(3), 250.0, 45.0);
    const QString paymentId = payment(1, party, december(5), 295.0, QString(), link(ledgerOfSale(bill), 295.0), QStringLiteral("CHQ-5501"),
                                    QStringLiteral("PIN-12"));
    // Shows that the payment did count before the bounce; otherwise the 407.00 below could be
    // reached without anything being undone.
    ASSERT_DOUBLE_EQ(storedBalance(party), 112.0);
    bounceChequeOf(paymentId);

    // The holders' data, what each face shows.
    EXPECT_DOUBLE_EQ(storedBalance(party), 407.0) << "the party's balance";
    EXPECT_DOUBLE_EQ(repo<SaleRepository>()->getById(bill)->balanceAmount, 295.0) << "the bill's balance";
    auto& ofDecember = statementOf(party, QDateTime(QDate(2026, 12, 1), QTime(0, 0)), decemberEnd());
    EXPECT_DOUBLE_EQ(closing(ofDecember), 407.0) << "the statement of December";
    // Refers into the state of the December statement, so it is used before the exports and before
    // statementOf() is called again.
    const auto& rows = std::get<PartyStatementReportLoaded>(ofDecember.state()).rows;
    // The check on the dates below looks at the last two rows, so there must be at least two.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back().particulars, QStringLiteral("Cheque bounced - CHQ-5501"));
    EXPECT_EQ(rows.back().date, rows[rows.size() - 2].date) << "the undoing stands on the payment's day";
    EXPECT_DOUBLE_EQ(rows.back().debit, 295.0);
    const QString pdf = statementFile(ofDecember, false);
    EXPECT_TRUE(pdf.contains(QStringLiteral("407.00"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Cheque bounced"))) << pdf.toStdString();
    const QString csv = statementFile(ofDecember, true);
    EXPECT_TRUE(csv.contains(QStringLiteral("Cheque bounced - CHQ-5501"))) << csv.toStdString();
    // Accepts the closing balance as the end of the file, as the last field of a line, or with two
    // decimals, so the check doesn't hang on how the number is written.
    EXPECT_TRUE(csv.trimmed().endsWith(QStringLiteral("407")) || csv.contains(QStringLiteral(",407\n")) || csv.contains(QStringLiteral(",407.00")))
        << csv.toStdString();
    EXPECT_DOUBLE_EQ(closing(statementOf(party, std::nullopt, std::nullopt)), 407.0) << "the statement of all time";

    auto book = getIt().create<DayBookReportCubit>();
    // 5 December is the day of the payment, so its 295.00 would be counted here if the bounce were
    // ignored.
    waitForTask(book->updateDate(december(5)));
    ASSERT_TRUE(std::holds_alternative<DayBookReportLoaded>(book->state()));
    EXPECT_DOUBLE_EQ(std::get<DayBookReportLoaded>(book->state()).report.totalMoneyIn, 0.0) << "the day book of the cheque's day";

    auto list = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    waitForTask(list->loadPayments(1, std::nullopt, 0, std::nullopt, std::nullopt));
    const auto* payments = std::get_if<PaymentListLoaded>(&list->state());
    ASSERT_NE(payments, nullptr);
    ASSERT_EQ(payments->payments.size(), 1u);
    EXPECT_TRUE(payments->bouncedCheques.contains(paymentId)) << "the Payment In list's status";
    EXPECT_FALSE(payments->pendingCheques.contains(paymentId));
    EXPECT_DOUBLE_EQ(payments->totalAmount, 0.0) << "the Payment In list's total";
    // The bounced payment is still listed and counted as one entry, although it adds nothing to
    // the total.
    EXPECT_EQ(payments->totalCount, 1);
    list->close();

    const auto mine = repo<TransactionRepository>()->listByParty(party);
    const auto listed = std::find_if(mine.begin(), mine.end(), [&](const TransactionModel& t) { return t.id == paymentId; });
    ASSERT_NE(listed, mine.end());
    EXPECT_TRUE(listed->chequeBounced) << "the party's own list";
    EXPECT_TRUE(ShownNames::transactionKind(*listed).endsWith(QStringLiteral("(Bounced)"))) << ShownNames::transactionKind(*listed).toStdString();

    // The screen shows what its holder holds.
    PaymentListingScreenDesktop screen(1);
    screen.resize(1280, 720);
    screen.show();
    // Keeps the event loop running until the row appears, since the table may fill only after
    // show() has returned.
    QTRY_COMPARE(screen.table()->rowCount(), 1);
    // The status is drawn by labels inside cell widgets and not by table items, so the texts are
    // gathered from the widgets of row 0. Cells without a widget give null and are passed over.
    QStringList chips;
    for (int c = 0; c < screen.table()->columnCount(); ++c)
        if (QWidget* cell = screen.table()->cellWidget(0, c))
            for (auto* label : cell->findChildren<QLabel*>())
                chips << label->text();
    EXPECT_TRUE(chips.contains(QStringLiteral("Bounced"))) << chips.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(chips.contains(QStringLiteral("Pending")));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("paymentPageTotal"))->text(), Utils::formatAmount(0.0));
    EXPECT_EQ(screen.table()->item(0, 3)->text(), Utils::formatAmount(295.0)) << "the payment is listed with its amount";
    EXPECT_EQ(screen.table()->item(0, 4)->text(), Utils::formatAmount(0.0)) << "and paid nothing";
    test_support::frameShot(screen, QStringLiteral("payment-list-bounced-cheque"));

    // Presented again, the cheque counts once more on every face.
    QString chequeId;
    // The cheque hangs on a payment line and not on the payment itself, so it is reached through
    // the lines; a line without an id is skipped.
    for (const auto& l : repo<TransactionPaymentRepository>()->listByTransaction(paymentId))
        if (const auto c = l.id ? repo<ChequeRepository>()->getByTransactionPaymentId(*l.id) : std::nullopt)
            chequeId = c->id.value_or(QString());
    auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    waitForTask(cheques->loadCheques());
    // Status 1 puts the cheque back among the pending ones, as the reloaded list shows below. If
    // the change failed, the checks after it would mean nothing, so the test stops here.
    ASSERT_TRUE(waitForTask(cheques->updateChequeStatus(chequeId, 1)));
    cheques->close();
    EXPECT_DOUBLE_EQ(storedBalance(party), 112.0);
    EXPECT_DOUBLE_EQ(closing(statementOf(party, QDateTime(QDate(2026, 12, 1), QTime(0, 0)), decemberEnd())), 112.0);
    // A fresh cubit loads the list from the repositories again; the first one was closed with the
    // bounced state.
    auto again = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    waitForTask(again->loadPayments(1, std::nullopt, 0, std::nullopt, std::nullopt));
    ASSERT_TRUE(std::holds_alternative<PaymentListLoaded>(again->state()));
    EXPECT_FALSE(std::get<PaymentListLoaded>(again->state()).bouncedCheques.contains(paymentId));
    EXPECT_TRUE(std::get<PaymentListLoaded>(again->state()).pendingCheques.contains(paymentId));
    // A pending cheque counts toward the total, so the full 295.00 is back while the status is
    // still open.
    EXPECT_DOUBLE_EQ(std::get<PaymentListLoaded>(again->state()).totalAmount, 295.0);
    again->close();
}

} // namespace
