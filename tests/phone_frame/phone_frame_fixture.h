#pragma once

#include "frame/frame_fixture.h"

#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "widgets/common/on_screen_keyboard.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QMainWindow>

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
        seedCompanies();
        seedUser(true);
        signIn();
        if (layout.isEmpty())
            qunsetenv("ORVANE_LAYOUT");
        else
            qputenv("ORVANE_LAYOUT", layout.toUtf8());
        // The window opens at this size (no maximising, whatever the screen).
        qputenv("ORVANE_WINDOW_SIZE", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toUtf8());
        app = std::make_unique<MyApp>();
        app->start();
        app->window()->resize(size);
        const bool phone = layout == QStringLiteral("phone") || size.width() < LayoutMode::kPhoneBelow;
        EXPECT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard") && (page() != nullptr) == phone; }, 15000));
        QTest::qWait(50);
        return *app;
    }

    MobilePage* page() const { return qobject_cast<MobilePage*>(app->navigator()->currentPage()); }
    Navigator* nav() const { return app->navigator(); }
};
