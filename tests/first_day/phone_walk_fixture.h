#pragma once

// A new install on a 360 x 640 phone driven by taps and typing alone, each page it passes checked
// for targets a finger can hit.

#include "first_day/first_day_fixture.h"

#include "db/app_database.h"
#include "db/sql_value.h"
#include "screens/document_lists/mobile/phone_list_parts.h"
#include "utils/utills.h"
#include "support/touch_targets.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>

#include <QCalendarWidget>
#include <QPointer>
#include <QComboBox>
#include <QDialogButtonBox>

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include <optional>

namespace phone_walk {

const QString kPhone = QStringLiteral("9876543210");
const QString kRice = QStringLiteral("Basmati Rice 1kg");
const QString kRiceCode = QStringLiteral("8901234567890");
constexpr QSize kPhoneWindow(360, 640);

// A new install on a 360 x 640 phone, run with taps and typing alone: sign-up, a bank account,
// an item, two parties, a sale bill with a scanned code, a purchase bill with a batch, a payment
// in linked over the bill's balance, the bank renamed, the lists and back to the dashboard. Every
// page it passes is checked for targets a finger can hit, and at the end what the database holds
// is checked against figures worked out by hand.
class PhoneWalk : public FirstDayTest {
protected:
    // The controls of the window shown now, each at least 48 x 48 and whole inside the window,
    // but those let off below; a picture of the page as `name`.
    void checkPage(const QString& name)
    {
        // A sheet sliding in or a page fading in is looked at where it comes to rest.
        auto moving = [&] {
            QStringList out;
            // What moves or fades a widget; a badge's endless pulse moves nothing.
            for (const QPropertyAnimation* a : app->mainWindow()->findChildren<QPropertyAnimation*>())
                if (a->state() == QAbstractAnimation::Running)
                    out << QString::fromLatin1(a->parent()->metaObject()->className()) + QLatin1Char(' ') + a->parent()->objectName();
            return out;
        };
        EXPECT_TRUE(waitFor([&] { return moving().isEmpty(); })) << name.toStdString() << ": still moving: " << moving().join(QStringLiteral(", ")).toStdString();
        shot(QStringLiteral("phone-") + name);
        // A page still laying itself out (a card that grew, a field's room given late) is
        // waited for; what stays wrong is reported.
        QStringList faults;
        waitFor([&] {
            faults = test_support::touchTargetFaults(app->mainWindow(), [](const QWidget* w) { return letOff(w); });
            return faults.isEmpty();
        }, 3000);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(app->mainWindow()->size(), kPhoneWindow) << name.toStdString();
        if (alsoOnPage)
            alsoOnPage(name);
    }
    // What a walk looks at on every page besides the targets.
    std::function<void(const QString&)> alsoOnPage;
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

    // ---- Steps of a shop's day, each page seen as `at` followed by its own name. ----

    // The bank account "State Bank", 5,000 opening, its details printed on bills, from the More
    // page; back to the More page.
    void addStateBank(const QString& at)
    {
        ASSERT_NO_FATAL_FAILURE(bottomMenu(4, QStringLiteral("/more-actions")));
        checkPage(at + QStringLiteral("more"));
        clickShown("moreAccounts");
        ASSERT_TRUE(waitFor([&] { return shown("bankScreenMobile") != nullptr; })) << "no accounts page";
        checkPage(at + QStringLiteral("accounts-empty"));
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
        checkPage(at + QStringLiteral("add-bank"));
        clickShown("accountSave");
        ASSERT_TRUE(waitFor([&] { return !shown("addBankScreenMobile"); }, 10000)) << "the bank form stayed open";
        ASSERT_TRUE(waitFor([&] { return shown("bankCard") != nullptr; })) << "the new bank is not listed";
        checkPage(at + QStringLiteral("accounts"));
        ASSERT_NO_FATAL_FAILURE(back());
    }

    // The item: 1 kg packets of rice, code 8901234567890, sold at 145, bought at 120, GST 5 %;
    // `beforeSave` runs on the filled form.
    void addRiceItem(const QString& at, const std::function<void()>& beforeSave = {})
    {
        ASSERT_NO_FATAL_FAILURE(bottomMenu(1, QStringLiteral("/items")));
        checkPage(at + QStringLiteral("items-empty"));
        clickShown("addItemButton");
        ASSERT_TRUE(waitFor([&] { return shown("addItemScreenMobile") != nullptr; })) << "no phone item form";
        typeInto("itemName", kRice);
        typeInto("itemCode", kRiceCode);
        typeInto("itemSalePrice", QStringLiteral("145"));
        typeInto("itemPurchasePrice", QStringLiteral("120"));
        ASSERT_NO_FATAL_FAILURE(pickOnPhone(shown<SearchableDropdownMobileCore>("itemTaxGroup"), QStringLiteral("GST@5"), QStringLiteral("GST@5%")));
        checkPage(at + QStringLiteral("item-form"));
        if (beforeSave)
            ASSERT_NO_FATAL_FAILURE(beforeSave());
        clickShown("itemFormSave");
        ASSERT_TRUE(waitFor([&] { return !shown("addItemScreenMobile"); }, 10000)) << "the item form stayed open";
        checkPage(at + QStringLiteral("items"));
    }

