/*
 * Tests the settings screen as a whole, mostly its thermal tab: which rows a document kind has,
 * when Save is enabled, and what is written at once or only on saving. SetUp builds and shows a
 * screen that the tests then operate through object names containing the kind, such as
 * thermalSave_sale_bill. Results are read from the stored template settings or from SessionManager
 * and not only from the widgets. The last part writes pictures of the screens on request and
 * checks that the theme samples are PDFs that open.
 */
#include "holders/holder_fixture.h"

#include "composition/pdf_registrations.h"
#include "composition/printing_registrations.h"

#include "cubit/printer_settings/thermal_printer_settings_cubit.h"
#include "repositories/template_settings_repository.h"
#include "generated/app_localizations.h"
#include "screens/printer_settings/printer_settings_screen.h"
#include "screens/printer_settings/thermal_printer_tab.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/tab_switcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PrinterSettingsScreenTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // Both registrations must come before the screen is built below, since this fixture opens
        // it in SetUp and not in the test.
        registerPdfServices(getIt());
        registerPrintingServices(getIt());
        screen = std::make_unique<PrinterSettingsScreen>();
        screen->resize(1366, 768);
        screen->show();
        QTest::qWait(20);
    }
    void TearDown() override
    {
        // The screen is destroyed before the base fixture takes down what the screen works with.
        screen.reset();
        HolderTest::TearDown();
    }
    template <typename T>
    T* find(const QString& name)
    {
        T* w = screen->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void chooseKind(const QString& id)
    {
        pickIn("thermalTemplate", id);
    }
    // Picks the entry of `value` in the pick list as the user does.
    void pickIn(const QString& name, const QString& value)
    {
        auto* combo = find<AppDropdown>(name)->comboBox();
        const int i = combo->findData(value);
        ASSERT_GE(i, 0) << value.toStdString();
        combo->setCurrentIndex(i);
        // Setting the index alone does not send activated, which Qt keeps for choices by the user,
        // so it is sent here.
        emit combo->activated(i);
    }
    std::unique_ptr<PrinterSettingsScreen> screen;
};

} // namespace

TEST_F(PrinterSettingsScreenTest, ThermalSwitchAndTermsAreSavedForTheChosenKind)
{
    screen->tabs()->tab(1)->click();
    chooseKind("sale_bill");
    auto* save = find<QPushButton>("thermalSave_sale_bill");
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled()) << "nothing to save right after opening";
    auto* logo = find<QCheckBox>("thermal_sale_bill_showCompanyLogo");
    ASSERT_TRUE(logo);
    EXPECT_TRUE(logo->isChecked());
    logo->click();
    EXPECT_TRUE(save->isEnabled());
    // Save depends on the difference from the stored values and not on whether something was
    // clicked: the second click restores the stored state and disables it. The third click leaves
    // the logo off, which is the "false" found in storage below.
    logo->click();
    EXPECT_FALSE(save->isEnabled()) << "back as stored";
    logo->click();

    auto* terms = find<CommonTextField>("thermalTerms_sale_bill");
    auto* edit = qobject_cast<QPlainTextEdit*>(terms->editor());
    ASSERT_TRUE(edit);
    edit->setFocus();
    QTest::keyClicks(edit, "No exchange");
    save->click(); // before the 500 ms check: the typed text still goes with the save
    // The save finishes in the event loop, so the test waits up to 3 seconds for the loaded state
    // before it reads the database.
    QTRY_COMPARE_WITH_TIMEOUT(std::holds_alternative<ThermalPrinterSettingsLoaded>(screen->thermalCubit()->state()), true, 3000);
    const auto stored = TemplateSettingsRepository(*database).getTemplateSettings(kCompany, TemplateType::saleBill);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["th_show_company_logo"], "false");
    EXPECT_EQ((*stored)["th_terms_and_conditions"], "No exchange");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(edit->toPlainText(), "No exchange") << "a save never replaces what was typed";
}

