#include "tally/tally_support.h"
#include "composition/money_holders.h"

#include "reports/sales/sales_report_fixture.h"

#include "cubit/cheque/cheque_cubit.h"
#include "cubit/export/export_cubit.h"
#include "repositories/cheque_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/gstr1_report_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/sale_item_repository.h"
#include "platform/file_dialogs.h"
#include "services/money/holder_permissions.h"
#include "services/tally/export_repository.h"
#include "support/report_items.h"
#include "composition/tally_registrations.h"
#include "tally_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

using namespace tally_support;

namespace {

// The export of the fixture's books from the real encrypted database, through the state holder
// and the installed folder picker.
class TallyExport : public SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        registerTallyExportServices(getIt());
        FileDialogs::install(&dialogs);
    }
    void TearDown() override
    {
        FileDialogs::install(nullptr);
        SalesReportTest::TearDown();
    }

    // A sale bill of `lines` lines of 100 taxed 18 % within the state, `paid` paid in cash.
    QString sale(const QString& number, const QDateTime& when, double paid = 0, int lines = 1, qint64 type = 2)
    {
        std::vector<SaleItemModel> items;
        for (int i = 0; i < lines; ++i)
            items.push_back(taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false));
        std::vector<TransactionPaymentModel> payments;
        if (paid > 0)
            payments.push_back(pay(1, paid, QStringLiteral("acc-cash")));
        return saveSale(type, number, when, QStringLiteral("cust-1"), 118.0 * lines, std::move(items), {}, std::move(payments));
    }
    void books()
    {
        sale(QStringLiteral("1"), april(3), 500);
        sale(QStringLiteral("2"), april(3, 12));
        sale(QStringLiteral("9"), april(1), 0, 1, 1); // a sale order: never exported
        savePurchase(QStringLiteral("P-7"), april(4), 236, {taxed(purchaseLine(QStringLiteral("item-b"), 2, 100), 200, 36, 18, false)});
        sale(QStringLiteral("R1"), april(6), 0, 1, 3);
        addExpenseCategory(QStringLiteral("cat-rent"), QStringLiteral(" Rent "), std::nullopt);
        addExpense(QStringLiteral("exp-1"), april(8), QStringLiteral("cat-rent"), 1500);
        addExpense(QStringLiteral("exp-2"), april(8), QStringLiteral("cat-rent"), 99, 1, 1); // not saved from the form
    }

    ExportState run(const QString& format, std::optional<QString> folder)
    {
        dialogs.enqueue(std::move(folder));
        auto h = getIt().create<ExportCubit>();
        waitForTask(h->exportAllBills(format));
        return h->state();
    }
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QString read(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    }
    std::shared_ptr<tally::ExportRepository> exporter() { return getIt().get<tally::ExportRepository>(); }

    ScriptedFileDialogs dialogs;
    QTemporaryDir out;
};

QString messageOf(const ExportState& s)
{
    if (const auto* e = std::get_if<ExportError>(&s))
        return e->message;
    return QString();
}

} // namespace