    // The sale bill to Mehta Kirana from the bottom menu's "+": the code scanned into the scan
    // sheet (a scanner types it and Enter where the focus is), then 7 packets: 7 x 145 = 1,015.00 +
    // CGST 25.38 + SGST 25.38 (each 2.5 % of the taxable value) = 1,065.76; saved.
    void billSevenPackets(const QString& at)
    {
        ASSERT_NO_FATAL_FAILURE(bottomMenu(2, QString()));
        clickShown("quickCreate_sale");
        ASSERT_TRUE(waitFor([&] { return shown("createSaleOrderScreenMobile") != nullptr; }, 15000)) << "no phone sale editor";
        checkPage(at + QStringLiteral("sale-new"));
        ASSERT_NO_FATAL_FAILURE(pickOnPhone(shown<SearchableDropdownMobileCore>("phonePartyPicker"), QStringLiteral("Meh"), QStringLiteral("Mehta Kirana")));
        clickShown("phoneScanButton");
        ASSERT_TRUE(waitFor([&] { return focused() && focused()->window() == app->mainWindow() && focused()->objectName() == QLatin1String("barcodeScanInput"); }))
            << "the scan sheet took no focus: " << describe(focused());
        checkPage(at + QStringLiteral("scan-sheet"));
        type(kRiceCode);
        key(Qt::Key_Return);
        // The scanned item's card comes first; an empty one for the next item follows it.
        QWidget* card = nullptr;
        ASSERT_TRUE(waitFor([&] {
            const auto cards = app->mainWindow()->findChildren<QWidget*>(QStringLiteral("lineItemCard"));
            card = cards.isEmpty() ? nullptr : cards.first();
            return card && card->isVisible() && !card->findChild<QLineEdit*>(QStringLiteral("lineItemCardTotal"))->text().isEmpty();
        })) << "the scanned code filled no card";
        auto* saleTotal = card->findChild<QLineEdit*>(QStringLiteral("lineItemCardTotal"));
        EXPECT_EQ(saleTotal->text(), QStringLiteral("152.26")) << "one packet: 145 + CGST 3.63 + SGST 3.63";
        ASSERT_NO_FATAL_FAILURE(retype(card->findChild<QLineEdit*>(QStringLiteral("lineItemCardQty")), QStringLiteral("7")));
        ASSERT_TRUE(waitFor([&] { return saleTotal->text() == QStringLiteral("1065.76"); })) << saleTotal->text().toStdString();
        checkPage(at + QStringLiteral("sale-card"));
        clickShown("phoneSaveButton");
        ASSERT_TRUE(waitFor([&] { return !shown("createSaleOrderScreenMobile"); }, 15000)) << "the sale bill was not saved";
        checkPage(at + QStringLiteral("after-sale"));
    }

