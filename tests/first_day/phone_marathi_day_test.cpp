#include "first_day/phone_walk_fixture.h"

#include "languages/cut_texts.h"
#include "languages/english_by_design.h"
#include "languages/visible_texts.h"
#include "support/drop_lists.h"

#include "generated/app_localizations.h"
#include "screens/reports/mobile/reports_hub_mobile.h"
#include "screens/reports/report_frame.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/search_field.h"

#include <QListView>
#include <QRegularExpression>

using namespace phone_walk;

namespace {

// The names and codes the walk types, those the stand-in's reference data brings (the business
// kinds, the states) and its own messages: they read as they were given in every language.
QSet<QString> storedValues()
{
    return {QStringLiteral("Asha Patel"),      QStringLiteral("Asha Stores"),  QStringLiteral("CG Road, Ahmedabad"),
            QStringLiteral("CG Road"),         QStringLiteral("State Bank"),   QStringLiteral("SBIN0001234"),
            QStringLiteral("Mehta Kirana"),    kRice,                          kRiceCode,
            QStringLiteral("Shop electricity"), QStringLiteral("Orvane Pro"),  QStringLiteral("DavuveZaz"),
            QStringLiteral("Retail Shop"),     QStringLiteral("Dairy"),        QStringLiteral("Electronics"),
            QStringLiteral("Services"),        QStringLiteral("Wholesale & Distribution"), QStringLiteral("Gujarat"),
            QStringLiteral("Registration successful. An OTP has been sent to your mobile number.")};
}

// The texts that are English in every language by design: those the tables keep in English
// (english_by_design.h: the settings cards of the English panels, the batch card, the expense
// chips, the day book's "Bill Amount", ...), the reports catalogue's expense and point-of-sale
// sections and its product-wise P&L report, the conflict centre's and the activity log's counts,
// the synchronisation card and the main company's badge; the dashboard's period words ("Month ▾",
// the invoice card's "(Month)") and the English month of its two date captions.
bool englishByDesign(const QString& text, const QString& where)
{
    static const QSet<QString> texts = {
        QStringLiteral("Expense Module"),      QStringLiteral("Expense Transaction Report"), QStringLiteral("Expense Category Report"),
        QStringLiteral("Daily Sales Summary"), QStringLiteral("Payment Mode Report"),        QStringLiteral("Tax Summary"),
        QStringLiteral("Counter-wise Sales"),  QStringLiteral("Product-wise P&L Report"),    QStringLiteral("Sync"),
        QStringLiteral("Syncing..."),          QStringLiteral("Never synced"),               QStringLiteral("Main Company"),
        QStringLiteral("Select Period")};
    static const QRegularExpression counts(QStringLiteral("^\\d+ (unsynced|pending)$"));
    static const QRegularExpression periods(QStringLiteral("\\b(Day|Month|Year)\\b"));
    static const QRegularExpression captionDay(QStringLiteral("^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) (\\d{1,2}, )?\\d{4}$"));
    if (texts.contains(text) || english_by_design::isShownText(text) || counts.match(text).hasMatch()
        || text.startsWith(QStringLiteral("Last Sync: ")))
        return true;
    if (where.endsWith(QStringLiteral("#figureCaption")) && captionDay.match(text).hasMatch())
        return true;
    // A period word in a text of the language: nothing else of English is left around it.
    return periods.match(text).hasMatch() && visible_texts::englishWordIn(QString(text).remove(periods), {}).isEmpty();
}

} // namespace

