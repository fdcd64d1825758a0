/*
 * Each test drives common widgets with no main frame: it first calls their static helpers with
 * plain values, then builds the widget and reads back its text, kind, colour or row count. User
 * input is imitated by emitting a Qt signal, triggering an action or calling the widget's own
 * method. Reports come back through callbacks that write to locals captured by reference, so those
 * locals have to exist while the widget can still report. Option structs are reused and altered
 * between widgets, which makes the order of the assignments matter.
 */
#include "widgets/common/business_category_dropdown.h"
#include "widgets/common/data_tables.h"
#include "widgets/common/image_selector_widget.h"
#include "widgets/common/party_rows.h"
#include "widgets/common/plain_pick_lists.h"

#include "support/temp_app_folders.h"
#include "support/texts_of.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

TEST(PartyRows, NameLinesAndBalanceDirection)
{
    // A second name of blanks alone counts as absent, so the first name moves up and no second
    // line remains.
    EXPECT_EQ(PartyNameLines::of(QStringLiteral("Ravi"), QStringLiteral("   ")).primary, QStringLiteral("Ravi"));
    EXPECT_EQ(PartyNameLines::of(QStringLiteral("Ravi"), QStringLiteral("   ")).secondary, QString());
    const auto shah = PartyNameLines::of(QStringLiteral("Ravi"), QStringLiteral("Shah Traders"));
    EXPECT_EQ(shah.primary, QStringLiteral("Shah Traders"));
    EXPECT_EQ(shah.secondary, QStringLiteral("Ravi"));
    // An amount is shown for a non-zero balance, and the type picks its colour: 2500 with type 2
    // is red, type 1 green, type 3 grey. Zero and a missing balance both give an empty text, and
    // their colour is not compared.
    struct Case {
        std::optional<double> balance;
        std::optional<qint64> type;
        QColor color;
        bool shown;
    };
    for (const Case& c : {Case{2500, 2, QColor::fromRgba(0xFFD32F2F), true}, Case{2500, 1, QColor::fromRgba(0xFF43A047), true},
                          Case{2500, 3, QColor::fromRgba(0xFF8F9BB3), true}, Case{0, 1, QColor(), false},
                          Case{std::nullopt, 1, QColor(), false}}) {
        PartyModel p;
        p.name = QStringLiteral("Ravi");
        p.totalBalance = c.balance;
        p.typeOfBalance = c.type;
        PartyDropdownMenuDesign row(p);
        EXPECT_EQ(!row.amountText().isEmpty(), c.shown);
        if (c.shown) {
            EXPECT_TRUE(row.amountText().startsWith(QStringLiteral("₹"))) << row.amountText().toStdString();
            EXPECT_EQ(row.directionColor(), c.color);
        }
    }
    // The braces matter: with QString() in their place this would declare a function instead of
    // building a cell.
    PartyTableCell unnamed(QString{});
    EXPECT_EQ(unnamed.avatarLetter(), QStringLiteral("U"));
    // What counts is that a name keeps its colour from one call to the next; which colour it gets
    // is left open.
    EXPECT_EQ(PartyTableCell::avatarColorFor(QStringLiteral("Shah Traders")), PartyTableCell::avatarColorFor(QStringLiteral("Shah Traders")));
}

TEST(PlainPickLists, PaymentModeAllReportsNoneAndDownloadOffersThreeFormats)
{
    // An optional is needed because the first entry reports "no mode" as nullopt, which no integer
    // could stand for without clashing with a real mode.
    std::vector<std::optional<int>> chosen;
    PaymentModeDropdown mode(3, [&](std::optional<int> v) { chosen.push_back(v); }, QStringLiteral("Payment Mode"));
    EXPECT_EQ(mode.comboBox()->currentText(), QStringLiteral("Bank"));
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it by
    // hand. Row 0 gives nullopt and row 2 gives 2.
    emit mode.comboBox()->activated(0);
    emit mode.comboBox()->activated(2);
    EXPECT_EQ(chosen, (std::vector<std::optional<int>>{std::nullopt, 2}));

    QStringList formats;
    CommonDownloadMenu download([&](const QString& f) { formats << f; });
    EXPECT_EQ(download.size(), QSize(32, 32));
    // Triggering the actions in menu order lets one comparison check both the format names and
    // their sequence.
    for (QAction* a : download.menu()->actions())
        a->trigger();
    EXPECT_EQ(formats, (QStringList{"pdf", "excel", "csv"}));
}

