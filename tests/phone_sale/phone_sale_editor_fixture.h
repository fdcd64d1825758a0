#pragma once

// The phone sale editor tests' fixture and the helpers its tests type, pick and read with.

#include "composition/document_registrations.h"
#include "sale_editor/sale_editor_fixture.h"

#include "repositories/sale_repository.h"
#include "repositories/tax_group_repository.h"
#include "platform/layout_mode.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/items/mobile/item_form_mobile.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "screens/sale_editor/mobile/sale_editor_mobile_routes.h"
#include "support/no_batch_question.h"
#include "support/unsaved_question.h"
#include "utils/amounts/amount_text.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/line_items/mobile/batch_selection_sheet.h"
#include "widgets/line_items/mobile/line_item_card_mobile.h"
#include "widgets/line_items/mobile/line_items_section_mobile.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"
#include "support/shop_keys.h"
#include "support/wait_and_shots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>

inline QString toastTexts()
{
    QStringList out;
    if (CommonSnackbar::overlay())
        for (auto* t : CommonSnackbar::overlay()->toasts())
            out << t->message();
    return out.join(QStringLiteral(" | "));
}

using test_support::typeInto;

// Picks the entry of a phone pick list whose label is `label`, as the keyboard's submit does.
inline void choose(SearchableDropdownMobileCore* picker, const QString& label)
{
    picker->lineEdit()->setText(label);
    picker->submit();
    QTest::qWait(10);
}

// A figure as two-decimal text (a row's figures are held in their shortest form).
inline QString fixed(const QVariant& v)
{
    return amounts::fixed2(amounts::parseAmount(v.toString()));
}

inline QString fixed(double v)
{
    return amounts::fixed2(v);
}

// The phone sale editor pushed as a page over a list, at 390 x 844, on the real encrypted
// database of the editor fixture; "Tea" (118, GST 18 %, barcode TEA-118) joins the fixture's items.
class PhoneSaleEditorTest : public SaleEditorTest {
protected:
    void SetUp() override
    {
        SaleEditorTest::SetUp();
        test_support::seedTaxGroup({.id = QStringLiteral("g-18"), .name = QStringLiteral("GST@18%"), .rate = 18, .createdAt = QDateTime::currentDateTimeUtc()});
        test_support::seedItem({.id = QStringLiteral("tea"), .companyId = kCompany, .itemType = 1, .name = QStringLiteral("Tea"),
                                .serialNo = QStringLiteral("TEA-118"), .sellingPrice = 118, .unitId = QStringLiteral("u-box"),
                                .taxGroupId = QStringLiteral("g-18"), .createdAt = QDateTime::currentDateTimeUtc().addDays(-1)});
        LayoutMode::instance().setPhoneBuildForTesting(true);
        sale_editor_mobile::install();
        stack = std::make_unique<QStackedWidget>();
        stack->resize(390, 844);
        nav = std::make_unique<Navigator>(stack.get(), [](const RouteSettings&) { return PageRoute{new QWidget}; });
        base = new QWidget;
        nav->push(PageRoute{base, QStringLiteral("/sale-bills")});
        stack->show();
    }
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        nav.reset();
        stack.reset();
        LayoutMode::instance().setPhoneBuildForTesting(std::nullopt);
        SaleEditorTest::TearDown();
    }

    // Opens the editor page as a list does and waits until it has opened.
    CreateSaleOrderScreenMobile* open(DocumentEditorRequest request, bool withWarehouse = true)
    {
        request.purchase = false;
        pending = std::make_unique<QCoro::Task<bool>>(DocumentEditorPages::open(base, request));
        auto* page = qobject_cast<MobilePage*>(nav->currentPage());
        EXPECT_TRUE(page) << "the phone layout pushes a phone page";
        if (!page)
            return nullptr;
        auto* screen = qobject_cast<CreateSaleOrderScreenMobile*>(page->content());
        EXPECT_TRUE(screen);
        EXPECT_TRUE(waitUntil([&] {
            const auto& s = screen->cubit()->state();
            if (!withWarehouse)
                return screen->isReady() && !s.generatingNumber;
            return screen->isReady() && s.selectedWarehouse && !s.generatingNumber && !screen->itemsHost()->state()->itemChoices().empty()
                   && screen->itemsHost()->state()->taxGroups().has_value() && (!s.opening.opensStored() || !s.orderItems.isEmpty());
        }));
        QTest::qWait(30);
        return screen;
    }
    CreateSaleOrderScreenMobile* openNewPhone(qint64 type)
    {
        DocumentEditorRequest r;
        r.type = codeOf<DocumentType>(type);
        return open(r);
    }
    // The request that opens the stored document `id` of `type` for editing.
    static DocumentEditorRequest editing(qint64 type, const QString& id)
    {
        DocumentEditorRequest r;
        r.type = codeOf<DocumentType>(type);
        r.documentId = id;
        return r;
    }
    static LineItemCardMobile* card(CreateSaleOrderScreenMobile* s, int i) { return s->itemsHost()->section()->card(i); }
    static MobilePage* pageOf(QWidget* w)
    {
        for (; w; w = w->parentWidget())
            if (auto* p = qobject_cast<MobilePage*>(w))
                return p;
        return nullptr;
    }
    void barcode(CreateSaleOrderScreenMobile* s, const QString& code)
    {
        waitForTask(s->itemsHost()->submitBarcode(code));
        QTest::qWait(30);
    }
    void pickParty(CreateSaleOrderScreenMobile* s, const QString& id = QStringLiteral("cust-1"))
    {
        s->cubit()->selectParty(party(id));
        QTest::qWait(10);
    }
    // A new bill for cust-1 with the batch item item-a scanned onto its first card, whose batch
    // button is there.
    void openBatchBill(CreateSaleOrderScreenMobile*& s, LineItemCardMobile*& k)
    {
        s = openNewPhone(2);
        ASSERT_TRUE(s);
        pickParty(s);
        barcode(s, QStringLiteral("item-a-code"));
        k = card(s, 0);
        ASSERT_TRUE(k->batchButton());
    }
    // Clicks Save and waits for the page to close with true (or for a refusal). Lines of the batch
    // item item-a without picks are saved without batches, as the user answers the save's question.
    bool clickSave(CreateSaleOrderScreenMobile* s)
    {
        QPointer<CreateSaleOrderScreenMobile> screen(s);
        QTest::mouseClick(s->saveButton(), Qt::LeftButton);
        waitUntil([&] {
            test_support::answerNoBatchQuestion(true);
            return !screen || !screen->cubit()->state().saving;
        });
        QTest::qWait(30);
        return !screen || nav->currentPage() == base;
    }
    QString storeBill(qint64 type = 2, const QString& number = QStringLiteral("B-1"))
    {
        SaleCubit writer(documentHolderStoresOf(getIt()));
        waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100), saleLine(QStringLiteral("item-b"), 1, 50)}, Json::array(), {},
                                           saleHeader(type, 250, number)));
        return writer.lastSavedId().value_or(QString());
    }
    std::vector<SaleModel> sales(qint64 type)
    {
        std::vector<SaleModel> out;
        for (const auto& r : rows(QStringLiteral("SELECT id FROM sales WHERE deleted_at IS NULL AND type = ? ORDER BY created_at"), {db::toSql(type)}))
            if (auto sale = repo<SaleRepository>()->getById(r.readText(QStringLiteral("id"))))
                out.push_back(*sale);
        return out;
    }

    std::unique_ptr<QStackedWidget> stack;
    std::unique_ptr<Navigator> nav;
    QWidget* base = nullptr;
    std::unique_ptr<QCoro::Task<bool>> pending;
};
