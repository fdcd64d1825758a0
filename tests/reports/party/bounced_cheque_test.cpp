// A bounced cheque counts for nothing wherever it counted: a bill of 2,543 that a cheque of 1,000
// paid in part (on the bill itself, or through a payment in or out linked to it) has its 2,543
// open again, as unpaid, in its ledger, in its own row, on its printed invoice, in the day book,
// in the party's balance and statement, and in the bodies queued for the server; re-opening the
// cheque counts it again everywhere.

#include "party_report_fixture.h"
#include "composition/money_holders.h"

#include "composition/pdf_registrations.h"
#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/party_statement_report_cubit.h"
#include "repositories/state_repository.h"
#include "db/sync_queue_repository.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "support/report_tool.h"

#include <QTemporaryDir>

namespace {

struct BounceCase {
    const char* name;
    bool sale;           // a received cheque on a sale bill, else a paid cheque on a purchase bill
    bool throughPayment; // the cheque made a payment in or out linked to the bill, else paid with the bill
};

class BouncedChequeEverywhere : public PartyReportsTest, public ::testing::WithParamInterface<BounceCase> {
protected:
    void SetUp() override
    {
        PartyReportsTest::SetUp();
        auto& locator = getIt();
        if (!locator.isRegistered<StateRepository>())
            locator.registerLazySingleton<StateRepository>([db = database] { return std::make_shared<StateRepository>(db); });
        registerPdfServices(locator);
    }

    static QDateTime day() { return at(4, 10); }

    // What the party owes the business from the side's view (a supplier is owed: the sign turns).
    double owed(const BounceCase& c, const QString& party) { return c.sale ? storedBalance(party) : -storedBalance(party); }

    std::optional<TransactionModel> ledgerOf(const BounceCase& c, const QString& bill)
    {
        return c.sale ? repo<TransactionRepository>()->getBySaleId(bill) : repo<TransactionRepository>()->getByPurchaseId(bill);
    }
    double rowBalance(const BounceCase& c, const QString& bill)
    {
        return c.sale ? repo<SaleRepository>()->getById(bill)->balanceAmount : repo<PurchaseRepository>()->getById(bill)->balanceAmount;
    }