    // A payment in of 1,200 from Mehta Kirana into the bank, from the party's page, linked to the
    // bill with a tap on its card (`linked` runs with the card's amount field); saved, back on the
    // party page. Gives the receipt number the page showed.
    QString payInLinked(const QString& at, const std::function<void(QLineEdit*)>& linked = {})
    {
        QString receipt;
        [&] {
            ASSERT_NO_FATAL_FAILURE(bottomMenu(3, QStringLiteral("/parties")));
            clickShown("partyCardMobile");
            ASSERT_TRUE(waitFor([&] { return shown("partyDetailsMobile") != nullptr && shown("partyTransactionTile") != nullptr; })) << "no party page";
            checkPage(at + QStringLiteral("party"));
            clickShown("partyPaymentIn");
            ASSERT_TRUE(waitFor([&] { return shown("createPaymentScreenMobile") != nullptr; })) << "no payment page";
            ASSERT_NO_FATAL_FAILURE(pickOnPhone(shown<SearchableDropdownMobileCore>("paymentAccountPick"), QStringLiteral("State"), QStringLiteral("State Bank")));
            typeInto("paymentAmount", QStringLiteral("1200"));
            checkPage(at + QStringLiteral("payment-in"));
            clickShown("paymentLinkButton");
            ASSERT_TRUE(waitFor([&] { return shown("paymentLinkDialogMobile") != nullptr && shown("linkCard0") != nullptr; })) << "no link page";
            checkPage(at + QStringLiteral("link"));
            clickShown("linkCard0");
            QLineEdit* amount = waitForWidget([] { return shown<QLineEdit>("linkAmount0"); });
            ASSERT_NE(amount, nullptr) << "the tapped card took no amount";
            if (linked)
                ASSERT_NO_FATAL_FAILURE(linked(amount));
            clickShown("linkDoneButton");
            ASSERT_TRUE(waitFor([&] { return !shown("paymentLinkDialogMobile") && shown("createPaymentScreenMobile"); })) << "the link page stayed";
            checkPage(at + QStringLiteral("payment-linked"));
            auto* receiptBox = shown<QLineEdit>("paymentReceiptNo");
            ASSERT_NE(receiptBox, nullptr) << "no receipt number on the payment page";
            receipt = receiptBox->text();
            clickShown("paymentSave");
            ASSERT_TRUE(waitFor([&] { return !shown("createPaymentScreenMobile"); }, 10000)) << "the payment was not saved";
            ASSERT_TRUE(waitFor([&] { return shown("partyDetailsMobile") != nullptr; }));
            checkPage(at + QStringLiteral("party-paid"));
        }();
        return receipt;
    }

    // Opens the calendar with a tap on `opener`, turns to the month of `day` with taps on the
    // month arrows, taps `day` (whole in sight, a finger's size) and OK.
    void tapDay(QWidget* opener, const QDate& day)
    {
        ASSERT_NE(opener, nullptr);
        click(opener);
        QPointer<QDialog> dialog = waitForWidget([] { return shown<QDialog>("datePickerDialog"); });
        ASSERT_NE(dialog, nullptr) << "no calendar";
        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
        ASSERT_NE(calendar, nullptr);
        for (int guard = 0; guard < 24 && QDate(calendar->yearShown(), calendar->monthShown(), 1) != QDate(day.year(), day.month(), 1); ++guard) {
            const bool back = QDate(calendar->yearShown(), calendar->monthShown(), 1) > day;
            click(calendar->findChild<QToolButton*>(QString::fromLatin1(back ? "qt_calendar_prevmonth" : "qt_calendar_nextmonth")));
        }
        ASSERT_EQ(QDate(calendar->yearShown(), calendar->monthShown(), 1), QDate(day.year(), day.month(), 1));
        auto* days = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        // The day's cell: the figure after the month's 1st, row by row.
        QModelIndex cell;
        bool inMonth = false;
        for (int row = 0; row < days->model()->rowCount() && !cell.isValid(); ++row)
            for (int col = 0; col < days->model()->columnCount() && !cell.isValid(); ++col) {
                const QModelIndex i = days->model()->index(row, col);
                bool number = false;
                const int figure = i.data().toInt(&number);
                inMonth = inMonth || (number && figure == 1);
                if (inMonth && number && figure == day.day())
                    cell = i;
            }
        ASSERT_TRUE(cell.isValid()) << "no " << day.day() << " in the calendar";
        const QRect at = days->visualRect(cell);
        const QRect onScreen(days->viewport()->mapToGlobal(at.topLeft()), at.size());
        const QRect window(app->mainWindow()->mapToGlobal(QPoint(0, 0)), app->mainWindow()->size());
        EXPECT_TRUE(days->viewport()->rect().contains(at) && window.contains(onScreen))
            << "the " << day.day() << " lies at " << onScreen.x() << "," << onScreen.y() << " out of sight";
        EXPECT_GE(at.width(), 48);
        EXPECT_GE(at.height(), 48);
        shot(QStringLiteral("calendar-") + day.toString(Qt::ISODate), dialog);
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, at.center());
        QTest::qWait(30);
        EXPECT_EQ(calendar->selectedDate(), day);
        if (dialog && dialog->isVisible())
            click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        ASSERT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }));
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    }
    // A day after the 20th and not after today: the 25th of this month, else of the last.
    static QDate lateDay()
    {
        const QDate today = QDate::currentDate();
        const QDate month = today.day() >= 25 ? today : today.addMonths(-1);
        return QDate(month.year(), month.month(), 25);
    }

    static std::vector<db::ResultRow> select(const QString& sql, const std::vector<db::SqlValue>& args = {})
    {
        return getIt().get<AppDatabase>()->customSelect(sql, args);
    }
};

} // namespace phone_walk