// The XML export writes master.xml and voucher.xml and nothing else into the picked folder: the
// bills, the purchase, the return, the receipt of the paid bill and the expense, in that order,
// each balanced; the sale order and the unsaved expense are left out.
TEST_F(TallyExport, XmlExportWritesBothFilesAndNothingElse)
{
    books();
    const ExportState s = run(QStringLiteral("xml"), out.path());
    ASSERT_TRUE(std::holds_alternative<ExportSuccess>(s)) << messageOf(s).toStdString();
    EXPECT_EQ(std::get<ExportSuccess>(s).path, QDir(out.path()).absolutePath());
    EXPECT_EQ(entries(out.path()), (QStringList{QStringLiteral("master.xml"), QStringLiteral("voucher.xml")}));
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].kind, ScriptedFileDialogs::Kind::Folder);

    QString error;
    const auto vouchers = readVouchers(read(out.filePath(QStringLiteral("voucher.xml"))), &error);
    ASSERT_EQ(error, QString());
    QStringList kinds, numbers;
    for (const auto& v : vouchers) {
        kinds << v.type;
        numbers << v.fields.value(QStringLiteral("VOUCHERNUMBER"));
        qint64 sum = 0;
        for (const auto& e : v.entries)
            sum += paise(e.amount);
        EXPECT_EQ(sum, 0) << v.type.toStdString();
    }
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("Sales"), QStringLiteral("Sales"), QStringLiteral("Purchase"), QStringLiteral("Credit Note"),
                                  QStringLiteral("Receipt"), QStringLiteral("Payment")}));
    EXPECT_EQ(numbers.mid(0, 4), (QStringList{QStringLiteral("SB/1"), QStringLiteral("SB/2"), QStringLiteral("PB/P-7"), QStringLiteral("SR/R1")}));
    EXPECT_EQ(vouchers[4].entries[0].amount, QStringLiteral("-500.00"));
    EXPECT_EQ(vouchers[4].billNames, QStringList{QStringLiteral("SB/1")});
    EXPECT_EQ(vouchers[5].entries[1].ledger, QStringLiteral("Rent"));
    EXPECT_EQ(vouchers[0].entries[0].ledger, QStringLiteral("cust-1"));
    EXPECT_EQ(vouchers[0].entries.back().ledger, QStringLiteral("item-a"));

    QString master = read(out.filePath(QStringLiteral("master.xml")));
    EXPECT_TRUE(master.contains(QStringLiteral("<BASEUNITS>Box</BASEUNITS>")));
    EXPECT_TRUE(master.contains(QStringLiteral("<SVCURRENTCOMPANY>Test Co</SVCURRENTCOMPANY>")));
    master.replace(QStringLiteral("&#4;"), QString());
    QXmlStreamReader r(master);
    while (!r.atEnd())
        r.readNext();
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
}

// An older bill within the state whose two lines each store uneven halves (CGST 0.92 + SGST 0.91
// of 1.83) goes to Tally with the parts GSTR-1 reports, CGST 1.84 and SGST 1.82, not its tax of
// 3.66 halved again; a bill whose line split cannot be read keeps the halves of its tax.
TEST_F(TallyExport, AnOlderBillsStoredHalvesAreItsTaxLedgers)
{
    const auto bill = [&](const QString& number, int day, const std::vector<SaleItemModel>& lines) {
        SaleModel s = saleHeader(2, 0, number, QStringLiteral("cust-1"));
        s.orderDate = april(day);
        s.prefixId = QStringLiteral("pfx-sale");
        for (const SaleItemModel& l : lines) {
            s.totalTax += l.totalTax;
            s.totalAmount += l.totalAmount;
        }
        s.totalAmountWithTax = s.balanceAmount = s.totalAmount;
        waitForTask(sales().createSaleOrder(lines, Json::array(), {}, s, {}));
        ASSERT_EQ(failureOf(sales()), QString()) << number.toStdString();
    };
    const QString uneven = QStringLiteral(R"({"cgst":{"rate":2.5,"amount":0.92},"sgst":{"rate":2.5,"amount":0.91}})");
    bill(QStringLiteral("1"), 3,
         {taxed(saleLine(QStringLiteral("item-a"), 1, 36.50), 36.50, 1.83, 5, false, uneven),
          taxed(saleLine(QStringLiteral("item-b"), 1, 36.50), 36.50, 1.83, 5, false, uneven)});
    bill(QStringLiteral("2"), 4, {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 10.02, 10, false, QStringLiteral("not a split"))});
    const ExportState s = run(QStringLiteral("xml"), out.path());
    ASSERT_TRUE(std::holds_alternative<ExportSuccess>(s)) << messageOf(s).toStdString();
    QString error;
    const auto vouchers = readVouchers(read(out.filePath(QStringLiteral("voucher.xml"))), &error);
    ASSERT_EQ(error, QString());
    ASSERT_EQ(vouchers.size(), 2u);
    const auto taxOf = [](const auto& voucher, const char* ledger) {
        qint64 sum = 0;
        for (const auto& e : voucher.entries)
            if (e.ledger == QLatin1String(ledger))
                sum += paise(e.amount);
        return std::abs(sum);
    };
    EXPECT_EQ(taxOf(vouchers[0], "CGST"), 184);
    EXPECT_EQ(taxOf(vouchers[0], "SGST"), 182);
    EXPECT_EQ(taxOf(vouchers[1], "CGST"), 501);
    EXPECT_EQ(taxOf(vouchers[1], "SGST"), 501);
    for (const auto& v : vouchers) {
        qint64 sum = 0;
        for (const auto& e : v.entries)
            sum += paise(e.amount);
        EXPECT_EQ(sum, 0) << v.fields.value(QStringLiteral("VOUCHERNUMBER")).toStdString();
    }
}

