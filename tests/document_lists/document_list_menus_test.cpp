#include "document_list_fixture.h"

#include "screens/document_lists/document_list_menus.h"
#include "screens/document_lists/document_list_model.h"

#include <QSignalSpy>

namespace {

// A row of either side (`doc` its document) with the ledger's balance when given.
template <typename Item, typename Doc>
DocumentListRow row(Doc Item::*doc, qint64 type, qint64 status, std::optional<double> ledgerBalance, double ownBalance)
{
    Item item;
    Doc& d = item.*doc;
    d.id = QStringLiteral("x");
    d.type = codeOf<DocumentType>(type);
    d.status = codeOf<DocumentStatus>(status);
    d.balanceAmount = ownBalance;
    if (ledgerBalance) {
        TransactionModel t;
        t.balanceAmount = *ledgerBalance;
        item.transaction = t;
    }
    return DocumentListRow{item};
}

DocumentListRow saleRow(qint64 type, qint64 status, std::optional<double> ledgerBalance = std::nullopt, double ownBalance = 0)
{
    return row(&SaleOrderListItem::sale, type, status, ledgerBalance, ownBalance);
}

DocumentListRow purchaseRow(qint64 type, qint64 status, std::optional<double> ledgerBalance = std::nullopt, double ownBalance = 0)
{
    return row(&PurchaseOrderListItem::purchase, type, status, ledgerBalance, ownBalance);
}

DocumentListPermissions rights(std::initializer_list<const char*> keys, DocumentKind kind)
{
    QSet<QString> set;
    for (const char* k : keys)
        set.insert(QString::fromLatin1(k));
    return DocumentListPermissions::compute(kind, [&](const QStringList& anyOf) {
        for (const QString& k : anyOf)
            if (set.contains(k))
                return true;
        return false;
    });
}

using K = DocumentKind;

} // namespace

class DocumentListMenusTest : public ::testing::Test {
protected:
    void SetUp() override { LocalizationX::instance().setLocale(QStringLiteral("en")); }
};