TEST_F(PrinterSettingsScreenTest, KindRowsFollowTheDocumentKind)
{
    screen->tabs()->tab(1)->click();
    EXPECT_EQ(screen->thermalTab()->shownKind(), "purchase_order");
    chooseKind("sale_return");
    EXPECT_EQ(screen->thermalTab()->shownKind(), "sale_return");
    EXPECT_TRUE(find<QWidget>("thermalPanel_sale_return")->isVisible());
    // findChild also finds hidden widgets, so a row can be looked up in the panel of a kind that
    // is not shown. A missing result therefore means that the kind has no such row, not that it is
    // merely out of sight.
    EXPECT_FALSE(screen->findChild<QCheckBox*>("thermal_purchase_order_showBankQRCode"));
    EXPECT_FALSE(screen->findChild<CommonTextField*>("thermalThankYou_purchase_order"));
    EXPECT_TRUE(screen->findChild<CommonTextField*>("thermalThankYou_sale_return"));
    EXPECT_TRUE(screen->findChild<QCheckBox*>("thermal_sale_bill_showPreviousBalance"));
    auto* terms = find<QCheckBox>("thermal_quotation_showTermsConditions");
    chooseKind("quotation");
    // The click turns the switch off, and the field that belongs to it has to disappear without a
    // save.
    terms->click();
    EXPECT_FALSE(find<CommonTextField>("thermalTerms_quotation")->isVisible()) << "the terms field hides with its switch";
}

TEST_F(PrinterSettingsScreenTest, PaperSizeIsStoredAtOnceAndTheHeaderNamesTheStoredPrinter)
{
    screen->tabs()->tab(1)->click();
    auto* paper = find<AppDropdown>("thermalPaperSize")->comboBox();
    EXPECT_EQ(paper->currentData().toString(), "2inch");
    // No Save is clicked here: the paper size goes to SessionManager as soon as it is picked,
    // unlike the switches of a kind.
    pickIn("thermalPaperSize", "3inch");
    EXPECT_EQ(SessionManager::getThermalPaperSize().value_or(""), "3inch");

    EXPECT_EQ(screen->printerButton()->text(), loc("printingChoosePrinter"));
    SessionManager::setDefaultPrinter("", "TVS RP3160", "");
    // Storing a printer from outside does not go through the screen, so the header is told to read
    // it again.
    screen->fetchDefaultPrinterType();
    EXPECT_EQ(screen->printerButton()->text(), loc("printingDefaultPrinterBadge") + ": TVS RP3160");
}

#include "screens/printer_settings/barcode_generator_screen.h"
#include "screens/printer_settings/printer_selection_dialog.h"

#include "repositories/item_repository.h"
#include "screens/printer_settings/item_table_customization_dialog.h"
#include "screens/printer_settings/theme_sample.h"
#include "screens/printer_settings/milk_collection_items_dialog.h"
#include "screens/printer_settings/regular_printer_tab.h"
#include "widgets/common/common_snackbar.h"

