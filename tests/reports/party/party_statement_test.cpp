// A party's statement: each ledger event once, dated by its document or its own date, amounts with
// tax, and a running balance that ends where the program's stored balance stands.

#include "party_report_fixture.h"

#include "cubit/reports/party_statement_report_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "repositories/sale_item_repository.h"

#include <cmath>

namespace {

struct Line {
    const char* voucherType;
    double debit;
    double credit;
    double balance;
};

// One party's books, written through the program's holders; the statement's lines worked by hand.
struct Books {
    const char* name;
    std::function<QString(PartyReportsTest&)> write; // the party's id
    std::vector<Line> lines;
};

class PartyStatement : public PartyReportsTest {
protected:
    void TearDown() override
    {
        cubit.reset();
        PartyReportsTest::TearDown();
    }

    std::unique_ptr<PartyStatementReportCubit> cubit;

    void makeCubit() { cubit = getIt().create<PartyStatementReportCubit>(); }

    const PartyStatementReportLoaded& load(const QString& party, std::optional<QDateTime> from = std::nullopt,
                                           std::optional<QDateTime> to = std::nullopt)
    {
        makeCubit();
        waitForTask(cubit->fetchPartyStatementReport(from, party, to));
        if (const auto* f = std::get_if<PartyStatementReportFailure>(&cubit->state()))
            ADD_FAILURE() << "statement failed: " << f->message.toStdString();
        static const PartyStatementReportLoaded empty;
        const auto* loaded = std::get_if<PartyStatementReportLoaded>(&cubit->state());
        return loaded ? *loaded : empty;
    }

    static void expectLines(const std::vector<PartyStatementReportRow>& rows, const std::vector<Line>& lines)
    {
        ASSERT_EQ(rows.size(), lines.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "line " << i << " " << rows[i].particulars.toStdString());
            EXPECT_EQ(rows[i].voucherType, QString::fromLatin1(lines[i].voucherType));
            EXPECT_DOUBLE_EQ(rows[i].debit, lines[i].debit);
            EXPECT_DOUBLE_EQ(rows[i].credit, lines[i].credit);
            EXPECT_DOUBLE_EQ(rows[i].balance, lines[i].balance);
            if (i > 0)
                EXPECT_LE(rows[i - 1].date, rows[i].date);
        }
    }
};

// Ramesh: an opening balance to take, two bills (with tax, paise, money paid with them), an order
// and a quotation (not his debts), a return with a cash refund, a payment linked to a bill, a
// payment and a bill's payment whose cheques bounced, a deleted bill, a refund paid out to him and
// a bill whose payment was edited down.
QString writeCustomer(PartyReportsTest& t)
{
    const QString ramesh = t.addParty(QStringLiteral("Ramesh Traders"), 1, 1000.0, 1, PartyReportsTest::at(4, 1, 9),
                                      QStringLiteral("24ABCDE1234F1Z5"));
    const auto at = [](int d, int h) { return PartyReportsTest::at(4, d, h); };
    const QString b1 = t.sale(2, QStringLiteral("B-1"), ramesh, at(5, 10), 10000.0, 1800.55,
                              {PartyReportsTest::pay(1, 2000.0, QStringLiteral("acc-cash"), at(5, 10))});
    t.sale(1, QStringLiteral("SO-1"), ramesh, at(6, 10), 5000.0, 0.0, {PartyReportsTest::pay(1, 500.0, QStringLiteral("acc-cash"), at(6, 10))});
    t.sale(4, QStringLiteral("Q-1"), ramesh, at(6, 11), 3000.0, 0.0);
    t.sale(3, QStringLiteral("SR-1"), ramesh, at(10, 10), 1000.0, 180.0, {PartyReportsTest::pay(1, 180.0, QStringLiteral("acc-cash"), at(10, 10))},
           b1);
    t.payment(1, ramesh, at(15, 10), 4000.0, QStringLiteral("acc-bank"), PartyReportsTest::link(t.ledgerOfSale(b1), 3000.0));
    const QString chequePayment = t.payment(1, ramesh, at(18, 10), 500.0, QString(), PartyReportsTest::Json::array(), QStringLiteral("CHQ-77"));
    const QString b2 = t.sale(2, QStringLiteral("B-2"), ramesh, at(20, 10), 2000.0, 360.0,
                              {PartyReportsTest::pay(2, 360.0, std::nullopt, at(20, 10), QStringLiteral("CHQ-88"))});
    t.bounceChequeOf(t.ledgerOfSale(b2));
    const QString b3 = t.sale(2, QStringLiteral("B-3"), ramesh, at(22, 10), 999.0, 0.0);
    EXPECT_TRUE(waitForTask(t.sales().deleteSaleOrder(b3)).has_value());
    t.payment(2, ramesh, at(25, 10), 300.0, QStringLiteral("acc-cash"));
    const QString b4 = t.sale(2, QStringLiteral("B-4"), ramesh, at(26, 10), 1000.0, 0.0,
                              {PartyReportsTest::pay(1, 1000.0, QStringLiteral("acc-cash"), at(26, 10))});
    SaleModel header = *t.repo<SaleRepository>()->getById(b4);
    waitForTask(t.sales().updateSale(header, t.repo<SaleItemRepository>()->getBySaleId(b4),
                                     {PartyReportsTest::pay(1, 400.0, QStringLiteral("acc-cash"), at(26, 10))}, PartyReportsTest::Json::array(),
                                     {}));
    t.bounceChequeOf(chequePayment);
    return ramesh;
}

