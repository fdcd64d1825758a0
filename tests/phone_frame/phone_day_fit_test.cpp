#include "phone_frame/phone_frame_fixture.h"

#include "languages/cut_texts.h"

#include "generated/app_localizations.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QTest>

namespace {

// What of the phone page a shopkeeper could not read or reach: a shown widget that stands past
// the window's right edge, and every text cut (clipped, ended in "…", drawn over another).
QStringList phoneFaults(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->window() != window)
            continue;
        // Inside a scroll area that scrolls sideways a widget may lie beyond the window.
        bool sideways = false;
        for (QWidget* p = w->parentWidget(); p && !sideways; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p))
                sideways = area->horizontalScrollBar()->maximum() > 0;
        const int right = w->mapTo(window, QPoint(w->width(), 0)).x();
        if (!sideways && right > window->width() + 1)
            out << cut_texts::where(w) + QStringLiteral(" ends at ") + QString::number(right);
    }
    out << cut_texts::find(window, {});
    return out;
}

// The phone pages in the program's own look: its font, palette and style sheet.
class PhoneDayFitTest : public PhoneFrameTest {
protected:
    void SetUp() override
    {
        PhoneFrameTest::SetUp();
        AppTheme::apply();
    }
    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        PhoneFrameTest::TearDown();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

private:
    const QString m_sheet = qApp->styleSheet();
    const QPalette m_palette = QApplication::palette();
    const QFont m_font = QApplication::font();
};

} // namespace

// The settings page on a 360 x 640 and a 390 x 844 phone, in the four languages: the language,
// theme, layout and logout buttons stand under the title inside the window, the cards one under
// the other the window's width, no text cut.
TEST_F(PhoneDayFitTest, TheSettingsPageFitsAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    visitOnEveryPhone(QStringLiteral("/settings"), [&](int width, const char* language) {
        QWidget* logout = nullptr;
        ASSERT_TRUE(waitFor([&] { return (logout = shownChild(app->window(), QStringLiteral("settingsLogoutButton"))) != nullptr; }, 8000));
        QTest::qWait(50);
        for (const char* name : {"settingsLanguageButton", "settingsThemeButton", "settingsLayoutButton", "settingsLogoutButton",
                                 "settingsCardSecurity", "settingsCardShortcuts"}) {
            QWidget* w = shownChild(app->window(), QString::fromLatin1(name));
            ASSERT_TRUE(w) << name;
            const QRect at(w->mapTo(app->window(), QPoint(0, 0)), w->size());
            EXPECT_GE(at.left(), 0) << name;
            EXPECT_LE(at.right(), width) << name << " ends at " << at.right();
        }
        // The cards stand one under the other.
        QWidget* security = shownChild(app->window(), QStringLiteral("settingsCardSecurity"));
        QWidget* shortcuts = shownChild(app->window(), QStringLiteral("settingsCardShortcuts"));
        EXPECT_GE(shortcuts->mapTo(app->window(), QPoint(0, 0)).y(), security->mapTo(app->window(), QPoint(0, security->height())).y());
        const QStringList faults = phoneFaults(app->window());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        shot(QStringLiteral("phone_settings_%1_%2").arg(QString::fromLatin1(language)).arg(width));
    });
}