#include <QBuffer>
#include <QDir>
#include <QPdfDocument>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// Pictures of the printer screens when ORVANE_SCREENSHOT_DIR names a folder (look checks): the
// widget itself, and the whole X screen when an X server runs.
TEST_F(PrinterSettingsScreenTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    auto shot = [&](QWidget* w, const QString& name) {
        // The pause lets loading, layout and panel movement settle before the picture is taken.
        QTest::qWait(300);
        w->grab().save(dir + "/" + name + ".png");
        // grab shows only the widget; the root picture also holds separate windows. It needs an X
        // display, so it is taken only with the xcb platform.
        if (qgetenv("QT_QPA_PLATFORM") == "xcb")
            QProcess::execute("import", {"-window", "root", dir + "/" + name + "_root.png"});
    };
    screen->move(0, 0);
    shot(screen.get(), "printer_settings_regular");
    pickIn("regularTemplate", "sale_bill");
    if (auto* on = screen->findChild<QCheckBox*>("regular_sale_bill_showSpecialCashDiscount"))
        on->click();
    if (auto* scroll = screen->regularTab()->findChild<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    shot(screen.get(), "printer_settings_regular_sale_bill");
    screen->findChild<QPushButton*>("regularItemTable_sale_bill")->click();
    shot(screen.get(), "item_table_dialog");
    if (auto* d = screen->findChild<ItemTableCustomizationDialog*>()) {
        d->findChild<QCheckBox*>("itemTableColumn_batch_number")->click();
        shot(screen.get(), "item_table_dialog_limit");
        d->findChild<QToolButton*>("sidePanelBack")->click();
    }
    QTest::qWait(300);
    // Closes leftover toasts so that they do not show up in the pictures that follow.
    CommonSnackbar::closeAll();
    auto narrow = std::make_unique<ItemTableCustomizationDialog>(ItemTableConfig::defaultConfig());
    narrow->resize(420, 760);
    narrow->show();
    shot(narrow.get(), "item_table_dialog_narrow");
    narrow.reset();
    for (const char* name : {"Cow Milk", "Buffalo Milk", "Ghee", "Buttermilk", "Paneer", "Curd"}) {
        ItemModel item;
        // Makes the id from the name, "Cow Milk" becoming "cow-milk", so the dialog below can be
        // opened with "ghee" and "cow-milk" already chosen.
        item.id = QString::fromUtf8(name).toLower().replace(' ', '-');
        item.companyId = kCompany;
        item.name = QString::fromUtf8(name);
        item.createdAt = item.updatedAt = QDateTime::currentDateTime();
        ItemRepository(*database, {}).insertItem(item);
    }
    auto milk = std::make_unique<MilkCollectionItemsDialog>(QStringList{"ghee", "cow-milk"});
    milk->resize(1100, 700);
    milk->show();
    shot(milk.get(), "dairy_card_items");
    milk.reset();
    // The language is set before the new screen is built, so its texts are made in that language.
    // The setting is shared by the whole program, so it goes back to English before the next
    // pictures.
    LocalizationX::instance().setLocale("gu");
    auto gujarati = std::make_unique<PrinterSettingsScreen>();
    gujarati->resize(1366, 768);
    gujarati->show();
    shot(gujarati.get(), "printer_settings_regular_gu");
    gujarati.reset();
    LocalizationX::instance().setLocale("en");
    screen->tabs()->tab(1)->click();
    pickIn("thermalTemplate", "sale_bill");
    shot(screen.get(), "printer_settings_thermal");
    LocalizationX::instance().setLocale("hi");
    auto hindi = std::make_unique<PrinterSettingsScreen>();
    hindi->resize(1366, 768);
    hindi->show();
    hindi->tabs()->tab(1)->click();
    shot(hindi.get(), "printer_settings_thermal_hi");
    hindi.reset();
    LocalizationX::instance().setLocale("en");
    // Hidden so that the main screen is not behind the next windows in the pictures of the whole
    // display.
    screen->hide();
    auto generator = std::make_unique<BarcodeGeneratorScreen>();
    generator->resize(1366, 768);
    generator->show();
    shot(generator.get(), "barcode_generator");
    auto dialog = std::make_unique<PrinterSelectionDialog>();
    dialog->resize(520, 460);
    dialog->show();
    shot(dialog.get(), "printer_dialog");
}

// The sample beside the theme picker is a real PDF of that layout for each theme.
TEST(ThemeSample, EachThemeGivesAPdfThatOpens)
{
    for (const char* theme : {"theme1", "theme2", "theme3"}) {
        const QByteArray bytes = themeSamplePdf(QString::fromLatin1(theme));
        ASSERT_TRUE(bytes.startsWith("%PDF")) << theme;
        QBuffer buffer;
        // The data must be set before the buffer is opened, because QBuffer ignores setData while
        // it is open.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Declared after the buffer and therefore destroyed before it, so the document never
        // outlives the device it reads from.
        QPdfDocument doc;
        doc.load(&buffer);
        EXPECT_EQ(doc.status(), QPdfDocument::Status::Ready) << theme;
        EXPECT_GE(doc.pageCount(), 1) << theme;
        if (QString::fromLatin1(theme) == "theme3")
            EXPECT_NE(bytes, themeSamplePdf("theme1")) << "the dairy card has its own layout";
    }
}
