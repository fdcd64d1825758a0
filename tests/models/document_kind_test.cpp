// The document kind's codes against the integers the tables, the server and older rows hold: a
// mapping that drifts fails here, one row a kind.

#include "generated/app_localizations.h"
#include "models/document_kind.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "models/transaction_model.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <set>

namespace {

struct KindCodes {
    DocumentKind kind;
    DocumentSide side;
    qint64 type;     // `type` of the sale or purchase
    qint64 module;   // `module_type` of its transaction type
    qint64 series;   // `type` of its number series
    qint64 templ;    // `type` of its template settings
    const char* textId;
    const char* rights; // the rights' module key after "create_"
};

using K = DocumentKind;
using S = DocumentSide;

const KindCodes kKinds[] = {
    {K::purchaseOrder, S::purchase, 1, 1, 1, 1, "purchase_order", "purchase_order"},
    {K::purchaseBill, S::purchase, 2, 2, 2, 2, "purchase_bill", "purchase_bill"},
    {K::purchaseReturn, S::purchase, 3, 3, 3, 3, "purchase_return", "purchase_return"},
    {K::saleOrder, S::sale, 1, 4, 4, 4, "sale_order", "sale_order"},
    {K::saleBill, S::sale, 2, 5, 5, 5, "sale_bill", "sale_bill"},
    {K::saleReturn, S::sale, 3, 6, 6, 6, "sale_return", "sale_return"},
    {K::quotation, S::sale, 4, 11, 4, 7, "quotation", "quotations"},
};

class DocumentKindCodes : public testing::TestWithParam<KindCodes> {};

TEST_P(DocumentKindCodes, EachCodeIsTheStoredInteger)
{
    const KindCodes& c = GetParam();
    const DocumentKind k = c.kind;
    SCOPED_TRACE(c.textId);
    EXPECT_EQ(k.side(), c.side);
    EXPECT_EQ(code(k.type()), c.type);
    EXPECT_EQ(code(k.moduleType()), c.module);
    EXPECT_EQ(code(k.seriesType()), c.series);
    EXPECT_EQ(code(k.templateType()), c.templ);
    EXPECT_EQ(k.textId(), QString::fromLatin1(c.textId));
    EXPECT_EQ(k.right(DocumentRight::create), QStringLiteral("create_") + QLatin1String(c.rights));
    EXPECT_EQ(k.right(DocumentRight::edit), QStringLiteral("edit_") + QLatin1String(c.rights));
    EXPECT_EQ(k.right(DocumentRight::remove), QStringLiteral("delete_") + QLatin1String(c.rights));
    EXPECT_EQ(k.right(DocumentRight::view), QStringLiteral("view_") + QLatin1String(c.rights));
}

TEST_P(DocumentKindCodes, EachStoredIntegerFindsItsKind)
{
    const KindCodes& c = GetParam();
    SCOPED_TRACE(c.textId);
    EXPECT_EQ(DocumentKind::of(c.side, codeOf<DocumentType>(c.type)), std::optional<DocumentKind>(c.kind));
    EXPECT_EQ(DocumentKind::fromModuleType(codeOf<ModuleType>(c.module)), std::optional<DocumentKind>(c.kind));
    EXPECT_EQ(DocumentKind::fromTemplateType(codeOf<TemplateType>(c.templ)), std::optional<DocumentKind>(c.kind));
    EXPECT_EQ(DocumentKind::fromTextId(QString::fromLatin1(c.textId)), std::optional<DocumentKind>(c.kind));
    // The transaction types' own table (module key and document type) gives the same code.
    EXPECT_EQ(TransactionTypeModel::getModuleTypeId(c.side == S::sale ? QStringLiteral("sale") : QStringLiteral("purchase"), c.type),
              std::optional(codeOf<ModuleType>(c.module)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentKindCodes, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCodes>& info) { return std::string(info.param.kind.name().toStdString()); });

TEST(DocumentKindTest, TheSevenKindsInTemplateOrder)
{
    ASSERT_EQ(DocumentKind::all().size(), std::size(kKinds));
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        EXPECT_EQ(DocumentKind::all()[i], kKinds[i].kind) << i;
}

TEST(DocumentKindTest, CodesOfNoKindFindNone)
{
    EXPECT_FALSE(DocumentKind::of(DocumentSide::purchase, DocumentType::quotation));
    EXPECT_FALSE(DocumentKind::ofSale(codeOf<DocumentType>(0)));
    EXPECT_FALSE(DocumentKind::ofSale(codeOf<DocumentType>(5)));
    for (const ModuleType other : {ModuleType::openingToReceive, ModuleType::openingToPay, ModuleType::paymentIn,
                                   ModuleType::paymentOut, codeOf<ModuleType>(12)})
        EXPECT_FALSE(DocumentKind::fromModuleType(other)) << code(other);
    EXPECT_FALSE(DocumentKind::fromTemplateType(codeOf<TemplateType>(8)));
    EXPECT_FALSE(DocumentKind::fromTextId(QStringLiteral("Sale_bill")));
    EXPECT_FALSE(DocumentKind::fromTextId(QString()));
    EXPECT_FALSE(TransactionTypeModel::getModuleTypeId(QStringLiteral("purchase"), 4));
}

TEST(DocumentKindTest, TheOtherModuleCodesStayTheirs)
{
    EXPECT_EQ(TransactionTypeModel::getModuleTypeId(QStringLiteral("parties"), 1), std::optional(codeOf<ModuleType>(7)));
    EXPECT_EQ(TransactionTypeModel::getModuleTypeId(QStringLiteral("parties"), 2), std::optional(codeOf<ModuleType>(8)));
    EXPECT_EQ(TransactionTypeModel::getModuleTypeId(QStringLiteral("payment"), 1), std::optional(codeOf<ModuleType>(9)));
    EXPECT_EQ(TransactionTypeModel::getModuleTypeId(QStringLiteral("payment"), 2), std::optional(codeOf<ModuleType>(10)));
    EXPECT_FALSE(TransactionTypeModel::getModuleTypeId(QStringLiteral("payment"), 3));
    EXPECT_FALSE(TransactionTypeModel::getModuleTypeId(QStringLiteral("expense"), 1));
}

// The titles come from the localisation table: each kind has its own in every language.
TEST(DocumentKindTest, TitlesAreTheKindsOwnInTheLanguage)
{
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    EXPECT_EQ(DocumentKind::saleBill.title(), QStringLiteral("Sale Bill"));
    EXPECT_EQ(DocumentKind::purchaseReturn.numberTitle(), QStringLiteral("Return No"));
    EXPECT_EQ(DocumentKind::quotation.numberTitle(), QStringLiteral("Quotation No"));
    EXPECT_EQ(DocumentKind::saleReturn.word(), QStringLiteral("Return"));
    EXPECT_EQ(DocumentKind::quotation.word(), QStringLiteral("Quotation"));
    for (const QString language : {QStringLiteral("hi"), QStringLiteral("gu"), QStringLiteral("mr")}) {
        LocalizationX::instance().setLocale(language);
        std::set<QString> titles;
        for (const DocumentKind k : DocumentKind::all()) {
            EXPECT_FALSE(k.title().isEmpty()) << language.toStdString() << " " << k.name().toStdString();
            EXPECT_NE(k.word(), QStringLiteral("Return")) << language.toStdString();
            titles.insert(k.title());
        }
        EXPECT_EQ(titles.size(), DocumentKind::all().size()) << language.toStdString();
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// A document's stored codes go through its server body as the same integers, an unknown one too.
TEST(DocumentKindTest, StoredCodesKeepTheirIntegersInTheBody)
{
    SaleModel stored;
    stored.orderDate = stored.createdAt = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30), QTimeZone::utc());
    OrderedJson body = stored.toJson();
    body["type"] = 4;
    body["status"] = 9; // no status of ours: kept as it came
    const SaleModel sale = SaleModel::fromJson(body);
    EXPECT_EQ(sale.type, DocumentType::quotation);
    EXPECT_EQ(DocumentKind::ofSale(sale.type), std::optional<DocumentKind>(DocumentKind::quotation));
    EXPECT_EQ(code(sale.status), 9);
    const OrderedJson back = sale.toJson();
    EXPECT_EQ(back.at("type"), 4);
    EXPECT_EQ(back.at("status"), 9);
    EXPECT_EQ(back.dump(), body.dump());

    PurchaseModel storedPurchase;
    storedPurchase.orderDate = storedPurchase.createdAt = stored.createdAt;
    OrderedJson purchaseBody = storedPurchase.toJson();
    purchaseBody["type"] = 3;
    const PurchaseModel purchase = PurchaseModel::fromJson(purchaseBody);
    EXPECT_EQ(DocumentKind::ofPurchase(purchase.type), std::optional<DocumentKind>(DocumentKind::purchaseReturn));
    EXPECT_EQ(purchase.toJson().dump(), purchaseBody.dump());
}

} // namespace