const std::vector<Line> kCustomerLines{
    {"Opening Balance", 1000.0, 0.0, 1000.0},  // 1 Apr
    {"Sale", 11800.55, 0.0, 12800.55},         // B-1 with its tax
    {"Receipt", 0.0, 2000.0, 10800.55},        // cash with B-1
    {"Sale Return", 0.0, 1180.0, 9620.55},     // SR-1
    {"Payment", 180.0, 0.0, 9800.55},          // cash refunded with SR-1
    {"Receipt", 0.0, 4000.0, 5800.55},         // payment in (3,000 of it linked to B-1: counted once)
    {"Receipt", 0.0, 500.0, 5300.55},          // cheque CHQ-77
    {"Payment", 500.0, 0.0, 5800.55},          // CHQ-77 bounced (on its payment's day, whenever it bounced)
    {"Sale", 2360.0, 0.0, 8160.55},            // B-2 (its cheque bounced: nothing paid)
    {"Payment", 300.0, 0.0, 8460.55},          // refund paid out
    {"Sale", 1000.0, 0.0, 9460.55},            // B-4
    {"Receipt", 0.0, 400.0, 9060.55},          // B-4's payment as edited
};

// Mahalaxmi: an opening balance to give, a bill paid in part by bank, an order, a return with a
// cash refund received, a payment out and a refund paid in by the supplier.
QString writeSupplier(PartyReportsTest& t)
{
    const QString supplier = t.addParty(QStringLiteral("Mahalaxmi Suppliers"), 2, 500.0, 2, PartyReportsTest::at(4, 1, 9));
    const auto at = [](int d, int h) { return PartyReportsTest::at(4, d, h); };
    t.purchase(2, QStringLiteral("PB-1"), supplier, at(3, 10), 5000.0, 250.25, {PartyReportsTest::pay(3, 1000.0, QStringLiteral("acc-bank"), at(3, 10))});
    t.purchase(1, QStringLiteral("PO-1"), supplier, at(4, 10), 2000.0, 0.0);
    t.purchase(3, QStringLiteral("PR-1"), supplier, at(8, 10), 500.0, 25.0, {PartyReportsTest::pay(1, 25.0, QStringLiteral("acc-cash"), at(8, 10))});
    t.payment(2, supplier, at(12, 10), 3000.0, QStringLiteral("acc-cash"));
    t.payment(1, supplier, at(14, 10), 100.0, QStringLiteral("acc-cash"));
    return supplier;
}