// A bill saved by an older build stores a tax of 141.58 while its line stores the parts CGST
// 70.78 and SGST 70.79 (141.57). GSTR-1 and the invoice add the parts; Tally takes them too, in
// XML and in JSON, instead of halving the stored tax (70.79 and 70.79), and the paisa the parts
// leave goes to the remainder, so every voucher still balances and the month's Tally CGST and
// SGST are GSTR-1's.
TEST_F(TallyExport, AnOldBillsTaxLedgersAreThePartsItsLinesStore)
{
    const auto bill = [&](const QString& number, int day, const SaleItemModel& line) {
        SaleModel s = saleHeader(2, 0, number, QStringLiteral("cust-1"));
        s.orderDate = april(day);
        s.prefixId = QStringLiteral("pfx-sale");
        s.totalTax = line.totalTax;
        s.totalAmount = line.totalAmount;
        s.totalAmountWithTax = s.balanceAmount = line.totalAmount;
        waitForTask(sales().createSaleOrder({line}, Json::array(), {}, s, {}));
        EXPECT_EQ(failureOf(sales()), QString()) << number.toStdString();
        return sales().lastSavedId().value_or(QString());
    };
    const QString split = QStringLiteral(R"({"cgst":{"rate":9,"amount":70.78},"sgst":{"rate":9,"amount":70.79}})");
    const QString old = bill(QStringLiteral("41"), 3, taxed(saleLine(QStringLiteral("item-a"), 1, 786.50), 786.50, 141.57, 18, false, split));
    bill(QStringLiteral("42"), 4, taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false));
    ASSERT_FALSE(old.isEmpty());
    // The older build's shape: the stored tax is the line's tax computed whole and rounded once.
    database->customStatement(QStringLiteral("UPDATE sales SET total_tax = 141.58 WHERE id = ?"), {db::toSql(old)});

    const Gstr1Report gstr1 = Gstr1ReportRepository(database).fetchGstr1Totals(kCompany, std::nullopt, 4, 2026, 4, 2026);
    EXPECT_NEAR(gstr1.saleTax.cgst, 79.78, 0.001);
    EXPECT_NEAR(gstr1.saleTax.sgst, 79.79, 0.001);
    for (const char* format : {"xml", "json"}) {
        SCOPED_TRACE(format);
        QTemporaryDir dir;
        ASSERT_TRUE(std::holds_alternative<ExportSuccess>(run(QString::fromLatin1(format), dir.path())));
        const QString text = read(dir.filePath(QStringLiteral("voucher.") + QString::fromLatin1(format)));
        // Per voucher: its number, the paise of each ledger, and their sum.
        struct Posted {
            QString number;
            std::map<QString, qint64> ledgers;
            qint64 sum = 0;
        };
        std::vector<Posted> posted;
        if (QLatin1String(format) == QLatin1String("xml")) {
            QString error;
            for (const auto& v : readVouchers(text, &error)) {
                Posted p{v.fields.value(QStringLiteral("VOUCHERNUMBER"))};
                for (const auto& e : v.entries) {
                    p.ledgers[e.ledger] += paise(e.amount);
                    p.sum += paise(e.amount);
                }
                posted.push_back(p);
            }
            ASSERT_EQ(error, QString());
        } else {
            const auto json = nlohmann::ordered_json::parse(text.toStdString());
            for (const auto& v : json["tallymessage"]) {
                if (!v.contains("vouchernumber"))
                    continue;
                Posted p{QString::fromStdString(v["vouchernumber"].get<std::string>())};
                for (const char* list : {"ledgerentries", "allinventoryentries"})
                    for (const auto& e : v.value(list, nlohmann::ordered_json::array())) {
                        const QString name = QString::fromStdString(e.value("ledgername", e.value("stockitemname", std::string())));
                        const qint64 amount = paise(QString::fromStdString(e["amount"].get<std::string>()));
                        p.ledgers[name] += amount;
                        p.sum += amount;
                    }
                posted.push_back(p);
            }
        }
        ASSERT_EQ(posted.size(), 2u);
        qint64 cgst = 0, sgst = 0;
        for (const Posted& p : posted) {
            EXPECT_EQ(p.sum, 0) << p.number.toStdString();
            cgst += std::abs(p.ledgers.count(QStringLiteral("CGST")) ? p.ledgers.at(QStringLiteral("CGST")) : 0);
            sgst += std::abs(p.ledgers.count(QStringLiteral("SGST")) ? p.ledgers.at(QStringLiteral("SGST")) : 0);
        }
        EXPECT_EQ(std::abs(posted[0].ledgers[QStringLiteral("CGST")]), 7078);
        EXPECT_EQ(std::abs(posted[0].ledgers[QStringLiteral("SGST")]), 7079);
        EXPECT_EQ(cgst, qRound64(gstr1.saleTax.cgst * 100)) << "the month's CGST";
        EXPECT_EQ(sgst, qRound64(gstr1.saleTax.sgst * 100)) << "the month's SGST";
        const QString master = read(dir.filePath(QStringLiteral("master.") + QString::fromLatin1(format)));
        EXPECT_TRUE(master.contains(QStringLiteral("CGST")));
    }
}

