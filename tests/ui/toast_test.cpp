/*
 * Checks how toasts look, stack, close and report back. Tests call the static CommonSnackbar
 * functions and then read the cards from its overlay, newest first. The host widget and the
 * overlay are shared by the whole process, so the ToastTest fixture sets a host before each test
 * and unsets it afterwards. The last test goes through UiHost in a started application instead.
 */
#include "ui_fixture.h"

#include "support/wait_and_shots.h"

#include "app/my_app.h"

#include "models/theme_model.h"
#include "platform/ui_host.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/elided_label.h"

#include <QMainWindow>
#include <QMap>
#include <QPushButton>
#include <QTest>

// Puts the toasts on a bare 900 x 600 widget, so that their geometry can be checked without the
// application; `app` stays null in these tests.
class ToastTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        host.resize(900, 600);
        host.show();
        CommonSnackbar::setHost(&host);
    }
    void TearDown() override
    {
        // Done while `host` still exists: a fixture's members are destroyed after TearDown, and
        // neither a toast nor the host setting should outlast the widget.
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        UiTest::TearDown();
    }
    QList<ToastCard*> toasts() const
    {
        // Having no overlay counts as having no toasts, so a test can wait for an empty list
        // without checking for null first.
        return CommonSnackbar::overlay() ? CommonSnackbar::overlay()->toasts() : QList<ToastCard*>{};
    }
    QWidget host;
};

