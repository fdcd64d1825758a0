#include "phone_frame_fixture.h"

#include "db/app_database.h"
#include "generated/app_localizations.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "support/shop_seed.h"
#include "widgets/common/search_field.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/layouts/mobile/app_menu.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"
#include "widgets/line_items/mobile/line_item_card_mobile.h"
#include "widgets/line_items/mobile/line_items_section_mobile.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>

namespace {

// The width a line edit gives its text (or its hint) before the rest goes out of sight.
int cutTextRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit) - edit->textMargins();
    // The line edit keeps 2 px on each side of its text.
    return contents.width() - 4;
}

} // namespace

// The phone quotation list on a 360 x 640 and a 390 x 844 phone, in the four languages: the search
// hint reads whole, on two lines where one is too short ("Search quotation by number or customer
// name", not "Search quotation by number ..."), also where one line only just holds it (Marathi
// at 390).
TEST_F(PhoneFrameTest, TheQuotationSearchHintReadsWholeOnAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    visitOnEveryPhone(QStringLiteral("/quotations"), [&](int width, const char* language) {
        SearchField* search = nullptr;
        ASSERT_TRUE(waitFor([&] {
            search = qobject_cast<SearchField*>(shownChild(app->mainWindow(), QStringLiteral("quotationSearch")));
            return search && search->lineEdit()->width() > 0;
        })) << "no quotation search";
        QTest::qWait(30);
        QLineEdit* edit = search->lineEdit();
        const QString hint = edit->placeholderText();
        EXPECT_EQ(hint, loc("searchQuotationByNumberOrCustomer"));
        const QStringList lines = search->shownHintLines();
        EXPECT_EQ(lines.join(QLatin1Char(' ')), hint) << "the box shows " << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_LE(lines.size(), 2);
        // The lines measured are the ones drawn: the line edit's own hint, drawn in a room a few
        // pixels narrower and cut with "…" where the measure found it fits, is not shown.
        EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText).alpha(), 0) << "the line edit draws its own hint";
        shot(QStringLiteral("phone_quotations_%1_%2").arg(QString::fromLatin1(language)).arg(width));
    });
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The quotation preview's bar at 360 x 640: beside the back arrow and its share, print and download
// buttons the title "Quotation Preview - QT/2025-26/0042" reads whole, on two lines, not
// "Quotation Previe...".
TEST_F(PhoneFrameTest, ThePreviewBarSaysItsWholeTitleAt360)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        const QString title = loc("docListPreviewQuotation") + QStringLiteral(" - QT/2025-26/0042");
        std::vector<QWidget*> actions;
        for (int i = 0; i < 3; ++i) {
            auto* b = new QToolButton;
            b->setFixedSize(48, 48);
            actions.push_back(b);
        }
        auto* body = new QWidget;
        QCoro::Task<QVariant> pushed = money_phone::pushPage(page(), title, body, actions);
        InternalPageAppBar* bar = nullptr;
        ASSERT_TRUE(waitFor([&] {
            MobilePage* p = page();
            bar = p && p->isAncestorOf(body) ? p->innerBar() : nullptr;
            return bar && bar->isVisible() && bar->titleLabel()->width() > 0;
        })) << "no preview page";
        QTest::qWait(30);
        const QStringList lines = bar->shownTitleLines();
        EXPECT_EQ(lines.join(QLatin1Char(' ')), title) << "the bar shows " << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_LE(lines.size(), 2);
        shot(QStringLiteral("phone_quotation_preview_bar_%1").arg(QString::fromLatin1(language)));
        money_phone::closePage(body, QString());
        ASSERT_TRUE(waitFor([&] { return pushed.isReady(); }));
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// A bill line on a 360 x 640 phone: its tax group reads whole beside the tax figure
// ("GST@18% (18.0%)", not "ST@18% (18.0%)" scrolled out at its start).
TEST_F(PhoneFrameTest, TheLinesTaxGroupReadsWholeAt360)
{
    seedBagShop({{"rice", "Basmati Rice 5 kg", "8901234567890", 450}}, {{"asha", "Asha Patel", 1}});
    test_support::seedTaxGroup({.id = QStringLiteral("igst-18"), .name = QStringLiteral("IGST@18%"), .rate = 18, .createdAt = kT0});
    getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE items SET tax_group_id = 'igst-18' WHERE id = 'rice'"), {},
                                                {QStringLiteral("items")});
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    CreateSaleOrderScreenMobile* editor = openQuickSale();
    ASSERT_TRUE(editor) << "no phone sale editor from the bottom menu";
    QLineEdit* barcode = editor->itemsHost()->section()->barcodeField();
    barcode->setFocus();
    QTest::keyClicks(barcode, QStringLiteral("8901234567890"));
    QTest::keyClick(barcode, Qt::Key_Return);
    SearchableDropdownMobileCore* tax = nullptr;
    ASSERT_TRUE(waitFor([&] {
        LineItemCardMobile* card = editor->itemsHost()->section()->card(0);
        tax = card ? card->findChild<SearchableDropdownMobileCore*>(QStringLiteral("lineItemCardTaxGroup")) : nullptr;
        return tax && tax->lineEdit()->text().endsWith(QStringLiteral("@18% (18.0%)"));
    })) << (tax ? tax->lineEdit()->text().toStdString() : "no tax group pick");
    QTest::qWait(300);
    QLineEdit* field = tax->lineEdit();
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), cutTextRoom(field)) << "a field of " << field->width();
    const QRect at(field->mapTo(app->mainWindow(), QPoint(0, 0)), field->size());
    EXPECT_GE(at.left(), 0);
    EXPECT_LE(at.right(), app->mainWindow()->width());
    // The line's tax row in sight for the picture.
    for (QWidget* p = field->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(field, 0, 120);
            break;
        }
    CommonSnackbar::closeAll();
    shot(QStringLiteral("phone_line_tax_group_360"));
}