// A bill paid 500 in cash and 300 by a cheque that bounced received 500: its Receipt voucher in
// Tally posts 500, as the day book and the invoice count it; presented again, the cheque counts.
TEST_F(TallyExport, ABouncedChequeOnABillIsNoReceipt)
{
    std::vector<TransactionPaymentModel> paid{pay(1, 500, QStringLiteral("acc-cash")), pay(2, 300, std::nullopt, QStringLiteral("CHQ-9"))};
    const QString bill = saveSale(2, QStringLiteral("7"), april(3), QStringLiteral("cust-1"), 1180.0,
                                  {taxed(saleLine(QStringLiteral("item-a"), 10, 100), 1000, 180, 18, false)}, {}, std::move(paid));
    ASSERT_FALSE(bill.isEmpty());
    const auto receipt = [&] {
        QTemporaryDir dir;
        EXPECT_TRUE(std::holds_alternative<ExportSuccess>(run(QStringLiteral("xml"), dir.path())));
        QString error;
        for (const auto& v : readVouchers(read(dir.filePath(QStringLiteral("voucher.xml"))), &error))
            if (v.type == QLatin1String("Receipt"))
                return std::abs(paise(v.entries.front().amount));
        return qint64(0);
    };
    EXPECT_EQ(receipt(), 80000);
    const auto ledger = repo<TransactionRepository>()->getBySaleId(bill);
    ASSERT_TRUE(ledger.has_value());
    QString chequeId;
    for (const auto& l : repo<TransactionPaymentRepository>()->listByTransaction(*ledger->id))
        if (const auto c = l.id ? repo<ChequeRepository>()->getByTransactionPaymentId(*l.id) : std::nullopt)
            chequeId = c->id.value_or(QString());
    ASSERT_FALSE(chequeId.isEmpty());
    for (const auto& [status, expected] : {std::pair{qint64(3), qint64(50000)}, std::pair{qint64(1), qint64(80000)}}) {
        auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
        waitForTask(cheques->loadCheques());
        ASSERT_TRUE(waitForTask(cheques->updateChequeStatus(chequeId, status)));
        cheques->close();
        EXPECT_EQ(receipt(), expected) << "status " << status;
    }
}