TEST_F(ToastTest, ErrorToastStaysUntilClosed)
{
    CommonSnackbar::showError(QStringLiteral("Failed to save"));
    // Longer than the two seconds after which information and success toasts close by themselves,
    // so a toast still there is one that stays.
    processEvents(2500);
    ASSERT_EQ(toasts().size(), 1);
    ToastCard* t = toasts().first();
    EXPECT_TRUE(t->hasCloseButton());
    EXPECT_FALSE(t->hasCountdownBar());
    // A card's x is relative to the overlay, so the overlay's own x is added. In the 900 px host
    // the right edge must lie at 880 or beyond.
    EXPECT_GE(t->x() + t->width() + CommonSnackbar::overlay()->x(), host.width() - 20); // top-right corner
    EXPECT_LE(CommonSnackbar::overlay()->y(), 0);
    // The click lands in the middle of the card, not on its close button, and closes it all the
    // same.
    QTest::mouseClick(t, Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(toasts().isEmpty());
}

// Under every colour preset the three kinds keep colours of their own: an information toast is
// never drawn in the error red, whatever the theme's main colour.
TEST_F(ToastTest, EachKindKeepsItsColourUnderEveryTheme)
{
    const ThemeModel before = ThemeModel::byId(QString());
    for (const ThemeModel& theme : ThemeModel::presets()) {
        SCOPED_TRACE(theme.name.toStdString());
        AppTheme::applyColors(theme);
        // Each toast is drawn as soon as it is laid out: an information or success toast closes
        // by itself after two seconds, which a busy machine can spend before a later grab.
        QMap<QString, QColor> fill;
        const auto colourOf = [this, &fill](const QString& name) {
            ToastCard* card = nullptr;
            // Waits for the card to be visible and to have a size, since a card that is not laid
            // out yet has no pixel to read.
            test_support::waitFor([&] {
                for (ToastCard* t : toasts())
                    if (t->objectName() == name && t->isVisible() && !t->size().isEmpty())
                        card = t;
                return card != nullptr;
            });
            // A card that never appears leaves no entry, so the count of three below fails rather
            // than a comparison with an invalid colour.
            if (!card)
                return;
            const QImage shot = card->grab().toImage();
            fill[name] = shot.pixelColor(shot.width() / 2, 2); // above the text and the countdown bar
        };
        CommonSnackbar::showInfo(QStringLiteral("Saving 20 items..."));
        colourOf(QStringLiteral("infoToast"));
        CommonSnackbar::showError(QStringLiteral("Failed to save"));
        colourOf(QStringLiteral("errorToast"));
        CommonSnackbar::showSuccess(QStringLiteral("Saved"));
        colourOf(QStringLiteral("successToast"));
        ASSERT_EQ(fill.size(), 3);
        EXPECT_EQ(fill[QStringLiteral("errorToast")].name(), AppColors::errorRed.name());
        EXPECT_EQ(fill[QStringLiteral("successToast")].name(), AppColors::successGreen.name());
        const QColor info = fill[QStringLiteral("infoToast")];
        // Far from both: the hue of a red or a green never passes for information.
        for (const QColor& other : {AppColors::errorRed, AppColors::successGreen}) {
            // Hue is an angle, so the shorter way round the circle counts. Hues of 350 and 10
            // differ by 340 as numbers, but min(340, 20) gives 20, which is too close for the
            // limit of 40.
            const int apart = std::abs(info.hsvHue() - other.hsvHue());
            EXPECT_GT(std::min(apart, 360 - apart), 40) << info.name().toStdString() << " beside " << other.name().toStdString();
        }
        CommonSnackbar::closeAll();
        processEvents(400);
    }
    // AppColors is shared by the whole process; without this the last preset of the loop would
    // stay in force for later tests.
    AppTheme::applyColors(before);
}

// A window narrower than a toast (a 360 px phone) shows toasts whole, inside its margins; a
// wide one keeps their usual width.
TEST_F(ToastTest, ToastsStayInsideANarrowWindow)
{
    // The usual toast is 360 px wide, so in a 360 px window it would fit only without margins, and
    // at 320 px not at all.
    for (const int width : {360, 320, 900}) {
        SCOPED_TRACE(width);
        host.resize(width, 640);
        CommonSnackbar::showSuccess(QStringLiteral("Item \"Basmati Rice 5 kg\" added to order"));
        processEvents(50);
        ASSERT_FALSE(toasts().isEmpty());
        ToastCard* t = toasts().first();
        const int left = CommonSnackbar::overlay()->x() + t->x();
        EXPECT_GE(left, 0);
        EXPECT_LE(left + t->width(), width);
        if (width == 900)
            EXPECT_EQ(t->width(), 360);
        // Each width starts without toasts, so first() is the card laid out for the current width.
        CommonSnackbar::closeAll();
        processEvents();
    }
}

TEST_F(ToastTest, AutoHideErrorClosesWithoutCallingOnClose)
{
    int closes = 0;
    CommonSnackbar::showError(QStringLiteral("No data"), true, [&](bool) { ++closes; });
    EXPECT_EQ(toasts().size(), 1);
    EXPECT_TRUE(waitFor([&] { return toasts().isEmpty(); }, 3000));
    // onClose stands for the user closing the toast; running out of time does not count as that.
    EXPECT_EQ(closes, 0);
}

TEST_F(ToastTest, CloseButtonClosesAllAndCallsItsOwnOnCloseOnce)
{
    int firstCloses = 0;
    std::vector<bool> secondCloses;
    CommonSnackbar::showError(QStringLiteral("one"), false, [&](bool) { ++firstCloses; });
    // Keeping the values instead of a count checks two things at once: exactly one call, and made
    // with true.
    CommonSnackbar::showError(QStringLiteral("two"), false, [&](bool v) { secondCloses.push_back(v); });
    ASSERT_EQ(toasts().size(), 2);
    EXPECT_EQ(toasts().first()->message(), QStringLiteral("two")); // newest on top
    QTest::mouseClick(toasts().first()->findChild<QPushButton*>(QStringLiteral("toastCloseButton")), Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(secondCloses, std::vector<bool>{true});
    // The click also removes the older toast, but that one's callback is dropped without being
    // called.
    EXPECT_EQ(firstCloses, 0);
}

TEST_F(ToastTest, SuccessToastRunsOnOkFirstAndHidesByItself)
{
    bool shownBeforeOk = true;
    // Starts as true so that a callback that never runs fails the check as well. The callback must
    // run inside showSuccess, before its card exists.
    CommonSnackbar::showSuccess(QStringLiteral("Saved"), [&] { shownBeforeOk = !toasts().isEmpty(); });
    EXPECT_FALSE(shownBeforeOk);
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_FALSE(toasts().first()->hasCloseButton());
    EXPECT_TRUE(toasts().first()->hasCountdownBar());
    EXPECT_TRUE(waitFor([&] { return toasts().isEmpty(); }, 3000));
}

TEST_F(ToastTest, LongMessagesAreCutAtFourLines)
{
    QString longText;
    // Sixty words, word0 to word59, need far more than four lines at a toast's width.
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    CommonSnackbar::showError(longText);
    processEvents();
    auto* label = toasts().first()->findChild<ElidedLabel*>(QStringLiteral("toastMessage"));
    const QStringList lines = label->displayedLines();
    ASSERT_EQ(lines.size(), 4);
    // U+2026 is the ellipsis, which shows that the text was cut and did not just happen to end
    // there.
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    EXPECT_LE(label->height(), 4 * label->fontMetrics().lineSpacing() + 2);
}

TEST_F(UiTest, CoreCodeReachesTheToastsThroughTheUiHost)
{
    // No application exists yet, so the default host answers, and it has no screen.
    EXPECT_FALSE(UiHost::instance().hasCurrentScreen());
    startApp();
    EXPECT_TRUE(UiHost::instance().hasCurrentScreen());
    UiHost::instance().showError(QStringLiteral("Something went wrong. Please try again after some time."), false);
    UiHost::instance().showSuccess(QStringLiteral("Synced"));
    ToastOverlay* overlay = CommonSnackbar::overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->parentWidget(), static_cast<QWidget*>(app->mainWindow()));
    ASSERT_EQ(overlay->toasts().size(), 2);
    // The success toast came later and took index 0, which moves the error to index 1.
    EXPECT_EQ(overlay->toasts().at(1)->kind(), ToastCard::Kind::error);
    EXPECT_FALSE(overlay->toasts().at(1)->autoHides());
    app.reset();
    EXPECT_FALSE(UiHost::instance().hasCurrentScreen()); // the default host again
}
