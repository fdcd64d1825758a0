#include "model_test_support.h"

#include "models/account_model.h"
#include "models/expense_model.h"
#include "models/transaction_model.h"

namespace {

TransactionModel sampleTransaction()
{
    return TransactionModel{
        .id = "t-1", .companyId = "c-1", .transactionTypeId = "tt-5", .financialYearId = "fy-1",
        .prefixId = "p-1", .prefix = "INV-", .receiptNo = "12", .partyId = "party-1",
        .transactionType = 2, .amount = 1180.0, .balanceAmount = 180.5, .details = "note",
        .paymentStatus = 2, .saleId = "s-1", .transactionDate = localAt(2024, 3, 5),
        .isSynced = true, .createdAt = localAt(2024, 3, 5, 10, 15, 30, 120), .updatedAt = utcAt(2024, 3, 6),
    };
}

}  // namespace

TEST(TransactionModel, RoundTripsWithItsKeyOrder)
{
    expectRoundTrip(sampleTransaction(),
                    "id company_id transaction_type_id financial_year_id prefix_id prefix receipt_no party_id "
                    "transaction_type amount balance_amount details attachment payment_status purchase_id sale_id "
                    "transaction_date is_synced created_at updated_at deleted_at");
    const OrderedJson j = sampleTransaction().toJson();
    EXPECT_EQ(j["created_at"], "2024-03-05T10:15:30.120");
    EXPECT_EQ(j["updated_at"], "2024-03-06T10:15:30.000Z");
    EXPECT_EQ(j["is_synced"], 1);
    EXPECT_TRUE(j["deleted_at"].is_null());
    EXPECT_TRUE(j["amount"].is_number_float());
}

TEST(TransactionModel, MinimalObjectTakesDefaultsAndNeedsCreatedAt)
{
    const auto m = TransactionModel::fromJson(
        js(R"({"company_id":"c","transaction_type_id":"t","created_at":"2024-03-05T10:15:30"})"));
    EXPECT_EQ(m.transactionType, 1);
    EXPECT_EQ(m.paymentStatus, 1);
    EXPECT_EQ(m.amount, 0.0);
    EXPECT_FALSE(m.isSynced);
    EXPECT_FALSE(m.id.has_value());
    EXPECT_FALSE(m.transactionDate.has_value());
    EXPECT_THROW(TransactionModel::fromJson(js(R"({"company_id":"c"})")), JsonReadError);
    EXPECT_THROW(TransactionModel::fromJson(js(R"({"amount":"250","created_at":"2024-03-05"})")), JsonReadError);
    EXPECT_THROW(TransactionModel::fromJson(js(R"({"payment_status":2.0,"created_at":"2024-03-05"})")),
                 JsonReadError);
}

TEST(TransactionModel, EqualityIgnoresDisplayFields)
{
    const auto a = sampleTransaction();
    auto b = a;
    b.typeName = "Sale Bill";
    b.prefix = "OTHER";
    b.partyName = "North";
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());
    b.isSynced = false;
    EXPECT_FALSE(a == b);
}

TEST(TransactionModel, CopyReplacesOnlyItsFields)
{
    auto deleted = sampleTransaction();
    deleted.deletedAt = localAt(2024, 4, 1);
    deleted.partyName = "North";
    const auto kept = deleted.copyWith({.amount = 99.0});
    EXPECT_EQ(kept.amount, 99.0);
    EXPECT_EQ(kept.deletedAt, deleted.deletedAt);
    EXPECT_EQ(kept.partyName, deleted.partyName);
    const auto restored = deleted.copyWith({.deletedAt = std::optional<QDateTime>{}});
    EXPECT_FALSE(restored.deletedAt.has_value());
}

TEST(TransactionModel, NamesAndNumbers)
{
    const struct {
        std::optional<QString> prefix;
        std::optional<QString> number;
        const char* expected;
    } numbers[] = {{"PAY-", "12", "# PAY-12"}, {"", "12", "# 12"}, {{}, {}, "# N/A"}, {"INV", {}, "# INVN/A"}};
    for (const auto& c : numbers) {
        TransactionModel m;
        m.prefix = c.prefix;
        m.receiptNo = c.number;
        EXPECT_EQ(m.formattedReceiptNo(), c.expected);
    }
    const struct {
        qint64 code;
        const char* name;
    } statuses[] = {{1, "Unpaid"}, {2, "Partial"}, {3, "Paid"}, {0, "Unknown"}, {4, "Unknown"}};
    for (const auto& c : statuses) EXPECT_EQ(TransactionModel::paymentStatusNameFrom(c.code), c.name);

    TransactionModel t;
    const struct {
        qint64 type;
        std::optional<QString> typeName;
        const char* expected;
    } types[] = {{1, {}, "Credit"}, {2, {}, "Debit"}, {3, {}, "Unknown"}, {2, "Payment In", "Payment In"}};
    for (const auto& c : types) {
        t.transactionType = c.type;
        t.typeName = c.typeName;
        EXPECT_EQ(t.transactionTypeName(), c.expected);
    }
}