// A new shop's day on a 360 x 640 phone in Marathi, by taps and typing alone: Marathi on the first
// page, sign-up, a bank account, an item (its batch card looked at), a customer, a sale bill with
// a scanned code, a payment in linked to it, an expense under "Indirect Expense" picked from its
// list by a tap, the day book from the phone's reports, the quotations and the settings. Every
// page: a finger reaches each target, the accessibility tree says what a tap reaches, nothing
// stands past the window's edge, no text is cut and no English word is left. The day book lists
// the payment in once, as a payment in under its receipt number.
TEST_F(PhoneWalk, AShopsDayInMarathiOnA360PxPhone)
{
    const QSet<QString> stored = storedValues();
    const auto pageFaults = [&](const QString& name) {
        QWidget* window = app->mainWindow();
        QStringList faults = test_support::tapTreeFaults(window) + test_support::pastTheRightEdge(window);
        // A field scrolled under the page's fixed bar of buttons is not a text drawn over it.
        for (const QString& cut : cut_texts::find(window, stored))
            if (!cut.contains(QStringLiteral(" drawn over ")))
                faults << cut;
        // The first page speaks English until a language is chosen on it.
        const bool beforeTheLanguage = name.endsWith(QStringLiteral("-language"));
        for (const auto& [text, where] : visible_texts::collect(window)) {
            const QString word = visible_texts::englishWordIn(text, stored);
            if (!word.isEmpty() && !beforeTheLanguage && !englishByDesign(text, where))
                faults << QStringLiteral("English \"%1\" in \"%2\" (%3)").arg(word, text, where);
        }
        return faults;
    };
    alsoOnPage = [&](const QString& name) {
        // A list the page lays out again after a save (its new rows still squeezed) is waited
        // for; what stays wrong is reported.
        QStringList faults;
        waitFor([&] {
            faults = pageFaults(name);
            return faults.isEmpty();
        }, 3000);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
    };
    onPage = [this](const QString& name) { checkPage(name); };
    tapsMustLand = true;
    startFresh(kPhoneWindow);
    ASSERT_NO_FATAL_FAILURE(signUp(QStringLiteral("Asha Patel"), kPhone, QStringLiteral("Asha Stores"), QStringLiteral("24ABCDE1234F1Z5"),
                                   QStringLiteral("CG Road, Ahmedabad"), QStringLiteral("mr-00-"), "mr"));
    ASSERT_EQ(LocalizationX::instance().languageCode(), QStringLiteral("mr"));
    ASSERT_TRUE(waitFor([&] { return shown("mobileDashboard") != nullptr; }, 30000)) << "no phone dashboard";
    checkPage(QStringLiteral("mr-01-dashboard"));

    // ---- The bank account and the item, its batch card looked at and taken away again. ----
    ASSERT_NO_FATAL_FAILURE(addStateBank(QStringLiteral("mr-02-")));
    ASSERT_NO_FATAL_FAILURE(addRiceItem(QStringLiteral("mr-05-"), [&] {
        clickShown("addBatch");
        ASSERT_TRUE(waitFor([&] { return shown("itemBatchRow") != nullptr; })) << "no batch card";
        checkPage(QStringLiteral("mr-05-item-batch-card"));
        clickShown("batchRemove");
        ASSERT_TRUE(waitFor([&] { return !shown("itemBatchRow"); })) << "the batch row stayed";
    }));

    // ---- The customer. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(3, QStringLiteral("/parties")));
    addParty(QStringLiteral("Mehta Kirana"), QStringLiteral("24AAPFM1234C1Z9"));
    ASSERT_NO_FATAL_FAILURE(bottomMenu(0, QStringLiteral("/dashboard")));

    // ---- The sale bill, and a payment in of 1,200 linked to it. ----
    ASSERT_NO_FATAL_FAILURE(billSevenPackets(QStringLiteral("mr-07-")));
    const QString receipt = payInLinked(QStringLiteral("mr-08-"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(waitFor([&] { return shown("appMenuItem4") != nullptr; }));

    // ---- An expense of 350 under "Indirect Expense", picked from its list by a tap. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(4, QStringLiteral("/more-actions")));
    clickShown("moreExpenses");
    clickShown("expenseAddButton");
    ASSERT_TRUE(waitFor([&] { return shown("addExpanseScreen") != nullptr; })) << "no expense form";
    auto* parent = waitForWidget([] { return shown<SearchableDropdownCore>("expenseMainCategory"); });
    ASSERT_NE(parent, nullptr) << "no Parent Category";
    click(parent->lineEdit());
    ASSERT_TRUE(waitFor([&] { return parent->isOpen() && parent->listWidget() && parent->listWidget()->isVisible(); })) << "the list did not open";
    QTest::qWait(100);
    QListWidget* rows = parent->listWidget();
    const QStringList rowFaults = test_support::popupRowFaults(rows, app->mainWindow());
    EXPECT_TRUE(rowFaults.isEmpty()) << rowFaults.join(QLatin1Char('\n')).toStdString();
    checkPage(QStringLiteral("mr-11-parent-category"));
    QListWidgetItem* indirect = nullptr;
    for (int i = 0; i < rows->count(); ++i)
        if (rows->item(i)->text() == loc("indirectExpense"))
            indirect = rows->item(i);
    ASSERT_NE(indirect, nullptr) << "no Indirect Expense in the list";
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(indirect).intersected(rows->viewport()->rect()).center());
    ASSERT_TRUE(waitFor([&] { return !parent->isOpen() && parent->currentText() == loc("indirectExpense"); })) << parent->currentText().toStdString();
    QTest::qWait(100);
    typeInto("expenseTitle", QStringLiteral("Shop electricity"));
    typeInto("expenseAmount", QStringLiteral("350"));
    checkPage(QStringLiteral("mr-12-expense-form"));
    clickShown("expenseSave");
    ASSERT_TRUE(waitFor([&] { return !shown("addExpanseScreen"); }, 10000)) << "the expense was not saved";
    checkPage(QStringLiteral("mr-13-expenses"));
    ASSERT_NO_FATAL_FAILURE(back());

    // ---- The day book from the phone's reports: the payment in once, as itself. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(4, QStringLiteral("/more-actions")));
    clickShown("moreReports");
    auto* hub = waitForWidget([] { return shown<ReportsHubMobile>("reportsHubMobile"); });
    ASSERT_NE(hub, nullptr) << "no phone reports";
    checkPage(QStringLiteral("mr-14-reports"));
    click(hub->entry(ReportType::dayBook));
    ReportFrame* frame = nullptr;
    ASSERT_TRUE(waitFor([&] {
        frame = shown<ReportFrame>("reportFrame");
        return frame && frame->source() && frame->source()->shown().status == report_screens::ShownReport::Status::loaded;
    }, 10000)) << "no day book";
    QListView* entries = frame->phoneRows();
    ASSERT_NE(entries, nullptr);
    ASSERT_TRUE(waitFor([&] { return entries->model()->rowCount() == 2; })) << entries->model()->rowCount() << " entries";
    checkPage(QStringLiteral("mr-15-day-book"));
    QStringList kinds, numbers;
    for (int r = 0; r < entries->model()->rowCount(); ++r) {
        kinds << entries->model()->index(r, 1).data().toString();
        numbers << entries->model()->index(r, 2).data().toString();
        EXPECT_GE(entries->visualRect(entries->model()->index(r, 0)).height(), 48);
    }
    EXPECT_EQ(kinds, (QStringList{loc("dayBookVoucherPaymentIn"), loc("dayBookVoucherExpense")})) << kinds.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(numbers.value(0), receipt) << "the payment in is listed under another number";
    EXPECT_FALSE(kinds.contains(loc("dayBookVoucherSale"))) << "the payment in is listed as a sale";
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(back());

    // ---- The quotations and the settings. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(4, QStringLiteral("/more-actions")));
    clickShown("moreQuotations");
    auto* search = waitForWidget([] { return shown<SearchField>("quotationSearch"); });
    ASSERT_NE(search, nullptr) << "no quotation list";
    EXPECT_EQ(search->shownHintLines().join(QLatin1Char(' ')), loc("searchQuotationByNumberOrCustomer"));
    checkPage(QStringLiteral("mr-16-quotations"));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(bottomMenu(4, QStringLiteral("/more-actions")));
    clickShown("moreSettings");
    ASSERT_TRUE(waitFor([&] { return shown("settingsLogoutButton") != nullptr; })) << "no settings";
    checkPage(QStringLiteral("mr-17-settings"));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(bottomMenu(0, QStringLiteral("/dashboard")));
    checkPage(QStringLiteral("mr-18-dashboard"));
}
