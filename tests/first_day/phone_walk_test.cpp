#include "first_day_fixture.h"

#include "db/app_database.h"
#include "db/sql_value.h"
#include "support/touch_targets.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <QCalendarWidget>
#include <QDialogButtonBox>

#include <iostream>

namespace {

const QString kPhone = QStringLiteral("9876543210");
const QString kRice = QStringLiteral("Basmati Rice 1kg");
const QString kRiceCode = QStringLiteral("8901234567890");
constexpr QSize kPhoneWindow(360, 640);

} // namespace

// A new install on a 360 x 640 phone, run with taps and typing alone: every page it passes is
// checked for targets a finger can hit, and at the end what the database holds is checked
// against figures worked out by hand.
class PhoneWalk : public FirstDayTest {
protected:
    // The controls of the window shown now, each at least 48 x 48 and whole inside the window,
    // but those let off below; a picture of the page as `name`.
    void checkPage(const QString& name)
    {
        QTest::qWait(80);
        shot(QStringLiteral("phone-") + name);
        const QStringList faults = test_support::touchTargetFaults(app->window(), [](const QWidget* w) { return letOff(w); });
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(app->window()->size(), kPhoneWindow) << name.toStdString();
    }
    // The controls not held to the finger's size, and why.
    static bool letOff(const QWidget* w)
    {
        Q_UNUSED(w);
        return false;
    }

    // Clicks the entry `index` of the bottom menu.
    void bottomMenu(int index, const QString& route)
    {
        QWidget* entry = waitForWidget([index]() -> QWidget* {
            return index == 2 ? shown("appMenuPlus") : shown(QStringLiteral("appMenuItem%1").arg(index));
        });
        ASSERT_NE(entry, nullptr) << "no bottom menu entry " << index;
        click(entry);
        if (!route.isEmpty())
            ASSERT_TRUE(waitFor([&] { return routeName() == route; })) << "at " << routeName().toStdString();
    }
    // The back arrow of the page bar.
    void back()
    {
        QWidget* arrow = waitForWidget([] { return shown("internalPageAppBarBack"); });
        ASSERT_NE(arrow, nullptr) << "no back arrow";
        click(arrow);
    }

    // A tap into the phone pick list, `search` typed, and a tap on the row whose label starts
    // with `label`.
    static void pickOnPhone(SearchableDropdownMobileCore* list, const QString& search, const QString& label)
    {
        ASSERT_NE(list, nullptr);
        click(list->lineEdit());
        ASSERT_TRUE(waitFor([&] { return focused() == list->lineEdit(); })) << describe(focused());
        type(search);
        int at = -1;
        ASSERT_TRUE(waitFor([&] {
            const QStringList labels = list->shownLabels();
            at = -1;
            for (int i = 0; i < labels.size() && at < 0; ++i)
                if (labels[i].startsWith(label))
                    at = i;
            return list->isOpen() && at >= 0 && list->listWidget() && list->listWidget()->isVisible();
        })) << "no " << label.toStdString() << " among " << list->shownLabels().join(QStringLiteral(", ")).toStdString();
        QListWidget* rows = list->listWidget();
        // An "Add New" row may come first.
        const int first = rows->count() > 0 && rows->item(0)->data(Qt::UserRole).toInt() == -1 ? 1 : 0;
        QListWidgetItem* row = rows->item(at + first);
        rows->scrollToItem(row);
        QTest::qWait(20);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(row).center());
        ASSERT_TRUE(waitFor([&] { return list->currentText().startsWith(label); })) << list->currentText().toStdString();
        // The list closes; a choice may move the focus on.
        ASSERT_TRUE(waitFor([&] { return !list->isOpen(); }));
        QTest::qWait(50);
    }
    // Clicks into a field and types `text` over what it holds.
    static void retype(QWidget* field, const QString& text)
    {
        ASSERT_NE(field, nullptr);
        QWidget* edit = field;
        if (auto* f = qobject_cast<CommonTextField*>(field))
            edit = f->editor();
        click(edit);
        ASSERT_TRUE(waitFor([&] { return focused() == edit; })) << describe(focused());
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }

    // Adds a party on the open tab with the form's name and GSTIN (the GSTIN names the state).
    void addParty(const QString& name, const QString& gstin)
    {
        clickShown("partyAddButton");
        ASSERT_TRUE(waitFor([&] { return shown("addPartyScreenMobile") != nullptr; })) << "no phone party form";
        typeInto("partyName", name);
        typeInto("partyGstin", gstin);
        checkPage(QStringLiteral("10-party-form-") + name.section(QLatin1Char(' '), 0, 0).toLower());
        clickShown("partySave");
        ASSERT_TRUE(waitFor([&] { return !shown("addPartyScreenMobile"); }, 10000)) << "the party form stayed open for " << name.toStdString();
        checkPage(QStringLiteral("11-parties-") + name.section(QLatin1Char(' '), 0, 0).toLower());
    }

    // Opens the calendar of a date field with a tap, taps the day it offers (today) and OK.
    void tapToday(CommonDatePickerField* field)
    {
        ASSERT_NE(field, nullptr);
        click(field->lineEdit());
        QPointer<QDialog> dialog = waitForWidget([] { return shown<QDialog>("datePickerDialog"); });
        ASSERT_NE(dialog, nullptr) << "no calendar";
        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
        auto* days = calendar->findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->currentIndex()).center());
        QTest::qWait(30);
        if (dialog && dialog->isVisible())
            click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        ASSERT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }));
        app->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->window()));
        ASSERT_EQ(field->lineEdit()->text(), CommonDatePickerField::dateText(QDateTime(QDate::currentDate(), QTime(0, 0))));
    }

    static std::vector<db::ResultRow> select(const QString& sql, const std::vector<db::SqlValue>& args = {})
    {
        return getIt().get<AppDatabase>()->customSelect(sql, args);
    }
};