const std::vector<Line> kSupplierLines{
    {"Opening Balance", 0.0, 500.0, -500.0},
    {"Purchase", 0.0, 5250.25, -5750.25},
    {"Payment", 1000.0, 0.0, -4750.25},
    {"Purchase Return", 525.0, 0.0, -4225.25},
    {"Receipt", 0.0, 25.0, -4250.25},
    {"Payment", 3000.0, 0.0, -1250.25},
    {"Receipt", 0.0, 100.0, -1350.25},
};

TEST_F(PartyStatement, EachLedgerEventOnceClosingAtTheStoredBalance)
{
    const std::vector<Books> cases{{"customer", writeCustomer, kCustomerLines}, {"supplier", writeSupplier, kSupplierLines}};
    for (const Books& books : cases) {
        SCOPED_TRACE(books.name);
        const QString party = books.write(*this);
        const PartyStatementReportLoaded& loaded = load(party);
        expectLines(loaded.rows, books.lines);
        EXPECT_EQ(loaded.totalCount, qint64(loaded.rows.size()));
        ASSERT_FALSE(loaded.rows.empty());
        EXPECT_NEAR(loaded.rows.back().balance, storedBalance(party), 0.001);
        double debit = 0, credit = 0;
        for (const auto& r : loaded.rows) {
            debit += r.debit;
            credit += r.credit;
        }
        EXPECT_NEAR(debit - credit, storedBalance(party), 0.001);
    }
}

TEST_F(PartyStatement, DatesOfDocumentsAndPaymentsAndTheBalanceBroughtForward)
{
    const QString ramesh = writeCustomer(*this);
    struct Period {
        const char* name;
        std::optional<QDateTime> from;
        std::optional<QDateTime> to;
        std::optional<double> broughtForward; // the opening row, when the period has a start
        std::size_t lines;                    // after the opening row
        double closing;
    };
    const std::vector<Period> periods{
        {"the first ten days", std::nullopt, at(4, 9, 23, 59), std::nullopt, 3, 10800.55},
        // Saved in December, dated in April: the document and payment dates decide.
        // The bounced cheque of the 18th is undone on the 18th: no period holds one without the other.
        {"10 to 20 April", at(4, 10, 0), at(4, 20, 23, 59), 10800.55, 6, 8160.55},
        {"from May on", at(5, 1, 0), std::nullopt, 9060.55, 0, 9060.55},
        {"a day without events", at(4, 2, 0), at(4, 4, 23, 59), 1000.0, 0, 1000.0},
        // Nothing lies before the start: the party's own opening row comes first, no row of 0.00.
        {"from March on", at(3, 1, 0), std::nullopt, std::nullopt, 12, 9060.55},
    };
    for (const Period& p : periods) {
        SCOPED_TRACE(p.name);
        const PartyStatementReportLoaded& loaded = load(ramesh, p.from, p.to);
        EXPECT_EQ(loaded.from, p.from);
        EXPECT_EQ(loaded.to, p.to);
        std::size_t first = 0;
        if (p.broughtForward) {
            ASSERT_FALSE(loaded.rows.empty());
            EXPECT_EQ(loaded.rows.front().voucherType, QStringLiteral("Opening"));
            EXPECT_DOUBLE_EQ(loaded.rows.front().balance, *p.broughtForward);
            EXPECT_DOUBLE_EQ(loaded.rows.front().debit, *p.broughtForward);
            first = 1;
        }
        ASSERT_EQ(loaded.rows.size(), first + p.lines);
        for (std::size_t i = first; i < loaded.rows.size(); ++i) {
            if (p.from)
                EXPECT_GE(loaded.rows[i].date, *p.from);
            if (p.to)
                EXPECT_LE(loaded.rows[i].date, *p.to);
        }
        EXPECT_DOUBLE_EQ(loaded.rows.back().balance, p.closing);
    }
}

