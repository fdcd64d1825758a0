/*
 * Walks the phone item screens in two languages and checks them for width and, in Marathi, for
 * leftover English. The test stores one item, then opens the add form, unit picker, edit form,
 * detail page and barcode list in turn, handing the views to look. look keeps the texts of the
 * English round in a map that the Marathi round is compared with, so English has to come first and
 * a view needs the same name in both rounds. Screens are popped before the next one opens, so the
 * page stack does not grow from round to round.
 */
#include "phone_items_fixture.h"
#include "composition/holders_from_registry.h"
#include "support/shop_seed.h"

#include "../languages/visible_texts.h"

#include "cubit/printer_settings/barcode_generator_cubit.h"
#include "screens/items/mobile/barcode_list_screen_mobile.h"
#include "screens/items/mobile/item_detail_screen_mobile.h"
#include "screens/items/mobile/unit_selection_screen.h"

#include <QPushButton>
#include <QScrollArea>

namespace {

// Every phone item screen at 390 x 844, in English and in Marathi: nothing is wider than the
// window, and the Marathi screens show no English text but the program's English-only ones.
// With ORVANE_FRAME_SHOTS set, a picture of each screen is saved.
class PhoneItemsWalkTest : public PhoneItemsTest {
protected:
    void look(const QString& language, const QString& view, QWidget* page)
    {
        QTest::qWait(60);
        // Taken before the checks, so that with pictures on there is one even of a view that
        // fails; en and add-top give phitem-en-add-top.
        shot(QStringLiteral("phitem-") + language + QLatin1Char('-') + view);
        // The page fits the phone's width: no field or row asks for more.
        EXPECT_LE(page->minimumSizeHint().width(), 390) << view.toStdString();
        // A scroll area can hide content that is too wide without widening the page, so its inner
        // widget is measured against the viewport. One pixel is allowed: in a viewport of 390 a
        // minimum of 391 passes and 392 fails.
        for (auto* scroll : page->findChildren<QScrollArea*>())
            if (scroll->widget() && scroll->isVisibleTo(page))
                EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width() + 1) << view.toStdString();
        const SeenTexts seen = visible_texts::collect(page);
        if (language == QLatin1String("en")) {
            english[view] = seen;
            return;
        }
        for (const auto& [text, where] : seen) {
            if (englishOnly.contains(text) || visible_texts::sameInEveryLanguage(text, stored))
                continue;
            // A view name without an English entry yields an empty set here and matches nothing,
            // so a renamed view must be renamed for both rounds.
            EXPECT_FALSE(english[view].count(text)) << view.toStdString() << ": English text \"" << text.toStdString() << "\" in " << where.toStdString();
            // Looks for a single English word inside a text that differs as a whole, such as a
            // label translated in part.
            const QString word = visible_texts::englishWordIn(text, stored);
            EXPECT_TRUE(word.isEmpty()) << view.toStdString() << ": English word \"" << word.toStdString() << "\" in \"" << text.toStdString() << "\"";
        }
    }

    std::map<QString, SeenTexts> english;
    // The program's own English-only texts on these screens.
    QSet<QString> englishOnly = {QStringLiteral("2 Inch (58mm)"), QStringLiteral("3 Inch (80mm)"), QStringLiteral("XLS"),
                                 // The item form's held-unit label and its batch card.
                                 QStringLiteral("Edit Unit"), QStringLiteral("Batches"), QStringLiteral("Batch number *"),
                                 QStringLiteral("Auto"), QStringLiteral("Quantity *"), QStringLiteral("Mfg date *"),
                                 QStringLiteral("Expiry date *"), QStringLiteral("Quick select"), QStringLiteral("+30 days"),
                                 QStringLiteral("+90 days"), QStringLiteral("+180 days"), QStringLiteral("+1 year"),
                                 QStringLiteral("+2 years"), QStringLiteral("Cost price"), QStringLiteral("Selling price *"),
                                 QStringLiteral("Notes (optional)"),
                                 QStringLiteral("No batches for this warehouse. Add a batch to track its mfg/expiry dates and pricing.")};
    // Data that reads the same in both languages, such as the seeded item, unit and warehouse
    // names. A new name seeded for these screens belongs here too, or the Marathi round may report
    // it as English.
    QSet<QString> stored = {QStringLiteral("Basmati Rice 5kg"), QStringLiteral("Main Godown Surat"), QStringLiteral("Ring Road Shop"),
                            QStringLiteral("Box"), QStringLiteral("Pieces"), QStringLiteral("Shree Traders"), QStringLiteral("Sale Price"),
                            QStringLiteral("RB-1"), QStringLiteral("Opening Stock"), QStringLiteral("Adjustment"), QStringLiteral("box"),
                            QStringLiteral("Stock In"), QStringLiteral("Stock Out")};
};