TEST(TransactionTypeModel, ModuleCodes)
{
    const struct {
        const char* key;
        qint64 documentType;
        std::optional<qint64> code;
    } cases[] = {{"purchase", 1, 1}, {"purchase", 3, 3}, {"sale", 1, 4},    {"sale", 2, 5},
                 {"sale", 3, 6},     {"sale", 4, 11},    {"parties", 1, 7}, {"parties", 2, 8},
                 {"payment", 1, 9},  {"payment", 2, 10}, {"payment", 3, {}}, {"expense", 1, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(TransactionTypeModel::getModuleTypeId(c.key, c.documentType), c.code) << c.key << c.documentType;

    expectRoundTrip(TransactionTypeModel{.id = "tt", .name = "Sale Bill", .type = 1, .moduleType = ModuleType::saleBill,
                                         .createdAt = localAt(2024, 1, 1), .isSynced = true},
                    "id name type module_type created_at updated_at deleted_at is_synced");
}

TEST(TransactionPaymentModel, RoundTripAndRequiredDates)
{
    const TransactionPaymentModel line{.id = "tp", .transactionId = "t-1", .paymentType = 4, .amount = 50.25,
                                       .paymentDate = localAt(2024, 3, 5), .paymentTransactionId = "t-9",
                                       .createdAt = localAt(2024, 3, 5)};
    expectRoundTrip(line,
                    "id transaction_id payment_type account_id cheque_id amount ref_no payment_date payment_status "
                    "payment_transaction_id is_synced created_at updated_at deleted_at");
    EXPECT_THROW(TransactionPaymentModel::fromJson(js(R"({"created_at":"2024-03-05"})")), JsonReadError);
    const auto copy = line.copyWith({.amount = 10.0});
    EXPECT_EQ(copy.paymentTransactionId, line.paymentTransactionId);
}

TEST(AccountModel, DetailsAsTextOrObjectAndConflictFlags)
{
    const auto fromText = AccountModel::fromJson(js(
        R"({"initial_balance_date":"2024-04-01","created_at":"2024-04-01","details":"{\"upi_id\":\"a@b\",\"ifsc\":\"X\"}"})"));
    const auto fromObject = AccountModel::fromJson(
        js(R"({"initial_balance_date":"2024-04-01","created_at":"2024-04-01","details":{"ifsc":"X","upi_id":"a@b"}})"));
    EXPECT_TRUE(fromText == fromObject);
    EXPECT_TRUE(fromText.toJson()["details"].is_string());
    EXPECT_THROW(AccountModel::fromJson(js(R"({"initial_balance_date":"2024-04-01","created_at":"2024-04-01",)"
                                           R"("details":"[1,2]"})")),
                 JsonReadError);

    const auto camel = AccountModel::fromJson(
        js(R"({"initial_balance_date":"2024-04-01","created_at":"2024-04-01","hasConflict":true,"version":2.9})"));
    EXPECT_TRUE(camel.hasConflict);
    EXPECT_EQ(camel.version, 2);
    EXPECT_EQ(camel.toJson()["has_conflict"], true);

    AccountModel account = fromText;
    account.id = "a-1";
    account.openingBalance = -500.0;
    account.currentBalance = 250.0;
    account.isDefault = true;
    expectRoundTrip(account,
                    "id company_id type name opening_balance initial_balance_date current_balance details "
                    "is_default version has_conflict is_synced created_at updated_at deleted_at");
    const auto copy = account.copyWith({.version = 3, .hasConflict = false});
    EXPECT_TRUE(copy.isDefault);
    EXPECT_EQ(copy.details, account.details);
    EXPECT_EQ(copy.currentBalance, 250.0);
}

TEST(AccountTransactionModel, IntegerFlags)
{
    const auto entry = AccountTransactionModel::fromJson(js(R"({"date":"2024-04-01","created_at":"2024-04-01"})"));
    EXPECT_EQ(entry.isOpeningBalance, 1);
    EXPECT_EQ(entry.isSynced, 1);
    EXPECT_THROW(AccountTransactionModel::fromJson(js(R"({"date":"2024-04-01","created_at":"2024-04-01","is_synced":true})")),
                 JsonReadError);
    const auto synced = entry.copyWith({.isSynced = 2});
    EXPECT_EQ(synced.toJson()["is_synced"], 2);
    expectRoundTrip(synced, "id account_id date type amount is_opening_balance narration transaction_id is_synced "
                            "created_by created_at updated_at deleted_at");
}

TEST(ChequeModel, DefaultsAndRoundTrip)
{
    const auto cheque = ChequeModel::fromJson(js(R"({"issue_date":"2024-04-01","created_at":"2024-04-01T09:00:00Z"})"));
    EXPECT_EQ(cheque.accountId, "");
    EXPECT_EQ(cheque.chequeStatus, 1);
    expectRoundTrip(cheque.copyWith({.chequeNo = "000123", .chequeStatus = 2}),
                    "id company_id transaction_payment_id amount cheque_no issue_date account_id cheque_status "
                    "is_synced created_at updated_at deleted_at");
}

TEST(AccountStatement, TotalsAndPartyNames)
{
    AccountStatementExport statement;
    statement.rows = {AccountStatementRow{.type = 1, .amount = 100.0}, AccountStatementRow{.type = 2, .amount = 40.0},
                      AccountStatementRow{.type = 3, .amount = 5.0}};
    EXPECT_EQ(statement.totalCredit(), 100.0);
    EXPECT_EQ(statement.totalDebit(), 45.0);
    EXPECT_EQ(statement.netAmount(), 55.0);
    EXPECT_EQ(AccountStatementExport{}.netAmount(), 0.0);

    const struct {
        std::optional<QString> name;
        std::optional<QString> business;
        const char* expected;
    } names[] = {{{}, {}, "-"},
                 {"", "X", "-"},
                 {"North", "North", "North"},
                 {"North", "North Traders", "North (North Traders)"},
                 {"North", "", "North"}};
    for (const auto& c : names) {
        AccountStatementRow row;
        row.partyName = c.name;
        row.partyBusinessName = c.business;
        EXPECT_EQ(row.partyDisplayName(), c.expected);
    }
}

TEST(ExpenseModel, AmountsAttachmentAndDroppedNulls)
{
    const QDateTime before = QDateTime::currentDateTime();
    const auto e = ExpenseModel::fromJson(js(
        R"({"id":"e-1","amount":100,"tax_amount":"18","total_amount":"abc","attachment":"only-written-key",)"
        R"("has_conflict":1})"));
    EXPECT_EQ(e.amount, 100.0);
    EXPECT_EQ(e.taxAmount, 18.0);
    EXPECT_EQ(e.totalAmount, 0.0);
    EXPECT_FALSE(e.attachment.has_value());
    EXPECT_TRUE(e.hasConflict);
    EXPECT_GE(e.expenseDate, before);
    EXPECT_GE(e.createdAt, before);
    EXPECT_EQ(e.autoApprove, false);
    EXPECT_THROW(ExpenseModel::fromJson(js(R"({"amount":1})")), JsonReadError);
    EXPECT_THROW(ExpenseModel::fromJson(js(R"({"id":"e","payment_mode":"1"})")), JsonReadError);

    const OrderedJson j = e.toJson();
    for (const char* key : {"vendor_id", "account_id", "attachment", "frequency", "day_of_month", "day_of_week",
                            "start_date", "end_date", "last_executed_date", "next_execution_date"})
        EXPECT_FALSE(j.contains(key)) << key;
    for (auto it = j.begin(); it != j.end(); ++it) EXPECT_FALSE(it->is_null()) << it.key();
    EXPECT_EQ(j["auto_approve"], false);
    EXPECT_EQ(j["has_conflict"], true);

    const auto withFile = ExpenseModel::fromJson(js(R"({"id":"e","attachment_path":"/tmp/a.png"})"));
    EXPECT_EQ(withFile.attachment, "/tmp/a.png");
    EXPECT_EQ(withFile.toJson()["attachment"], "/tmp/a.png");
}

TEST(ExpenseModel, ScheduleRoundTrip)
{
    // The attachment travels under two keys (read attachment_path, write attachment), so it is left out here.
    const ExpenseModel schedule{
        .id = "r-1", .companyId = "c", .financialYearId = "fy", .expenseNo = "EXP-1", .expenseDate = localAt(2024, 5, 1),
        .expenseCategoryId = "cat", .vendorId = "v", .accountId = "acc", .title = "Rent", .amount = 1000.0,
        .taxAmount = 180.0, .totalAmount = 1180.0, .paymentMode = 2, .status = 1, .version = 3, .isSynced = true,
        .createdBy = "u", .createdAt = localAt(2024, 5, 1), .frequency = 2, .dayOfMonth = 1,
        .startDate = localAt(2024, 5, 1), .nextExecutionDate = localAt(2024, 6, 1), .autoApprove = true};
    const OrderedJson j = schedule.toJson();
    EXPECT_EQ(keysOf(j), splitKeys("id company_id financial_year_id expense_no expense_date expense_category_id "
                                   "vendor_id account_id title amount tax_amount total_amount payment_mode status "
                                   "version has_conflict is_synced created_by created_at frequency day_of_month "
                                   "start_date next_execution_date auto_approve"));
    EXPECT_TRUE(ExpenseModel::fromJson(j) == schedule);
}

TEST(ExpenseCategoryModel, FlagsAndCopies)
{
    const auto category = ExpenseCategoryModel::fromJson(
        js(R"({"id":"x","is_system":1,"is_active":true,"parent_category_id":"root"})"));
    EXPECT_TRUE(category.isSystem);
    EXPECT_TRUE(category.isActive);
    EXPECT_TRUE(category.createdAt.isValid());
    const auto renamed = category.copyWith({.name = "Travel"});
    EXPECT_EQ(renamed.parentCategoryId, "root");
    EXPECT_EQ(renamed.name, "Travel");
    EXPECT_THROW(ExpenseCategoryModel::fromJson(js(R"({"id":5})")), JsonReadError);
}