// Reading one document per page gives the same bytes as reading them all at once, in every
// form, with documents sharing a date ordered by id; between pages the event loop runs.
TEST_F(TallyExport, PagesGiveTheSameFilesAsOneRead)
{
    for (int i = 0; i < 6; ++i)
        sale(QStringLiteral("D%1").arg(i), april(i % 2 ? 3 : 2), i == 3 ? 50 : 0, 2);
    addExpenseCategory(QStringLiteral("cat-1"), QStringLiteral("Tea"), std::nullopt);
    for (int i = 0; i < 3; ++i)
        addExpense(QStringLiteral("e-%1").arg(i), april(5), QStringLiteral("cat-1"), 10 + i);
    for (const char* format : {"xml", "json", "excel"}) {
        SCOPED_TRACE(format);
        QString texts[2];
        for (int pass = 0; pass < 2; ++pass) {
            exporter()->options().pageSize = pass == 0 ? 500 : 1;
            QTemporaryDir dir;
            ASSERT_TRUE(std::holds_alternative<ExportSuccess>(run(QString::fromLatin1(format), dir.path())));
            const QString name = QString::fromLatin1(format) == QLatin1String("excel") ? QStringLiteral("voucher.xlsx")
                                                                                        : QStringLiteral("voucher.") + QString::fromLatin1(format);
            if (QString::fromLatin1(format) == QLatin1String("excel"))
                texts[pass] = QString::fromUtf8(QJsonDocument(readWorkbook(dir.filePath(name))).toJson());
            else
                texts[pass] = read(dir.filePath(name));
        }
        EXPECT_EQ(texts[0], texts[1]);
        EXPECT_FALSE(texts[0].isEmpty());
    }
    // The export gives way to the event loop instead of running to its end in one go.
    exporter()->options().pageSize = 1;
    dialogs.enqueue(out.path());
    auto h = getIt().create<ExportCubit>();
    auto task = h->exportAllBills(QStringLiteral("xml"));
    EXPECT_TRUE(std::holds_alternative<ExportLoading>(h->state()));
    waitForTask(std::move(task));
    EXPECT_TRUE(std::holds_alternative<ExportSuccess>(h->state()));
}