TEST_F(DocumentListMenusTest, TheMenusOfEachListFollowTheRightsAndTheRow)
{
    struct Case {
        const char* name;
        K kind;
        DocumentListRow row;
        std::vector<const char*> keys;
        QStringList more;
        QStringList context;
    };
    const std::vector<Case> cases{
        {"sale return, no rights", K::saleReturn, saleRow(3, 1), {},
         {"Preview", "Print", "Print (Thermal Receipt)", "Download PDF"},
         {"Print", "Print (Thermal Receipt)", "-", "Preview", "Download PDF"}},
        {"sale return, payments only", K::saleReturn, saleRow(3, 1), {"payments_in"},
         {"Payment History", "-", "Preview", "Print", "Print (Thermal Receipt)", "Download PDF"},
         {"Print", "Print (Thermal Receipt)", "-", "Payment History", "-", "Preview", "Download PDF"}},
        {"purchase return, no rights", K::purchaseReturn, purchaseRow(3, 1), {},
         {"Preview", "Print", "Print (Thermal Receipt)", "Download PDF"},
         {"Print", "Print (Thermal Receipt)", "Preview", "Download PDF"}},
        {"purchase return, delete only", K::purchaseReturn, purchaseRow(3, 1), {"delete_purchase_return"},
         {"Delete", "-", "Preview", "Print", "Print (Thermal Receipt)", "Download PDF"},
         {"Print", "Print (Thermal Receipt)", "-", "Delete", "-", "Preview", "Download PDF"}},
        {"purchase return, everything", K::purchaseReturn, purchaseRow(3, 1),
         {"create_purchase_return", "edit_purchase_return", "delete_purchase_return", "payments_out"},
         {"Payment History", "-", "Delete", "Duplicate", "-", "Preview", "Print", "Print (Thermal Receipt)", "Download PDF"},
         {"Edit/View", "Print", "Print (Thermal Receipt)", "-", "Payment History", "-", "Delete", "Duplicate", "-", "Preview",
          "Download PDF"}},
        {"purchase bill, nothing owed", K::purchaseBill, purchaseRow(2, 1, 0.0, 500), {"payments_out"},
         {"Payment History", "-", "Preview", "Print", "Print (Thermal Receipt)", "Download PDF"},
         {"Print", "Print (Thermal Receipt)", "-", "Payment History", "-", "Preview", "Download PDF"}},
        {"purchase bill without ledger owes its own balance", K::purchaseBill, purchaseRow(2, 1, std::nullopt, 500), {"payments_out"},
         {"Make Payment", "Payment History", "-", "Preview", "Print", "Print (Thermal Receipt)", "Download PDF"},
         {"Print", "Print (Thermal Receipt)", "-", "Make Payment", "Payment History", "-", "Preview", "Download PDF"}},
        {"sale bill, either return right", K::saleBill, saleRow(2, 1, 0.0), {"create_sale_return"},
         {"Return", "-", "Preview", "Print", "Print (Thermal Receipt)", "Download PDF"},
         {"Print", "Print (Thermal Receipt)", "-", "Return", "-", "Preview", "Download PDF"}},
        {"completed sale order", K::saleOrder, saleRow(1, 2), {"create_sale_bill", "edit_sale_order", "create_sale_order"},
         {"Duplicate", "Preview", "Print", "Print (Thermal Receipt)"},
         {"View/Edit", "Duplicate", "Preview", "Print", "Print (Thermal Receipt)", "Download PDF"}},
        {"open sale order", K::saleOrder, saleRow(1, 1), {"edit_sale_bill"},
         {"Preview", "Print", "Print (Thermal Receipt)"},
         {"Convert to Sale", "-", "Preview", "Print", "Print (Thermal Receipt)", "Download PDF"}},
        {"converted quotation", K::quotation, saleRow(4, 8), {"create_quotations", "edit_quotations", "delete_quotations", "create_sale_bill"},
         {"Duplicate", "Preview", "Print", "Download PDF"}, {"Duplicate", "Print", "Download PDF"}},
        {"sent quotation, order right only", K::quotation, saleRow(4, 4), {"edit_quotations", "create_sale_order"},
         {"Preview", "Mark as Accepted", "Mark as Rejected", "Print", "Download PDF"},
         {"Convert to Sale Order", "View/Edit", "Print", "Download PDF"}},
        {"draft quotation", K::quotation, saleRow(4, 3), {"edit_quotations"},
         {"Preview", "Mark as Sent", "Print", "Download PDF"}, {"View/Edit", "Print", "Download PDF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSet<QString> set;
        for (const char* k : c.keys)
            set.insert(QString::fromLatin1(k));
        const auto p = DocumentListPermissions::compute(c.kind, [&](const QStringList& anyOf) {
            for (const QString& k : anyOf)
                if (set.contains(k))
                    return true;
            return false;
        });
        EXPECT_EQ(DocumentListMenus::labels(DocumentListMenus::moreActions(c.kind, p, c.row)), c.more);
        EXPECT_EQ(DocumentListMenus::labels(DocumentListMenus::contextMenu(c.kind, p, c.row)), c.context);
    }
}

TEST_F(DocumentListMenusTest, TheStripShowsConversionsOnlyWhereTheStatusAllows)
{
    const auto p = rights({"create_purchase_bill"}, K::purchaseOrder);
    EXPECT_EQ(DocumentListMenus::labels(DocumentListMenus::strip(K::purchaseOrder, p, purchaseRow(1, 1))),
              (QStringList{"Convert to Purchase"}));
    EXPECT_TRUE(DocumentListMenus::strip(K::purchaseOrder, p, purchaseRow(1, 2)).empty());
    const auto q = rights({"edit_quotations", "delete_quotations", "create_sale_bill"}, K::quotation);
    EXPECT_EQ(DocumentListMenus::labels(DocumentListMenus::strip(K::quotation, q, saleRow(4, 5))),
              (QStringList{"Convert", "View/Edit"})); // accepted: no delete
    EXPECT_EQ(DocumentListMenus::labels(DocumentListMenus::convertMenu(q)), (QStringList{"Convert to Sale Bill"}));
    EXPECT_EQ(DocumentListMenus::labels(DocumentListMenus::strip(K::saleBill, rights({}, K::saleBill), saleRow(2, 1))),
              (QStringList{"Print"}));
}

TEST_F(DocumentListMenusTest, CellsFormatAmountsNumbersAndChips)
{
    EXPECT_EQ(DocumentListModel::billsAmount(999.5), QStringLiteral("₹1,000"));
    EXPECT_EQ(DocumentListModel::billsAmount(1234567.6), QStringLiteral("₹12,34,568"));
    EXPECT_EQ(DocumentListModel::statusName(8), QStringLiteral("Converted"));
    EXPECT_EQ(DocumentListModel::statusName(9), QStringLiteral("Unknown"));
    EXPECT_EQ(DocumentListModel::quotationStatusColor(3), DocumentListModel::quotationStatusColor(9)); // both grey
    EXPECT_NE(DocumentListModel::quotationStatusColor(8), DocumentListModel::quotationStatusColor(3));
    EXPECT_EQ(DocumentListModel::paymentChipText(std::nullopt, false), QStringLiteral("Unknown"));

    DocumentListModel bills(K::saleBill);
    SaleOrderListItem a;
    a.sale.id = QStringLiteral("a");
    a.sale.orderNo = QStringLiteral("12");
    a.prefixName = QStringLiteral("INV-");
    a.sale.totalAmountWithTax = 1500;
    TransactionModel zero;
    zero.balanceAmount = 0;
    zero.paymentStatus = 3;
    a.transaction = zero;
    SaleOrderListItem b;
    b.sale.id = QStringLiteral("b");
    bills.setRows({DocumentListRow{a}, DocumentListRow{b}});
    const int number = bills.columnOf(DocumentListModel::Column::number);
    const int balance = bills.columnOf(DocumentListModel::Column::balance);
    const int status = bills.columnOf(DocumentListModel::Column::status);
    EXPECT_EQ(bills.index(0, number).data().toString(), QStringLiteral("# INV-12"));
    EXPECT_EQ(bills.index(1, number).data().toString(), QStringLiteral("# N/A"));
    EXPECT_EQ(bills.index(0, balance).data().toString(), QStringLiteral("₹0"));
    EXPECT_EQ(bills.index(1, balance).data().toString(), QStringLiteral("₹0"));
    // Nothing owed with a ledger is green; without a ledger the ₹0 is red.
    EXPECT_NE(bills.index(0, balance).data(Qt::ForegroundRole), bills.index(1, balance).data(Qt::ForegroundRole));
    EXPECT_EQ(bills.index(0, status).data().toString(), QStringLiteral("Paid"));
    EXPECT_EQ(bills.index(1, status).data().toString(), QStringLiteral("Unknown"));

    // The same documents again only signal the changed row.
    QSignalSpy resets(&bills, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&bills, &QAbstractItemModel::dataChanged);
    a.sale.totalAmountWithTax = 1600;
    bills.setRows({DocumentListRow{a}, DocumentListRow{b}});
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).value<QModelIndex>().row(), 0);
}