TEST_F(PhoneItemsWalkTest, EveryPhoneItemScreenFitsThePhoneInEnglishAndMarathi)
{
    startItems();
    // A stored item with a unit, opening stock, a batch and a wholesale slab.
    {
        auto cubit = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
        ItemForm f{.name = QStringLiteral("Basmati Rice 5kg"), .serialNo = QStringLiteral("8901234567890"), .purchasePrice = 540,
                   .sellingPrice = 650, .primaryUnitId = QStringLiteral("u-box"), .warehouseId = QStringLiteral("wh-main"),
                   .openingQuantity = 6, .pricePerUnit = 540,
                   .batches = {test_support::formBatch(QStringLiteral("walk-batch"), QStringLiteral("RB-1"), 4, 700, 650, QDate(2027, 1, 1))},
                   .wholesaleRows = {{{QStringLiteral("qty"), QStringLiteral("10")}, {QStringLiteral("price"), QStringLiteral("620")}}}};
        waitForTask(cubit->saveItem(f));
        cubit->close();
    }
    const QString id = onlyItemId();
    auto labels = getIt().get<BarcodeGeneratorCubit>();
    for (const char* code : {"en", "mr"}) {
        const QString language = QString::fromLatin1(code);
        MyApp::setLocale(app->mainWindow(), language);
        QTest::qWait(50);
        // Read anew in each round. The record is built without its unit, so the box unit is added
        // by hand for the edit, detail and label views.
        ItemWithRelational record{*getIt().get<ItemRepository>()->getSingleItem(id), std::nullopt, std::nullopt};
        record.unit = getIt().get<UnitRepository>()->getUnitById(QStringLiteral("u-box"));

        openForm();
        field("itemName")->setText(QStringLiteral("Basmati Rice 5kg"));
        look(language, QStringLiteral("add-top"), form);
        // The extra slab and batch rows put their fields on the page, so they are measured and
        // read along with the rest.
        form->addWholesaleRow();
        form->addBatchRow();
        auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("itemFormScroll"));
        scroll->ensureWidgetVisible(form->findChild<QWidget*>(QStringLiteral("itemOpeningStock")), 10, 10);
        look(language, QStringLiteral("add-stock"), form);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("itemUnitButton")), Qt::LeftButton);
        UnitSelectionScreen* units = nullptr;
        // The lambda also stores the page in units, which is dereferenced straight after, hence
        // the fatal assertion.
        ASSERT_TRUE(waitFor([&] { return (units = qobject_cast<UnitSelectionScreen*>(nav()->currentPage())) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return units->findChild<QWidget*>(QStringLiteral("primaryUnitPick"))->isVisibleTo(units); }));
        units->onPrimary(QStringLiteral("u-box"));
        units->onSecondary(QStringLiteral("u-pcs"));
        ASSERT_TRUE(waitFor([&] { return units->rateField() != nullptr; }));
        EXPECT_TRUE(units->findChild<QWidget*>(QStringLiteral("secondaryUnitPick"))->isVisible());
        look(language, QStringLiteral("units"), units);
        // The first pop returns to the form and the second removes it. Waiting in between makes
        // sure the second acts on the form and not on the unit page.
        nav()->pop();
        ASSERT_TRUE(waitFor([&] { return nav()->currentPage() == form; }));
        nav()->pop();
        QTest::qWait(30);

        openForm(record);
        // The form can be on top before its batches are loaded, and a look taken at once could
        // miss the batch cards.
        ASSERT_TRUE(waitFor([&] { return form->batchesLoaded(); }));
        look(language, QStringLiteral("edit-top"), form);
        form->findChild<QScrollArea*>(QStringLiteral("itemFormScroll"))->ensureWidgetVisible(form->findChild<QWidget*>(QStringLiteral("addBatch")), 10, 10);
        look(language, QStringLiteral("edit-batches"), form);
        nav()->pop();
        QTest::qWait(30);

        ItemDetailScreenMobile::open(nav()->currentPage(), record, itemHoldersFromRegistry());
        ItemDetailScreenMobile* detail = nullptr;
        // While the top page is of another type the cast gives null and && stops before shownRows,
        // so the poll simply goes on.
        ASSERT_TRUE(waitFor([&] { return (detail = qobject_cast<ItemDetailScreenMobile*>(nav()->currentPage())) && detail->shownRows() > 0; }));
        look(language, QStringLiteral("detail"), detail);
        nav()->pop();
        QTest::qWait(30);

        // The label cubit is fetched once and used in both rounds, so it is emptied before the
        // labels-empty view and again after the filled one.
        labels->resetConfiguration();
        nav()->pushNamed(QStringLiteral("/barcode_list"));
        // The barcode screen sits inside the routed page, so it is searched for as a child and the
        // outer page is what gets checked.
        ASSERT_TRUE(waitFor([&] { return nav()->currentPage() && nav()->currentPage()->findChild<BarcodeListScreenMobile*>(); }));
        look(language, QStringLiteral("labels-empty"), nav()->currentPage());
        labels->addItemToBarcode(QStringLiteral("Shree Traders"), record, {}, {}, 2);
        look(language, QStringLiteral("labels"), nav()->currentPage());
        labels->resetConfiguration();
        nav()->pop();
        QTest::qWait(30);
    }
    MyApp::setLocale(app->mainWindow(), QStringLiteral("en"));
}

} // namespace