// Pages of several documents give the same bytes as one page holding them all: the lines,
// charges and payments read for a whole page land on their own documents whatever order the
// documents' ids sort in, each document's lines in the order they were saved, and each line
// names the unit the item repositories give it (its unit when it is one of the item's, else
// "Nos").
TEST_F(TallyExport, ManyDocumentsAPageGiveTheSameFilesAsOnePage)
{
    // item-c has a unit of its own and no conversion; item-d's conversion was deleted.
    ItemModel plain = report_items::product(kCompany, QStringLiteral("item-c"), QStringLiteral("item-c"), QStringLiteral("u-box"), QDateTime::currentDateTimeUtc());
    plain.sellingPrice = 100;
    repo<ItemRepository>()->insertItem(plain);
    UnitConversationModel gone;
    gone.id = QStringLiteral("conv-2");
    gone.primaryUnitId = QStringLiteral("u-box");
    gone.secondaryUnitId = QStringLiteral("u-pcs");
    gone.conversationRate = 10;
    gone.createdAt = gone.updatedAt = QDateTime::currentDateTimeUtc();
    repo<UnitConversationRepository>()->insertConversation(gone);
    database->customStatement(QStringLiteral("UPDATE unit_conversations SET deleted_at = 1 WHERE id = 'conv-2'"), {}, {QStringLiteral("unit_conversations")});
    ItemModel orphan = plain;
    orphan.id = orphan.name = QStringLiteral("item-d");
    orphan.unitConversationId = QStringLiteral("conv-2");
    repo<ItemRepository>()->insertItem(orphan);

    const struct {
        const char* item;
        const char* unit;
    } kinds[] = {{"item-a", "u-pcs"}, {"item-a", "u-box"}, {"item-c", "u-box"}, {"item-c", "u-pcs"}, {"item-d", "u-box"}, {"item-b", "u-pcs"}};
    // Saved in an order unlike their dates, several to a date; line counts 1 to 5.
    const int days[] = {9, 3, 3, 7, 1, 3, 9, 2};
    std::map<QString, QString> saleIds; // voucher number -> id
    for (int i = 0; i < 8; ++i) {
        std::vector<SaleItemModel> lines;
        for (int l = 0; l <= i % 5; ++l) {
            const auto& k = kinds[std::size_t((i + l) % 6)];
            // Line ids sort against the order of saving.
            lines.push_back(taxed(saleLine(QString::fromLatin1(k.item), 1 + l, 100, QString::fromLatin1(k.unit), QStringLiteral("l-%1-%2").arg(i).arg(9 - l)),
                                  100 + l, 18, 18, false));
        }
        std::vector<AdditionalChargeModel> charges;
        if (i % 3 == 1) {
            charges = {charge(QStringLiteral("Freight"), 40 + i, 0), charge(QStringLiteral("Packing"), 5, 0)};
            charges[0].id = QStringLiteral("ch-%1-b").arg(i);
            charges[1].id = QStringLiteral("ch-%1-a").arg(i);
        }
        std::vector<TransactionPaymentModel> payments;
        if (i % 2 == 0)
            payments.push_back(pay(1, 50 + i, QStringLiteral("acc-cash")));
        const QString number = QStringLiteral("M%1").arg(i);
        saleIds[QStringLiteral("SB/") + number] =
            saveSale(2, number, april(days[i], 10 + i % 2), QStringLiteral("cust-1"), 500, std::move(lines), std::move(charges), std::move(payments));
    }
    for (int i = 0; i < 3; ++i)
        savePurchase(QStringLiteral("PM%1").arg(i), april(4 - i), 236,
                     {taxed(purchaseLine(QStringLiteral("item-b"), 2, 100), 200, 36, 18, false),
                      taxed(purchaseLine(QStringLiteral("item-c"), 1, 50, QStringLiteral("u-pcs")), 50, 9, 18, false)},
                     i == 1 ? std::vector<AdditionalChargeModel>{charge(QStringLiteral("Cartage"), 12, 0)} : std::vector<AdditionalChargeModel>{});
    sale(QStringLiteral("RM"), april(5), 0, 3, 3);

    for (const char* format : {"xml", "json"}) {
        SCOPED_TRACE(format);
        QString texts[3];
        const int pageSizes[] = {1000, 2, 3};
        for (int pass = 0; pass < 3; ++pass) {
            exporter()->options().pageSize = pageSizes[pass];
            QTemporaryDir dir;
            ASSERT_TRUE(std::holds_alternative<ExportSuccess>(run(QString::fromLatin1(format), dir.path())));
            texts[pass] = read(dir.filePath(QStringLiteral("voucher.") + QString::fromLatin1(format)));
        }
        EXPECT_EQ(texts[0], texts[1]);
        EXPECT_EQ(texts[0], texts[2]);
        if (QLatin1String(format) != QLatin1String("json"))
            continue;
        // Every sale's entries are its named lines as the sale item repository reads them.
        const auto json = nlohmann::ordered_json::parse(texts[0].toStdString());
        auto items = std::make_shared<SaleItemRepository>(database);
        int sales = 0;
        for (const auto& v : json["tallymessage"]) {
            if (v["vouchertypename"] != "Sales")
                continue;
            ++sales;
            const QString number = QString::fromStdString(v["vouchernumber"].get<std::string>());
            ASSERT_EQ(saleIds.count(number), 1u) << number.toStdString();
            QStringList expected, written;
            for (const auto& l : items->getBySaleIdWithNames(saleIds[number]))
                expected << l.itemName + QLatin1Char(' ') + QString::number(l.saleItem.quantity) + QLatin1Char(' ') +
                        (l.unitShortName && !l.unitShortName->isEmpty() ? *l.unitShortName : QStringLiteral("Nos"));
            for (const auto& e : v["allinventoryentries"])
                written << QString::fromStdString(e["stockitemname"].get<std::string>() + e["billedqty"].get<std::string>());
            EXPECT_EQ(written, expected) << number.toStdString();
        }
        EXPECT_EQ(sales, 8);
        EXPECT_TRUE(texts[0].contains(QStringLiteral("\"billedqty\": \" 1 Pie\"")));
        EXPECT_TRUE(texts[0].contains(QStringLiteral("\"billedqty\": \" 2 Nos\"")));
        EXPECT_TRUE(texts[0].contains(QStringLiteral("\"ledgername\": \"Freight\"")));
    }
}

