#include "document_fixture.h"

#include "support/statement_plans.h"

#include <QRegularExpression>

// A bill save reads each row it needs once and never reads back what it has just written: the
// party it moved, the linked payments it drew on, the accounts its payment lines go to and the
// items of its lines. What it queues for the server is the rows as they are stored.
class DocumentSaveReads : public DocumentTest {
protected:
    // The statements of `seen` that read `table` with `id` among their values.
    static QStringList readsOf(const std::vector<test_support::SeenStatement>& seen, const QString& table, const QString& id)
    {
        const QRegularExpression from(QStringLiteral("^\\s*SELECT\\b.*\\bFROM\\s+\"?%1\"?(\\s|$)").arg(table),
                                      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        QStringList reads;
        for (const auto& s : seen) {
            if (!from.match(s.sql).hasMatch())
                continue;
            for (const auto& v : s.args)
                if (const auto* text = std::get_if<QString>(&v); text && *text == id) {
                    reads << s.sql.left(160);
                    break;
                }
        }
        return reads;
    }

    Json queuedBody(const QString& type)
    {
        const auto found = rows(QStringLiteral("SELECT payload FROM sync_queue WHERE type = ? ORDER BY rowid DESC LIMIT 1"), {db::toSql(type)});
        if (found.empty())
            return {};
        const Json body = Json::parse(found.front().readText(QStringLiteral("payload")).toStdString(), nullptr, false);
        return body.is_object() && body.contains("data") && body["data"].is_object() ? body["data"] : body;
    }
};

TEST_F(DocumentSaveReads, ABillSaveReadsEachRowOnceAndQueuesWhatItStored)
{
    SaleCubit cubit(repo<SaleRepository>());
    const QString line = QStringLiteral("line-1");
    const auto seen = test_support::statementsRunBy(*database, [](const QString&) { return true; }, [&] {
        waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line),
                                           saleLine(QStringLiteral("item-b"), 12, 50, QStringLiteral("u-pcs"))},
                                          links({{"pay-in-1", 300}, {"pay-in-2", 100}}), {pay(3, 100, QStringLiteral("acc-bank"))},
                                          saleHeader(2, 800, QStringLiteral("INV-9")), std::vector<AdditionalChargeModel>{},
                                          BatchSelections{{line, {pick(QStringLiteral("batch-1"), 2)}}}));
    });
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    expectBooksConsistent("after the save");

    // The party is read for its balance move and for its name in the activity log; the account
    // for its kind and where its balance is recomputed.
    const struct {
        const char* table;
        const char* id;
        int reads;
    } once[] = {{"parties", "cust-1", 2},     {"items", "item-a", 1},       {"items", "item-b", 1},
                {"transactions", "pay-in-1", 1}, {"transactions", "pay-in-2", 1}, {"accounts", "acc-bank", 2}};
    for (const auto& r : once) {
        const QStringList reads = readsOf(seen, QString::fromLatin1(r.table), QString::fromLatin1(r.id));
        EXPECT_LE(reads.size(), r.reads) << r.table << " " << r.id << ":\n" << reads.join(QLatin1Char('\n')).toStdString();
    }

    // The body queued for the server holds the party and the account entries as they are stored.
    const Json body = queuedBody(QStringLiteral("sale_order"));
    ASSERT_TRUE(body.is_object() && body.contains("updated_party")) << body.dump();
    const Json party = repo<PartyRepository>()->getById(QStringLiteral("cust-1"))->toJson();
    for (const char* key : {"total_balance", "type_of_balance", "version", "updated_at"})
        EXPECT_EQ(body["updated_party"][key], party[key]) << key;
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("cust-1")), 700.0);

    const QString txn = repo<TransactionRepository>()->getBySaleId(*cubit.lastSavedId())->id.value_or(QString());
    const auto stored = repo<AccountTransactionRepository>()->getByTransactionId(txn);
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(body["account_transactions"].size(), 1u);
    const Json entry = stored.front().toJson();
    for (const char* key : {"id", "account_id", "type", "amount", "date", "transaction_id"})
        EXPECT_EQ(body["account_transactions"][0][key], entry[key]) << key;
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), 100.0);
    for (const auto& [id, left] : {std::pair{"pay-in-1", 200.0}, std::pair{"pay-in-2", 100.0}})
        EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(QString::fromLatin1(id))->balanceAmount, left) << id;
}