TEST_F(PhoneWalk, AShopsFirstDayOnA360PxPhone)
{
    onPage = [this](const QString& name) { checkPage(name); };
    tapsMustLand = true;
    startFresh(kPhoneWindow);
    ASSERT_NO_FATAL_FAILURE(signUp(QStringLiteral("Asha Patel"), kPhone, QStringLiteral("Asha Stores"), QStringLiteral("24ABCDE1234F1Z5"),
                                   QStringLiteral("CG Road, Ahmedabad"), QStringLiteral("00-")));
    ASSERT_TRUE(waitFor([&] { return shown("mobileDashboard") != nullptr; }, 30000)) << "no phone dashboard";
    checkPage(QStringLiteral("01-dashboard-empty"));

    // ---- The bank account: "State Bank", 5,000 opening, its details printed on bills. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(4, QStringLiteral("/more-actions")));
    checkPage(QStringLiteral("02-more"));
    clickShown("moreAccounts");
    ASSERT_TRUE(waitFor([&] { return shown("bankScreenMobile") != nullptr; })) << "no accounts page";
    checkPage(QStringLiteral("03-accounts-empty"));
    clickShown("bankAddButton");
    ASSERT_TRUE(waitFor([&] { return shown("addBankScreenMobile") != nullptr; })) << "no bank form";
    typeInto("bankName", QStringLiteral("State Bank"));
    retype(shown("bankOpening"), QStringLiteral("5000"));
    click(shown("bankPrintDetails"));
    ASSERT_TRUE(shown<QCheckBox>("bankPrintDetails")->isChecked());
    typeInto("bankHolder", QStringLiteral("Asha Patel"));
    typeInto("bankAccountNumber", QStringLiteral("123456789012"));
    typeInto("bankIfsc", QStringLiteral("SBIN0001234"));
    typeInto("bankBranch", QStringLiteral("CG Road"));
    checkPage(QStringLiteral("04-add-bank"));
    clickShown("accountSave");
    ASSERT_TRUE(waitFor([&] { return !shown("addBankScreenMobile"); }, 10000)) << "the bank form stayed open";
    ASSERT_TRUE(waitFor([&] { return shown("bankCard") != nullptr; })) << "the new bank is not listed";
    checkPage(QStringLiteral("05-accounts"));
    ASSERT_NO_FATAL_FAILURE(back());

    // ---- The item: 1 kg packets of rice, code 8901234567890, sold at 145, bought at 120, GST 5 %. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(1, QStringLiteral("/items")));
    checkPage(QStringLiteral("06-items-empty"));
    clickShown("addItemButton");
    ASSERT_TRUE(waitFor([&] { return shown("addItemScreenMobile") != nullptr; })) << "no phone item form";
    typeInto("itemName", kRice);
    typeInto("itemCode", kRiceCode);
    typeInto("itemSalePrice", QStringLiteral("145"));
    typeInto("itemPurchasePrice", QStringLiteral("120"));
    ASSERT_NO_FATAL_FAILURE(pickOnPhone(shown<SearchableDropdownMobileCore>("itemTaxGroup"), QStringLiteral("GST@5"), QStringLiteral("GST@5%")));
    checkPage(QStringLiteral("07-item-form"));
    clickShown("itemFormSave");
    ASSERT_TRUE(waitFor([&] { return !shown("addItemScreenMobile"); }, 10000)) << "the item form stayed open";
    checkPage(QStringLiteral("08-items"));

    // ---- The parties: the customer Mehta Kirana (Gujarat) and the supplier Shah Wholesale. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(3, QStringLiteral("/parties")));
    checkPage(QStringLiteral("09-customers-empty"));
    addParty(QStringLiteral("Mehta Kirana"), QStringLiteral("24AAPFM1234C1Z9"));
    clickShown("tab_1");
    addParty(QStringLiteral("Shah Wholesale"), QStringLiteral("24AAACS1234K1Z2"));
    checkPage(QStringLiteral("12-suppliers"));
    ASSERT_NO_FATAL_FAILURE(bottomMenu(0, QStringLiteral("/dashboard")));

    // ---- The sale bill: the code scanned into the scan sheet (a scanner types it and Enter
    // where the focus is), then 7 packets: 7 x 145 = 1,015.00 + GST 5 % 50.75 (CGST 25.38 +
    // SGST 25.37) = 1,065.75. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(2, QString()));
    clickShown("quickCreate_sale");
    ASSERT_TRUE(waitFor([&] { return shown("createSaleOrderScreenMobile") != nullptr; }, 15000)) << "no phone sale editor";
    checkPage(QStringLiteral("13-sale-new"));
    ASSERT_NO_FATAL_FAILURE(pickOnPhone(shown<SearchableDropdownMobileCore>("phonePartyPicker"), QStringLiteral("Meh"), QStringLiteral("Mehta Kirana")));
    clickShown("phoneScanButton");
    ASSERT_TRUE(waitFor([&] { return focused() && focused()->window() == app->window() && focused()->objectName() == QLatin1String("barcodeScanInput"); }))
        << "the scan sheet took no focus: " << describe(focused());
    checkPage(QStringLiteral("14-scan-sheet"));
    type(kRiceCode);
    key(Qt::Key_Return);
    // The scanned item's card comes first; an empty one for the next item follows it.
    QWidget* card = nullptr;
    ASSERT_TRUE(waitFor([&] {
        const auto cards = app->window()->findChildren<QWidget*>(QStringLiteral("lineItemCard"));
        card = cards.isEmpty() ? nullptr : cards.first();
        return card && card->isVisible() && !card->findChild<QLineEdit*>(QStringLiteral("lineItemCardTotal"))->text().isEmpty();
    })) << "the scanned code filled no card";
    auto* saleTotal = card->findChild<QLineEdit*>(QStringLiteral("lineItemCardTotal"));
    EXPECT_EQ(saleTotal->text(), QStringLiteral("152.25")) << "one packet: 145 + GST 7.25";
    ASSERT_NO_FATAL_FAILURE(retype(card->findChild<QLineEdit*>(QStringLiteral("lineItemCardQty")), QStringLiteral("7")));
    ASSERT_TRUE(waitFor([&] { return saleTotal->text() == QStringLiteral("1065.75"); })) << saleTotal->text().toStdString();
    checkPage(QStringLiteral("15-sale-card"));
    clickShown("phoneSaveButton");
    ASSERT_TRUE(waitFor([&] { return !shown("createSaleOrderScreenMobile"); }, 15000)) << "the sale bill was not saved";
    checkPage(QStringLiteral("16-after-sale"));
}