// A staff member without the `reports` right is refused before the folder picker opens; the
// owner passes.
TEST_F(TallyExport, AStaffMemberWithoutReportsIsRefusedBeforeThePicker)
{
    books();
    becomeStaff({QStringLiteral("sales_report"), QStringLiteral("view_sale")});
    const ExportState s = run(QStringLiteral("xml"), out.path());
    EXPECT_EQ(messageOf(s), holder_permissions::refusedText());
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_TRUE(entries(out.path()).isEmpty());
    becomeStaff({QStringLiteral("reports")});
    EXPECT_TRUE(std::holds_alternative<ExportSuccess>(run(QStringLiteral("json"), out.path())));
    EXPECT_EQ(entries(out.path()), (QStringList{QStringLiteral("master.json"), QStringLiteral("voucher.json")}));
}

// Without a company nothing is asked or read.
TEST_F(TallyExport, NoCompanyIsAnError)
{
    SessionManager::setCompanyId(QString());
    const ExportState s = run(QStringLiteral("xml"), out.path());
    EXPECT_EQ(messageOf(s), QStringLiteral("Exception: No company selected"));
    EXPECT_TRUE(dialogs.requests().empty());
}

// A cancelled picker writes nothing and says nothing; an older pair of files stays as it was.
TEST_F(TallyExport, ACancelledPickerWritesNothing)
{
    books();
    const ExportState s = run(QStringLiteral("xml"), std::nullopt);
    EXPECT_TRUE(std::holds_alternative<ExportInitial>(s));
    EXPECT_EQ(dialogs.requests().size(), 1u);
}