TEST(BusinessCategories, SearchMatchesNamesAndExampleTrades)
{
    const std::vector<BusinessCategoryModel> all = {
        {"c1", "Grocery", {"Kirana", "Supermarket"}, true},
        {"c2", "Dairy Products", {"Milk booth"}, false},
        {"c3", "Pharmacy", {"Chemist"}, false},
    };
    auto ids = [](const std::vector<BusinessCategoryModel>& v) { return test_support::textsOf(v, &BusinessCategoryModel::id); };
    // "KIRANA" is in no category name; it finds c1 through an example trade, whatever the case.
    EXPECT_EQ(ids(BusinessCategoryDropdown::filter(all, QStringLiteral("KIRANA"))), (QStringList{"c1"}));
    // The match may sit anywhere in a word: "mi" begins "Milk booth" but lies inside "Chemist".
    EXPECT_EQ(ids(BusinessCategoryDropdown::filter(all, QStringLiteral("mi"))), (QStringList{"c2", "c3"}));
    EXPECT_TRUE(BusinessCategoryDropdown::filter(all, QStringLiteral("zzz")).empty());
    EXPECT_EQ(ids(BusinessCategoryDropdown::filter(all, QString())).size(), 3);

    QWidget window;
    // With a height of 500 and a field reaching from 420 to 490, just 10 pixels are left below it.
    window.resize(600, 500);
    std::optional<BusinessCategoryModel> chosen;
    BusinessCategoryDropdown::Options o;
    o.categories = all;
    o.label = QStringLiteral("Industry Type");
    o.onChanged = [&](const BusinessCategoryModel& c) { chosen = c; };
    auto* field = new BusinessCategoryDropdown(o, &window);
    field->setGeometry(20, 420, 300, 70); // near the bottom: opens upward
    window.show();
    field->toggle();
    ASSERT_TRUE(field->isOpen());
    EXPECT_TRUE(field->opensUpward());
    field->searchField()->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(field->panel()->findChild<QLabel*>(QStringLiteral("businessCategoryNone")));
    field->toggle();
    EXPECT_FALSE(field->isOpen());
    // Opening, searching and closing without a pick must not call onChanged.
    EXPECT_FALSE(chosen);
    field->toggle();
    EXPECT_TRUE(field->searchField()->text().isEmpty()); // reopening starts with an empty search
}

TEST(ImageSelector, KindsAndWhatARecordMayPointAt)
{
    // Declared first, so the temporary folders outlive the widgets built below.
    TempAppFolders folders;
    using K = ImageSelectorWidget::FileKind;
    EXPECT_EQ(ImageSelectorWidget::kindOf(QStringLiteral("/x/Bill.PDF")), K::pdf);
    EXPECT_EQ(ImageSelectorWidget::kindOf(QStringLiteral("C:\\logo.JPG")), K::picture);
    // An extension followed by a query is not accepted as a picture, and neither is a name without
    // an extension.
    EXPECT_EQ(ImageSelectorWidget::kindOf(QStringLiteral("https://cdn.example.com/logo.png?v=2")), K::unsupported);
    EXPECT_EQ(ImageSelectorWidget::kindOf(QStringLiteral("notes")), K::unsupported);
    // The stamp goes between base name and extension; the folder is dropped and the case of "PNG"
    // is kept.
    EXPECT_EQ(ImageSelectorWidget::copyNameFor(QStringLiteral("/home/u/My Logo.PNG"), 1700000000123), QStringLiteral("My Logo_1700000000123.PNG"));

    ImageSelectorWidget::Options o;
    o.title = QStringLiteral("Company Logo");
    o.buttonText = QStringLiteral("Select Logo (Up to 2MB)");
    // A path a synced record names outside the images folder is never opened.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString outside = folders.root() + QStringLiteral("/outside.png");
    // The picture really exists and is readable, so "invalid" below comes from where it lies, not
    // from a failed load.
    ASSERT_TRUE(img.save(outside));
    o.initialPath = outside;
    ImageSelectorWidget a(o);
    EXPECT_EQ(a.previewKind(), QStringLiteral("invalid"));
    o.initialPath = QStringLiteral("http://192.168.1.5/logo.png");
    ImageSelectorWidget b(o);
    EXPECT_EQ(b.previewKind(), QStringLiteral("invalid"));
    // The single path has to be cleared because the same options still hold the web address from
    // the widget before.
    o.initialPath = std::nullopt;
    o.initialPaths = QStringList{QStringLiteral("/bills/first.pdf"), QStringLiteral("/bills/second.pdf")};
    ImageSelectorWidget c(o);
    // Nothing in this test creates the two bills: the kind is reported for the first path in the
    // list without a file behind it.
    EXPECT_EQ(c.previewKind(), QStringLiteral("pdf"));
    EXPECT_EQ(c.selectedPath(), QStringLiteral("/bills/first.pdf"));
    std::vector<std::optional<QString>> changes;
    o.onChanged = [&](std::optional<QString> p) { changes.push_back(p); };
    o.showRemoveButton = true;
    ImageSelectorWidget d(o);
    // The widget starts with the first bill. Removing it leaves the preview empty instead of
    // moving on to the second, and reports nullopt once.
    d.removeImage();
    EXPECT_EQ(d.previewKind(), QStringLiteral("empty"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0]);
}

TEST(DataTables, PagesOfTenWithAnExactRange)
{
    std::vector<int> rows(23);
    for (int i = 0; i < 23; ++i)
        rows[size_t(i)] = i + 1;
    auto source = std::make_shared<ListDataTableSource<int>>(rows, [](const int& v) { return QStringList{QString::number(v)}; });
    // Valid indexes run from 0 to 22, so 23 is one past the end and yields an empty row.
    EXPECT_TRUE(source->getRow(23).isEmpty());
    CommonDataTable table({{QStringLiteral("No"), DataTableColumn::Size::small}}, source);
    EXPECT_EQ(table.table()->rowCount(), 10);
    EXPECT_EQ(table.footerText(), QStringLiteral("1-10 of 23"));
    // Pages count from zero: page 2 skips 20 rows, so it starts at 21 and stops at 23, leaving
    // three rows instead of ten.
    table.setPage(2);
    EXPECT_EQ(table.table()->rowCount(), 3);
    EXPECT_EQ(table.footerText(), QStringLiteral("21-23 of 23"));
    // An empty source gives no rows at all, not a page padded with blank ones.
    CommonDataTable empty({{QStringLiteral("No"), DataTableColumn::Size::small}},
                          std::make_shared<ListDataTableSource<int>>(std::vector<int>{}, [](const int&) { return QStringList{}; }));
    EXPECT_EQ(empty.table()->rowCount(), 0);
}
