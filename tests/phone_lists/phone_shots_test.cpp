#include "phone_lists_fixture.h"

#include "generated/app_localizations.h"
#include "platform/app_store_update.h"
#include "screens/dashboard/mobile/more_actions_screen.h"
#include "screens/dashboard/mobile/mobile_dashboard.h"
#include "screens/dashboard/mobile/mobile_dashboard_blocks.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QDir>

// Pictures of the phone lists, dashboard and More page in English and Marathi for a person to
// look at (run under Xvfb with ORVANE_PHONE_SHOTS naming the folder); skipped otherwise. They are
// 390 px wide, or ORVANE_PHONE_SHOTS_WIDTH px (then named "<width>-<language>-...").
TEST_F(PhoneListTest, Shots)
{
    const QString dir = qEnvironmentVariable("ORVANE_PHONE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP();
    QDir().mkpath(dir);
    const int width =
        qEnvironmentVariableIsSet("ORVANE_PHONE_SHOTS_WIDTH") ? qEnvironmentVariableIntValue("ORVANE_PHONE_SHOTS_WIDTH") : 390;
    seed(false, 4, 30);
    seed(false, 1, 30);
    seed(false, 2, 30);
    for (const QString lang : {QStringLiteral("en"), QStringLiteral("mr")}) {
        LocalizationX::instance().setLocale(lang);
        const QString prefix = (width == 390 ? QString() : QStringLiteral("%1-").arg(width)) + lang;
        auto shot = [&](QWidget* content, const QString& title, const QString& name, std::function<void(QWidget*)> before = {}) {
            MobilePage* page = MobilePage::innerPage(title, content);
            page->resize(width, 844);
            page->show();
            QTest::qWait(300);
            if (before)
                before(content);
            QTest::qWait(400);
            page->window()->grab().save(dir + QLatin1Char('/') + prefix + QLatin1Char('-') + name + QStringLiteral(".png"));
            for (ModalOverlay* o : ModalOverlay::openOverlays())
                o->closeWith();
            QTest::qWait(50);
            delete page;
        };
        shot(new QuotationScreenMobile(granting(std::make_shared<QSet<QString>>(QSet<QString>{QStringLiteral("create_quotations")}))),
             loc("quotations"), QStringLiteral("quotations"));
        shot(new QuotationScreenMobile(), loc("quotations"), QStringLiteral("quotation-filter"),
             [](QWidget* w) { static_cast<QuotationScreenMobile*>(w)->openFilter(); });
        shot(new SaleScreenMobile(1), SaleScreenMobile::pageTitle(1), QStringLiteral("sale-orders"));
        shot(new SaleScreenMobile(2), SaleScreenMobile::pageTitle(2), QStringLiteral("sale-bills"));
        shot(new SaleScreenMobile(1), SaleScreenMobile::pageTitle(1), QStringLiteral("sale-filter"), [](QWidget* w) {
            static_cast<SaleScreenMobile*>(w)->openFilter()->choosePeriod(SaleTimeFilter::custom);
        });
        {
            // The More page with the store offering a newer version: the banner under the list.
            struct NewerStore : AppStoreUpdate {
                QCoro::Task<Status> checkForAppUpdate() override
                {
                    Status s;
                    s.updateAvailable = true;
                    co_return s;
                }
            } store;
            AppStoreUpdate::install(&store);
            shot(new MoreActionsScreen(), loc("phoneMenuMore"), QStringLiteral("more"));
            AppStoreUpdate::install(nullptr);
        }
        {
            auto* dash = new MobileDashboard;
            MobilePage* page = MobilePage::mainPage(0, dash);
            page->resize(width, 844);
            page->show();
            QTest::qWait(800);
            page->grab().save(dir + QLatin1Char('/') + prefix + QStringLiteral("-dashboard.png"));
            // The whole page, top to bottom.
            dash->resize(width, dash->sizeHint().height());
            dash->grab().save(dir + QLatin1Char('/') + prefix + QStringLiteral("-dashboard-full.png"));
            dash->revenue()->showPeriodSelector();
            QTest::qWait(400);
            page->grab().save(dir + QLatin1Char('/') + prefix + QStringLiteral("-period.png"));
            for (ModalOverlay* o : ModalOverlay::openOverlays())
                o->closeWith();
            QTest::qWait(50);
            delete page;
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}
