#pragma once

#include "frame/frame_fixture.h"

#include "repositories/financial_year_repository.h"
#include "repositories/item_repository.h"
#include "repositories/party_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "support/shop_seed.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/on_screen_keyboard.h"
#include "widgets/layouts/mobile/app_menu.h"
#include "widgets/layouts/mobile/mobile_appbar.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

// The real program in a phone-sized window (390 x 844) with the phone layout asked for by the
// variable, signed in as the owner of "Shree Traders" beside "Ganesh Kirana Stores".
class PhoneFrameTest : public FrameTest {
protected:
    void TearDown() override
    {
        FrameTest::TearDown();
        qunsetenv("ORVANE_LAYOUT");
        qunsetenv("ORVANE_WINDOW_SIZE");
        OnScreenKeyboard::setRectangleForTesting(std::nullopt);
        LayoutMode::instance().setPhoneBuildForTesting(std::nullopt);
        LayoutMode::instance().setWindowWidth(-1);
        LayoutMode::instance().reload();
    }

    // Starts signed in; `layout` is the variable's value ("" leaves the choice to the width).
    MyApp& startPhone(const QString& layout = QStringLiteral("phone"), QSize size = QSize(390, 844))
    {
        signInAsOwner();
        if (layout.isEmpty())
            qunsetenv("ORVANE_LAYOUT");
        else
            qputenv("ORVANE_LAYOUT", layout.toUtf8());
        // The window opens at this size (no maximising, whatever the screen).
        qputenv("ORVANE_WINDOW_SIZE", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toUtf8());
        app = std::make_unique<MyApp>();
        app->start();
        app->mainWindow()->resize(size);
        const bool phone = layout == QStringLiteral("phone") || size.width() < LayoutMode::kPhoneBelow;
        EXPECT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard") && (page() != nullptr) == phone; }, 15000));
        QTest::qWait(50);
        return *app;
    }

    // Opens `route` on a 360 x 640 and on a 390 x 844 phone in each of the four languages and runs
    // `visit` on it (told the width and the language), then goes back; stops at a fatal failure.
    void visitOnEveryPhone(const QString& route, const std::function<void(int width, const char* language)>& visit)
    {
        for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
            const int width = size.width();
            SCOPED_TRACE(width);
            app->mainWindow()->resize(size);
            ASSERT_TRUE(waitFor([&] { return app->mainWindow()->size() == size; }));
            for (const char* language : {"en", "hi", "gu", "mr"}) {
                SCOPED_TRACE(language);
                LocalizationX::instance().setLocale(QString::fromLatin1(language));
                nav()->pushNamed(route);
                visit(width, language);
                if (HasFatalFailure())
                    return;
                nav()->pop();
                QTest::qWait(20);
            }
        }
    }

    // A small shop to bill from: the "Main Godown", the current year, the unit "Bag", items sold
    // by the bag (id, name, barcode, selling price; bought at 80 % of it) and parties (id, name,
    // 1 customer or 2 supplier).
    struct ShopItem {
        const char* id;
        const char* name;
        const char* barcode;
        double price;
    };
    struct ShopParty {
        const char* id;
        const char* name;
        int type;
    };
    void seedBagShop(std::initializer_list<ShopItem> items, std::initializer_list<ShopParty> parties)
    {
        test_support::seedWarehouse({.id = QStringLiteral("wh-main"), .companyId = kCompanyId, .name = QStringLiteral("Main Godown"), .createdAt = kT0});
        test_support::seedFinancialYear(kT0);
        test_support::seedUnit({.id = QStringLiteral("u-bag"), .companyId = kCompanyId, .name = QStringLiteral("Bag"), .shortName = QStringLiteral("BAG"),
                                .createdAt = kT0});
        int n = 0;
        for (const ShopItem& s : items) {
            test_support::seedItem({.id = QString::fromLatin1(s.id), .companyId = kCompanyId, .itemType = 1, .name = QString::fromLatin1(s.name),
                                    .serialNo = QString::fromLatin1(s.barcode), .purchasePrice = s.price * 0.8, .sellingPrice = s.price,
                                    .unitId = QStringLiteral("u-bag"), .createdAt = kT0.addSecs(++n)});
        }
        for (const ShopParty& s : parties) {
            PartyModel p{.id = QString::fromLatin1(s.id), .companyId = kCompanyId, .name = QString::fromLatin1(s.name), .type = s.type,
                         .createdAt = kT0};
            test_support::seedParty(p);
        }
    }

    // Opens the company sheet of the top bar unless it is open, and gives the marks of its two
    // companies once both are listed (none when they never came).
    QList<QToolButton*> companyMarks(MobileAppBar* bar)
    {
        if (!bar->companySheet())
            QTest::mouseClick(bar->titleButton(), Qt::LeftButton);
        ModalOverlay* sheet = bar->companySheet();
        QList<QToolButton*> marks;
        if (sheet)
            waitFor([&] {
                marks = sheet->findChildren<QToolButton*>(QStringLiteral("companyMobileSelect"));
                return marks.size() == 2;
            });
        return marks.size() == 2 ? marks : QList<QToolButton*>{};
    }

    MobilePage* page() const { return qobject_cast<MobilePage*>(app->navigator()->currentPage()); }
    Navigator* nav() const { return app->navigator(); }
    // The first visible widget named `name` inside `in`.
    static QWidget* shownChild(QWidget* in, const QString& name)
    {
        for (QWidget* w : in->findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // A new sale bill from the "+" of the bottom menu: the phone editor, once its warehouse and
    // the item choices have loaded (null when it never got there).
    CreateSaleOrderScreenMobile* openQuickSale()
    {
        MobilePage* dash = page();
        if (!dash)
            return nullptr;
        QTest::mouseClick(dash->bottomNav()->menu()->button(2), Qt::LeftButton);
        QPushButton* sale = nullptr;
        if (!waitFor([&] {
                for (auto* popup : app->mainWindow()->findChildren<BlurryFullScreenPopup*>())
                    if ((sale = popup->findChild<QPushButton*>(QStringLiteral("quickCreate_sale"))))
                        return true;
                return false;
            }))
            return nullptr;
        QTest::mouseClick(sale, Qt::LeftButton);
        CreateSaleOrderScreenMobile* editor = nullptr;
        const bool ready = waitFor([&] {
            editor = app->mainWindow()->findChild<CreateSaleOrderScreenMobile*>();
            return editor && editor->isReady() && editor->isVisible() && editor->cubit()->state().selectedWarehouse
                   && !editor->itemsHost()->state()->itemChoices().empty();
        }, 15000);
        return ready ? editor : nullptr;
    }
};
