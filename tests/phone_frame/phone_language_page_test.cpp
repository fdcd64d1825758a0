#include "phone_frame/phone_frame_fixture.h"

#include "generated/app_localizations.h"
#include "screens/language/language_selection_screen.h"
#include "utils/app_colors.h"

#include <QLabel>

// On a phone the language page has the dark bar of the phone's inner pages, its title in white,
// in English and Hindi, at 360 and 390 px wide.
TEST_F(PhoneFrameTest, LanguagePageHasThePhonesDarkBar)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    auto* screen = new LanguageSelectionScreen(AppLocalizations::supportedLanguages());
    PageRoute r;
    r.page = screen;
    nav()->push(std::move(r));
    QFrame* bar = nullptr;
    ASSERT_TRUE(waitFor([&] { return (bar = screen->findChild<QFrame*>(QStringLiteral("languageAppBar"))) && bar->isVisible(); }));
    for (const char* language : {"en", "hi"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        for (const int width : {360, 390}) {
            SCOPED_TRACE(width);
            app->mainWindow()->resize(width, 640);
            ASSERT_TRUE(waitFor([&] { return bar->width() <= width && bar->width() > 0; }));
            const QImage picture = bar->grab().toImage();
            // A spot of the bar away from its title and arrow.
            const QColor spot = picture.pixelColor(picture.width() - 4, picture.height() / 2);
            EXPECT_EQ(spot.rgb(), AppColors::sidebarDark.rgb()) << spot.name().toStdString();
            shot(QStringLiteral("phone-language-page-%1-%2").arg(QString::fromLatin1(language)).arg(width));
            auto* title = screen->findChild<QLabel*>(QStringLiteral("languageAppBarTitle"));
            ASSERT_TRUE(title);
            EXPECT_EQ(title->palette().color(QPalette::WindowText).rgb(), QColor(Qt::white).rgb());
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    nav()->pop();
}

// The first language page on a 360 x 640 and a 390 x 844 phone, in each language: the four tiles
// stand two by two, each whole inside the window with its circle and its name, Marathi's too.
TEST_F(PhoneFrameTest, EveryLanguageTileIsWholeOnAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    auto* screen = new LanguageSelectionScreen(AppLocalizations::supportedLanguages());
    PageRoute r;
    r.page = screen;
    nav()->push(std::move(r));
    ASSERT_TRUE(waitFor([&] { return screen->isVisible(); }));
    for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
        SCOPED_TRACE(size.width());
        app->mainWindow()->resize(size);
        ASSERT_TRUE(waitFor([&] { return app->mainWindow()->size() == size; }));
        for (const char* language : {"en", "hi", "gu", "mr"}) {
            SCOPED_TRACE(language);
            LocalizationX::instance().setLocale(QString::fromLatin1(language));
            QTest::qWait(30);
            const QRect window = app->mainWindow()->rect();
            for (const char* code : {"en", "hi", "gu", "mr"}) {
                auto* tile = screen->findChild<LanguageTile*>(QStringLiteral("languageTile_") + QString::fromLatin1(code));
                ASSERT_TRUE(tile && tile->isVisible()) << code;
                const QRect at(tile->mapTo(app->mainWindow(), QPoint(0, 0)), tile->size());
                EXPECT_TRUE(window.contains(at)) << code << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
                // The circle (56 px) and the name under it fit the tile.
                EXPECT_GE(tile->width(), 56 + 16) << code;
                EXPECT_GE(tile->width(), tile->fontMetrics().horizontalAdvance(LanguageSelectionScreen::displayName(QString::fromLatin1(code))))
                    << code;
            }
            shot(QStringLiteral("phone-language-tiles-%1-%2").arg(QString::fromLatin1(language)).arg(size.width()));
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    nav()->pop();
}