TEST_F(PartyStatement, NumbersTypesAndPaymentModesOfTheLines)
{
    PrefixSettingsCompanion prefix = PrefixSettingsCompanion::insert(kCompany, 2, QStringLiteral("fy-1"), QStringLiteral("INV-"));
    prefix.id = QStringLiteral("pre-inv");
    database->insert(database->prefixSettings(), prefix);
    const QString party = addParty(QStringLiteral("Kiran Stores"), 1);
    const QString bill = sale(2, QStringLiteral("7"), party, at(4, 5, 10), 100.0, 0.0,
                              {pay(3, 60.0, QStringLiteral("acc-bank"), at(4, 5, 10), QStringLiteral("UTR-1"))}, std::nullopt,
                              QStringLiteral("pre-inv"));
    sale(3, QStringLiteral(" "), party, at(4, 6, 10), 40.0, 0.0, {}, bill);
    payment(1, party, at(4, 7, 10), 25.0, QStringLiteral("acc-cash"), Json::array(), std::nullopt, QStringLiteral("R-9"));
    const auto& rows = load(party).rows;
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        const char* particulars;
        const char* voucherNo;
        std::optional<QString> mode;
    };
    const std::vector<Expected> expected{
        {"Sale - INV-7", "INV-7", std::nullopt},
        {"Received with Sale - INV-7", "INV-7", QStringLiteral("HDFC Current")},
        // A return without a number of its own goes by its bill's.
        {"Sale Return - INV-7", "INV-7", std::nullopt},
        // A payment without a note goes by its receipt number, never by a bare dash.
        {"Payment In - R-9", "R-9", QStringLiteral("Cash")},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].particulars, QString::fromLatin1(expected[i].particulars));
        EXPECT_EQ(rows[i].voucherNo, QString::fromLatin1(expected[i].voucherNo));
        EXPECT_EQ(rows[i].paymentMode, expected[i].mode);
        EXPECT_EQ(rows[i].gstNo, std::nullopt);
    }
    EXPECT_EQ(rows[1].paymentRefNo, QStringLiteral("UTR-1"));
}

} // namespace

namespace {

TEST_F(PartyStatement, TheExportIsTheStatementAsLoadedNamedSafely)
{
    const QString ramesh = writeCustomer(*this);
    const PartyStatementReportLoaded& loaded = load(ramesh, at(4, 10, 0), at(4, 20, 23, 59));
    struct Name {
        const char* party;
        const char* stem;
    };
    const std::vector<Name> names{
        {"Ramesh Traders", "party_statement_Ramesh_Traders_"},
        {"A/B: \"C\" <D>|*?", "party_statement_A_B___C___D_____"},
        {"..\\up", "party_statement__._up_"}, // no separator, no name starting with a dot
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.party);
        writer->written.clear();
        ui.toasts.clear();
        waitForTask(cubit->generateExports(QString::fromUtf8(n.party), reports::ExportFlags{.isXlsx = true}));
        ASSERT_EQ(writer->written.size(), 1u);
        const reports::ReportDocument& doc = writer->written.front().document;
        EXPECT_EQ(doc.stem, QString::fromUtf8(n.stem));
        // The period it was loaded with, not some recent days.
        EXPECT_EQ(doc.from, at(4, 10, 0));
        EXPECT_EQ(doc.to, at(4, 20, 23, 59));
        ASSERT_EQ(doc.tables.size(), 1u);
        EXPECT_EQ(doc.tables.front().rows.size(), loaded.rows.size());
        EXPECT_EQ(doc.tables.front().totals.at(6).toDouble(), 8160.55);
        EXPECT_EQ(doc.subtitleLines.value(1), QStringLiteral("GSTIN: 24ABCDE1234F1Z5"));
    }
    // Nothing loaded: nothing written.
    cubit->clearReport();
    writer->written.clear();
    ui.toasts.clear();
    waitForTask(cubit->generateExports(QStringLiteral("Ramesh"), {}));
    EXPECT_TRUE(writer->written.empty());
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("No data available to export"));
}

} // namespace
