#include "frame/frame_fixture.h"
#include "support/wait_and_shots.h"

#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/activity_log/activity_log_card.h"
#include "screens/activity_log/activity_log_screen.h"
#include "services/activity_logger.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

using Json = nlohmann::ordered_json;

class ActivityLogRowsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        signInAsOwner();
    }
};

// Characters the label's own font has no glyph for (drawn as boxes), as text.
QString missingGlyphs(const QLabel* label)
{
    const QFontMetrics fm(label->font());
    QString missing;
    for (const char32_t c : label->text().toUcs4())
        if (c > 0x7F && !fm.inFontUcs4(c))
            missing += QString::fromUcs4(&c, 1);
    return missing;
}

// The rows of the activity log at 1366 x 768: a bill and an expense are named by their numbers
// and their kinds in capitals, the user by name beside a drawn icon (no missing-glyph box), and
// no date, user, status or "View" text of a row or the header is cut, in English, Hindi and
// Gujarati (the log's texts are English in every language).
TEST_F(ActivityLogRowsTest, RowsNameBillsByNumberAndNothingIsCutInEveryLanguage)
{
    const QString saleId = QStringLiteral("6f1c2a9e-4b7d-4e21-9a55-3c0d2e8f7a61");
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), saleId, QStringLiteral("sale"),
                                          Json{{"id", saleId.toStdString()}, {"type", 2}, {"order_no", "INV-12"}, {"total_amount", 590}}));
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), QStringLiteral("8d2b7c10-0f6a-4a3e-b1c9-5e7f9a0b2c34"),
                                          QStringLiteral("expense"),
                                          Json{{"id", "8d2b7c10-0f6a-4a3e-b1c9-5e7f9a0b2c34"}, {"expense_no", "EXP-3"}, {"amount", 250}}));
    waitForTask(ActivityLogger::logSafely(QStringLiteral("update"), QStringLiteral("adj-1"), QStringLiteral("stock_transaction"),
                                          Json{{"id", "adj-1"}, {"quantity", 5}}, Json{{"id", "adj-1"}, {"quantity", 4}}));
    for (const char* language : {"en", "hi", "gu"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        // The page's width beside the 245-wide sidebar of a 1366 x 768 window.
        ActivityLogScreen screen;
        screen.resize(1366 - 245, 728);
        screen.show();
        QList<ActivityLogCard*> cards;
        ASSERT_TRUE(waitFor([&] {
            cards = screen.findChildren<ActivityLogCard*>();
            return cards.size() >= 3 && cards.front()->isVisible();
        })) << cards.size();
        QTest::qWait(50);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        test_support::frameShot(screen, QStringLiteral("activity-log-") + QString::fromLatin1(language));

        std::map<QString, QString> recordOf;
        for (ActivityLogCard* card : cards)
            recordOf[card->findChild<QLabel*>(QStringLiteral("cardTitle"))->text()] =
                card->findChild<QLabel*>(QStringLiteral("cardRecord"))->text();
        EXPECT_EQ(recordOf[QStringLiteral("Sale Bill Created")], QStringLiteral("INV-12"));
        EXPECT_EQ(recordOf[QStringLiteral("Expense Created")], QStringLiteral("EXP-3"));
        EXPECT_TRUE(recordOf.count(QStringLiteral("Stock Transaction Updated")));

        for (ActivityLogCard* card : cards) {
            auto* user = card->findChild<QLabel*>(QStringLiteral("cardUser"));
            ASSERT_NE(user, nullptr);
            EXPECT_EQ(user->text(), QStringLiteral("Ravi"));
            for (QLabel* label : card->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                EXPECT_EQ(missingGlyphs(label), QString()) << "boxes in \"" << label->text().toStdString() << "\"";
                if (label->objectName() == QLatin1String("cardTitle") || label->objectName() == QLatin1String("cardRecord"))
                    continue; // the free-width cells cut with an ellipsis by design
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                    << "cut: \"" << label->text().toStdString() << "\"";
            }
            auto* view = card->findChild<QPushButton*>(QStringLiteral("viewButton"));
            ASSERT_NE(view, nullptr);
            EXPECT_LE(view->sizeHint().width(), view->width()) << "cut: \"" << view->text().toStdString() << "\"";
            EXPECT_LE(view->mapTo(&screen, QPoint(view->width(), 0)).x(), screen.width())
                << "\"" << view->text().toStdString() << "\" runs out of the window";
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

} // namespace