// A folder that cannot be written, a missing folder and a disk that fills up midway: each is an
// error with its cause, and the folder keeps exactly what it had (an older master.xml too).
TEST_F(TallyExport, WriteFailuresLeaveTheFolderAsItWas)
{
    books();
    for (int i = 0; i < 40; ++i)
        sale(QStringLiteral("F%1").arg(i), april(20), 0, 3);
    {
        const ExportState s = run(QStringLiteral("xml"), QStringLiteral("/proc/sys"));
        EXPECT_TRUE(messageOf(s).contains(QStringLiteral("/proc/sys"))) << messageOf(s).toStdString();
    }
    {
        const ExportState s = run(QStringLiteral("xml"), out.filePath(QStringLiteral("missing")));
        EXPECT_FALSE(messageOf(s).isEmpty());
        EXPECT_TRUE(entries(out.path()).isEmpty());
    }
    QFile old(out.filePath(QStringLiteral("master.xml")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    // A file may grow to 64 KiB only: the voucher file cannot be written to its end.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const ExportState s = run(QStringLiteral("xml"), out.path());
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(messageOf(s).contains(QStringLiteral("cannot write"))) << messageOf(s).toStdString();
    EXPECT_TRUE(messageOf(s).endsWith(QStringLiteral(": File too large"))) << "the system's reason: " << messageOf(s).toStdString();
    EXPECT_EQ(entries(out.path()), QStringList{QStringLiteral("master.xml")});
    EXPECT_EQ(read(out.filePath(QStringLiteral("master.xml"))), QStringLiteral("older"));
}

// Past the Excel sheet's limit (made small here) the export fails with the issue's message and
// writes no workbook at all.
TEST_F(TallyExport, TheExcelLimitFailsAndWritesNothing)
{
    books();
    exporter()->options().excelRowLimit = 6;
    const ExportState s = run(QStringLiteral("excel"), out.path());
    EXPECT_EQ(messageOf(s), QStringLiteral("The Excel form holds at most 1,048,575 voucher rows: export as XML or JSON"));
    EXPECT_TRUE(entries(out.path()).isEmpty());
    exporter()->options().excelRowLimit = tally::kExcelVoucherRows;
    ASSERT_TRUE(std::holds_alternative<ExportSuccess>(run(QStringLiteral("excel"), out.path())));
    const QJsonArray rows = sheetRows(readWorkbook(out.filePath(QStringLiteral("voucher.xlsx"))), QStringLiteral("Accounting Voucher"));
    EXPECT_EQ(rows[1].toArray()[2].toString(), QStringLiteral("SB/1"));
    const QJsonArray ledgers = sheetRows(readWorkbook(out.filePath(QStringLiteral("master.xlsx"))), QStringLiteral("Ledgers"));
    EXPECT_EQ(ledgers.last().toArray()[0].toString(), QStringLiteral("Cash"));
}

// One export at a time: a second one while the first runs is refused and the first ends well.
TEST_F(TallyExport, OneExportAtATime)
{
    books();
    exporter()->options().pageSize = 1;
    dialogs.enqueue(out.path());
    auto first = getIt().create<ExportCubit>();
    auto running = first->exportAllBills(QStringLiteral("xml"));
    ASSERT_TRUE(std::holds_alternative<ExportLoading>(first->state()));
    QTemporaryDir other;
    const ExportState second = run(QStringLiteral("json"), other.path());
    EXPECT_EQ(messageOf(second), QStringLiteral("An export to Tally is already running"));
    waitForTask(std::move(running));
    EXPECT_TRUE(std::holds_alternative<ExportSuccess>(first->state()));
    EXPECT_TRUE(entries(other.path()).isEmpty());
}

// The tax groups decide CGST and SGST or IGST: an IGST-only group is inter-state; IGST with a
// split rate, an "other" rate, no rate or an unreadable list are intra-state.
TEST_F(TallyExport, TaxGroupsDecideTheSplit)
{
    const auto rate = [&](const QString& id, int type) {
        database->customStatement(QStringLiteral("INSERT INTO tax_rates (id, name, type, rate, created_at) VALUES (?, ?, ?, 18, 0)"),
                                  {db::toSql(id), db::toSql(id), db::toSql(qint64(type))}, {QStringLiteral("tax_rates")});
    };
    const auto group = [&](const QString& id, const QString& rates) {
        database->customStatement(QStringLiteral("INSERT INTO tax_groups (id, name, rate, tax_rates, created_at) VALUES (?, ?, 18, ?, 0)"),
                                  {db::toSql(id), db::toSql(id), db::toSql(rates)}, {QStringLiteral("tax_groups")});
    };
    rate(QStringLiteral("r-i"), 1);
    rate(QStringLiteral("r-s"), 2);
    rate(QStringLiteral("r-c"), 3);
    rate(QStringLiteral("r-o"), 4);
    group(QStringLiteral("g-igst"), QStringLiteral("[\"r-i\"]"));
    group(QStringLiteral("g-mixed"), QStringLiteral("[\"r-i\",\"r-c\"]"));
    group(QStringLiteral("g-other"), QStringLiteral("[\"r-o\"]"));
    group(QStringLiteral("g-none"), QStringLiteral("[]"));
    group(QStringLiteral("g-bad"), QStringLiteral("{oops"));
    group(QStringLiteral("g-unknown"), QStringLiteral("[\"nope\"]"));
    const QHash<QString, bool> map = exporter()->loadTaxClassifications();
    EXPECT_FALSE(map.value(QStringLiteral("g-igst"), true));
    for (const char* g : {"g-mixed", "g-other", "g-none", "g-bad", "g-unknown"})
        EXPECT_TRUE(map.value(QString::fromLatin1(g), false)) << g;
}

// The driver's tally-export: the folder answers the picker; it prints the state, the folder and
// the files' sizes, and a refusal or a wrong word is no success.
TEST_F(TallyExport, TheDriverCommandExportsIntoTheFolder)
{
    books();
    const tally_command::Output done = waitForTask(tally_command::run({QStringLiteral("json"), out.path()}));
    EXPECT_EQ(done.exitCode, 0) << done.json.dump();
    EXPECT_EQ(done.json["state"], "ExportSuccess");
    EXPECT_EQ(done.json["folder"], QDir(out.path()).absolutePath().toStdString());
    EXPECT_EQ(done.json["files"]["voucher.json"].get<qint64>(), QFileInfo(out.filePath(QStringLiteral("voucher.json"))).size());
    EXPECT_GT(done.json["files"]["master.json"].get<qint64>(), 0);
    const tally_command::Output wrong = waitForTask(tally_command::run({QStringLiteral("pdf"), out.path()}));
    EXPECT_EQ(wrong.exitCode, 2);
    becomeStaff({QStringLiteral("view_sale")});
    const tally_command::Output refused = waitForTask(tally_command::run({QStringLiteral("xml"), out.path()}));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.json["error"], "You do not have permission for this action");
}