    // The printed invoice of the bill, as a reader finds it in the written file.
    QString invoiceText(const BounceCase& c, const QString& bill)
    {
        PdfDocumentData data;
        std::optional<DocumentKind> type;
        if (c.sale) {
            const auto s = repo<SaleRepository>()->getById(bill);
            data = PdfDataConverter(pdfConverterStores(getIt())).convertSaleOrderToPdfWithFetch(*s);
            type = DocumentKind::ofSale(s->type);
        } else {
            const auto p = repo<PurchaseRepository>()->getById(bill);
            data = PdfDataConverter(pdfConverterStores(getIt())).convertPurchaseOrderToPdfWithFetch(*p);
            type = DocumentKind::ofPurchase(p->type);
        }
        EXPECT_TRUE(type.has_value());
        PdfRepository pdf(pdfRepositoryParts(getIt()));
        const QByteArray bytes = pdf.renderInvoice(data, type.value_or(DocumentKind::saleBill), QStringLiteral("theme1"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("invoice.pdf"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        return report_tool::pdfText(file).remove(QChar(0x20B9));
    }

    // The day book of the cheque's day: the money the side took in (sale) or paid out (purchase).
    double dayMoney(const BounceCase& c)
    {
        auto book = getIt().create<DayBookReportCubit>();
        waitForTask(book->updateDate(day()));
        const auto* loaded = std::get_if<DayBookReportLoaded>(&book->state());
        EXPECT_NE(loaded, nullptr);
        if (!loaded)
            return -1;
        return c.sale ? loaded->report.totalMoneyIn : loaded->report.totalMoneyOut;
    }

    std::vector<PartyStatementReportRow> statement(const QString& party)
    {
        auto cubit = getIt().create<PartyStatementReportCubit>();
        waitForTask(cubit->fetchPartyStatementReport(std::nullopt, party, std::nullopt));
        const auto* loaded = std::get_if<PartyStatementReportLoaded>(&cubit->state());
        EXPECT_NE(loaded, nullptr);
        return loaded ? loaded->rows : std::vector<PartyStatementReportRow>{};
    }

    // The newest queued body of `type` for `recordId`.
    Json queuedBody(const QString& type, const QString& recordId)
    {
        Json body;
        for (const auto& row : repo<SyncQueueRepository>()->getAll())
            if (row.type == type && row.recordId.value_or(QString()) == recordId)
                body = Json::parse(row.payload.toStdString());
        return body;
    }

    // Everything that shows what the bill has open, checked against `open` (2,543 or 1,543).
    // `queued`: the cheque changed, so what it moved waits in the queue as it now stands.
    void expectEverywhere(const BounceCase& c, const QString& party, const QString& bill, const QString& chequePayer, double open,
                          bool queued, const char* where)
    {
        SCOPED_TRACE(where);
        const bool counts = open < 2543;
        const auto ledger = ledgerOf(c, bill);
        ASSERT_TRUE(ledger.has_value());
        EXPECT_DOUBLE_EQ(ledger->balanceAmount, open) << "the bill's ledger";
        EXPECT_EQ(ledger->paymentStatus, counts ? 2 : 1) << "the bill's status (Partial / Unpaid)";
        // The fixture's bills store no balance of their own; a cheque's change writes the bill's.
        if (queued)
            EXPECT_DOUBLE_EQ(rowBalance(c, bill), open) << "the bill's own row";
        EXPECT_DOUBLE_EQ(owed(c, party), open) << "the party's balance";

        const auto rows = statement(party);
        ASSERT_FALSE(rows.empty());
        EXPECT_NEAR(std::abs(rows.back().balance), open, 0.001) << "the statement's closing balance";
        const bool bouncedLine = std::any_of(rows.begin(), rows.end(), [](const PartyStatementReportRow& r) {
            return r.particulars.startsWith(QStringLiteral("Cheque bounced"));
        });
        EXPECT_EQ(bouncedLine, c.throughPayment && !counts) << "the statement's \"Cheque bounced\" line";

        EXPECT_DOUBLE_EQ(dayMoney(c), counts ? 1000.0 : 0.0) << "the day book";

        const QString invoice = invoiceText(c, bill);
        EXPECT_TRUE(invoice.contains(QStringLiteral("2,543.00"))) << invoice.toStdString();
        EXPECT_EQ(invoice.contains(QStringLiteral("1,000.00")), counts) << "the invoice's payments\n" << invoice.toStdString();
        EXPECT_EQ(invoice.contains(QStringLiteral("1,543.00")), counts) << "the invoice's balance\n" << invoice.toStdString();

        if (!queued)
            return;
        // The bill reaches the server as it now stands, its ledger with it, and so does the party.
        const Json bodyOfBill = queuedBody(c.sale ? QStringLiteral("sale_order") : QStringLiteral("purchase_order"), bill);
        ASSERT_TRUE(bodyOfBill.is_object()) << "no queued body of the bill";
        EXPECT_DOUBLE_EQ(bodyOfBill.value("balance_amount", -1.0), open) << bodyOfBill.dump();
        const Json billLedger = bodyOfBill.value("transaction", Json::object());
        EXPECT_DOUBLE_EQ(billLedger.value("balance_amount", -1.0), open);
        EXPECT_EQ(billLedger.value("payment_status", 0), counts ? 2 : 1);
        const Json bodyOfParty = queuedBody(QStringLiteral("party"), party);
        ASSERT_TRUE(bodyOfParty.is_object()) << "no queued body of the party";
        const Json& partyRecord = bodyOfParty.contains("party") ? bodyOfParty["party"] : bodyOfParty;
        EXPECT_NEAR(partyRecord.value("total_balance", -1.0), open, 0.001) << bodyOfParty.dump();
        const Json payment = queuedBody(QStringLiteral("payment"), chequePayer);
        ASSERT_TRUE(payment.is_object()) << "no queued body of the cheque's payment";
        EXPECT_NEAR(payment.value("updated_party", Json::object()).value("total_balance", -1.0), open, 0.001) << payment.dump();
        if (c.throughPayment) {
            const Json settled = payment.value("updated_linked_transactions", Json::array());
            ASSERT_TRUE(settled.is_array() && settled.size() == 1u) << payment.dump();
            EXPECT_EQ(settled[0].value("id", std::string()), ledger->id.value_or(QString()).toStdString());
            EXPECT_DOUBLE_EQ(settled[0].value("balance_amount", -1.0), open);
        }
    }
};

TEST_P(BouncedChequeEverywhere, TheBillIsOpenAgainWhereverTheChequeCounted)
{
    const BounceCase& c = GetParam();
    const QString party = addParty(c.sale ? QStringLiteral("Ganesh Traders") : QStringLiteral("Mahalaxmi Suppliers"), c.sale ? 1 : 2);
    const std::vector<TransactionPaymentModel> onBill =
        c.throughPayment ? std::vector<TransactionPaymentModel>{} : std::vector{pay(2, 1000.0, std::nullopt, day(), QStringLiteral("CHQ-1"))};
    const QString bill = c.sale ? sale(2, QStringLiteral("B-1"), party, day(), 2543.0, 0.0, onBill)
                                : purchase(2, QStringLiteral("PB-1"), party, day(), 2543.0, 0.0, onBill);
    ASSERT_FALSE(bill.isEmpty());
    const QString billLedger = ledgerOf(c, bill)->id.value_or(QString());
    const QString chequePayer = c.throughPayment
        ? payment(c.sale ? 1 : 2, party, day(), 1000.0, QString(), link(billLedger, 1000.0), QStringLiteral("CHQ-1"))
        : billLedger;
    expectEverywhere(c, party, bill, chequePayer, 1543.0, false, "the cheque pending");

    QString chequeId;
    for (const auto& l : repo<TransactionPaymentRepository>()->listByTransaction(chequePayer))
        if (l.paymentType == 2 && l.id)
            if (const auto cheque = repo<ChequeRepository>()->getByTransactionPaymentId(*l.id))
                chequeId = cheque->id.value_or(QString());
    ASSERT_FALSE(chequeId.isEmpty());
    auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    waitForTask(cheques->loadCheques());
    ASSERT_TRUE(waitForTask(cheques->updateChequeStatus(chequeId, 3)));
    expectEverywhere(c, party, bill, chequePayer, 2543.0, true, "the cheque bounced");

    // Presented again, the cheque counts once more everywhere.
    ASSERT_TRUE(waitForTask(cheques->updateChequeStatus(chequeId, 1)));
    expectEverywhere(c, party, bill, chequePayer, 1543.0, true, "the cheque re-opened");
    cheques->close();
}

INSTANTIATE_TEST_SUITE_P(Cheques, BouncedChequeEverywhere,
                         ::testing::Values(BounceCase{"ReceivedWithASaleBill", true, false},
                                           BounceCase{"ReceivedThroughAPaymentIn", true, true},
                                           BounceCase{"PaidWithAPurchaseBill", false, false},
                                           BounceCase{"PaidThroughAPaymentOut", false, true}),
                         [](const ::testing::TestParamInfo<BounceCase>& info) { return std::string(info.param.name); });

} // namespace
