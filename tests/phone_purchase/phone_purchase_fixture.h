#pragma once

#include "purchase_editor/purchase_editor_fixture.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/sale_editor/document_totals.h"
#include "repositories/item_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/tax_group_repository.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "screens/purchase_editor/mobile/purchase_order_item_card.h"
#include "screens/purchase_editor/mobile/purchase_order_items_section.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/document_editor/document_summary_card.h"
#include "support/shop_keys.h"
#include "support/wait_and_shots.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

// The phone purchase editor offscreen in a 390 x 844 window over the encrypted file, signed in to
// the local stand-in: the document books of the editor tests with a taxed item bought at 100
// ("item-t", GST 18 %) and an item kept in pieces at 10 whose unit conversion is stored from the
// box to the piece ("item-p").
class PhonePurchaseTest : public PurchaseEditorStandInTest {
protected:
    void SetUp() override
    {
        PurchaseEditorTest::SetUp();
        // Offline: what the saves queue for the server stays queued, so the books can be checked
        // against the queue.
        signInToStandIn(false);

        test_support::seedTaxGroup({.id = QStringLiteral("gst-18"), .name = QStringLiteral("GST 18%"), .rate = 18, .createdAt = QDateTime::currentDateTimeUtc()});
        auto item = [&](const QString& id, const QString& unit, double price, std::optional<QString> tax) {
            ItemModel i;
            i.id = id;
            i.companyId = kCompany;
            i.itemType = 1;
            i.name = id;
            i.serialNo = id + QStringLiteral("-code");
            i.sellingPrice = price * 1.2;
            i.purchasePrice = price;
            i.unitId = unit;
            i.unitConversationId = QStringLiteral("conv-1");
            i.taxGroupId = tax;
            i.createdAt = QDateTime::currentDateTimeUtc().addDays(-1);
            repo<ItemRepository>()->insertItem(i);
        };
        item(QStringLiteral("item-t"), QStringLiteral("u-box"), 100, QStringLiteral("gst-18"));
        item(QStringLiteral("item-p"), QStringLiteral("u-pcs"), 10, std::nullopt);
    }
    void TearDown() override
    {
        screen.reset();
        CommonSnackbar::closeAll();
        PurchaseEditorStandInTest::TearDown();
    }

    // Opens the editor page in a phone-sized window and waits for its masters and item choices.
    CreatePurchaseOrderScreenMobile& showEditor(PurchaseEditorOpening o)
    {
        screen = std::make_unique<CreatePurchaseOrderScreenMobile>(o);
        screen->resize(390, 844);
        screen->show();
        EXPECT_TRUE(waitUntil([&] {
            const auto& s = screen->cubit()->state();
            return !s.warehouses.empty() && !s.parties.empty() && s.selectedWarehouse && !grid().itemChoices().empty()
                   && grid().taxGroups().has_value() && (!o.purchaseId || s.editDataLoaded);
        })) << "the editor did not load";
        QTest::qWait(30);
        return *screen;
    }
    CreatePurchaseOrderScreenMobile& showNew(qint64 type)
    {
        PurchaseEditorOpening o;
        o.type = codeOf<DocumentType>(type);
        return showEditor(o);
    }
public:
    OrderItemTableState& grid() { return *screen->itemsSection()->state(); }
    PurchaseOrderItemCard* cardAt(int row) { return screen->itemsSection()->card(row); }
    ItemChoice choiceOf(const QString& itemId)
    {
        for (const auto& c : grid().itemChoices())
            if (c.item.item.id == itemId)
                return c;
        ADD_FAILURE() << "no choice for " << itemId.toStdString();
        return {};
    }
    // Types into a card field as a user does: the old text selected and replaced key by key.
    static void typeInto(QLineEdit* field, const QString& text) { test_support::typeInto(field, text); }
protected:
    // The item of the line the editor holds (what it saves).
    QString rowItem(int row) const
    {
        const auto& rows = screen->cubit()->state().orderItems;
        return row < rows.size() ? rows[row].itemId.value_or(QString()) : QStringLiteral("<no row>");
    }
    // A number of the line the editor holds, by the grid's name for it; its figures
    // ("lineSubtotal", "taxableAmt", "lineTotal") as the editor works them out. NaN without the row.
    double rowNumber(int row, const char* key) const
    {
        const auto& s = screen->cubit()->state();
        if (row >= s.orderItems.size())
            return std::nan("");
        const DocumentLine& l = s.orderItems[row];
        const LineMoney money = document_totals::rowMoney(l, s.priceTaxType);
        const std::string k = key;
        return k == "qty" ? l.quantity
             : k == "price" ? l.pricePerUnit
             : k == "discPct" ? l.discountPercentage
             : k == "discAmt" ? l.discountAmount
             : k == "taxAmt" ? l.taxAmount.rupees()
             : k == "lineSubtotal" ? money.subTotal.rupees()
             : k == "taxableAmt" ? money.taxable.rupees()
             : k == "lineTotal" ? money.total.rupees()
                                : std::nan("");
    }
    std::string toasts() const
    {
        std::string out;
        if (CommonSnackbar::overlay())
            for (auto* t : CommonSnackbar::overlay()->toasts())
                out += " [" + t->message().toStdString() + "]";
        return out;
    }
    bool toastShown(const QString& text) const
    {
        if (CommonSnackbar::overlay())
            for (auto* t : CommonSnackbar::overlay()->toasts())
                if (t->message() == text)
                    return true;
        return false;
    }
    std::vector<PurchaseItemModel> linesOf(const QString& purchaseId)
    {
        return getIt().get<PurchaseItemRepository>()->getByPurchaseId(purchaseId);
    }
    QString onlyPurchaseId(qint64 type)
    {
        return textScalar(QStringLiteral("SELECT id FROM purchases WHERE deleted_at IS NULL AND type = ? ORDER BY created_at DESC LIMIT 1"),
                          {db::toSql(type)});
    }
    QString textScalar(const QString& sql, const std::vector<db::SqlValue>& args)
    {
        const auto r = rows(sql, args);
        return r.empty() ? QString() : db::textFromSql(r.front().values().front());
    }
    void click(QAbstractButton* b)
    {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::qWait(10);
    }

    std::unique_ptr<CreatePurchaseOrderScreenMobile> screen;
};
