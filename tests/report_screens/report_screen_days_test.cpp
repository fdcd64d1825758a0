// The day screens as they show their day and their party: the date box of the point-of-sale
// reports and the day book in each one's own form, and the day book's person under a business
// name, offscreen at the hub's pane size in every language.

#include "report_screens_fixture.h"

#include "generated/app_localizations.h"
#include "screens/reports/report_cell_delegate.h"
#include "support/wait_and_shots.h"
#include "widgets/common/date_fields.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {

class ReportScreenDays : public ReportScreenTest {
protected:
    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        ReportScreenTest::TearDown();
    }
    static bool settled(ReportFrame& frame) { return settledWithin(frame, 30000); }
    // Today a minute ago, unless that was yesterday.
    static QDateTime aMinuteAgo()
    {
        const QDateTime now = QDateTime::currentDateTime();
        return now.addSecs(-60).date() == now.date() ? now.addSecs(-60) : now;
    }
    static int rowOf(const ReportFrame& frame, int column, const QString& text)
    {
        for (int r = 0; r < frame.model()->rowCount(); ++r)
            if (frame.model()->index(r, column).data().toString() == text)
                return r;
        return -1;
    }
};

} // namespace

// The date box of each one-day screen writes the day in its screen's form: the daily sales, tax
// summary and payment mode screens as 27-01-2027, the counter-wise screen and the day book as
// 27/01/2027, at their start and for a day picked.
TEST_F(ReportScreenDays, EachDayScreenWritesItsDayInItsOwnForm)
{
    const struct {
        ReportType type;
        const char* pattern;
    } cases[] = {{ReportType::paymentModeReport, "dd-MM-yyyy"}, {ReportType::dailySalesSummary, "dd-MM-yyyy"},
                 {ReportType::taxSummaryReport, "dd-MM-yyyy"},  {ReportType::counterWiseSales, "dd/MM/yyyy"},
                 {ReportType::dayBook, "dd/MM/yyyy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(reportTypeName(c.type).toStdString());
        ReportFrame frame(report_screens::declarationFor(c.type));
        frame.resize(1121, 728);
        frame.show();
        ASSERT_TRUE(settled(frame));
        auto* box = frame.findChild<CommonDatePickerField*>(QStringLiteral("reportDay"));
        ASSERT_NE(box, nullptr);
        const QString pattern = QString::fromLatin1(c.pattern);
        EXPECT_EQ(box->lineEdit()->text(), QDate::currentDate().toString(pattern));
        box->setSelectedDate(QDateTime(QDate(2027, 1, 27), QTime(0, 0)));
        EXPECT_EQ(box->lineEdit()->text(), QDate(2027, 1, 27).toString(pattern));
        EXPECT_LE(box->lineEdit()->fontMetrics().horizontalAdvance(box->lineEdit()->text()), box->lineEdit()->contentsRect().width())
            << "the day is cut in its box";
    }
}

// A day book entry of a party with a business name shows the business name and, on a second grey
// line under it, the party's own name; an entry of a party without one shows one line. The rows
// are two lines high, and both lines are whole in every language.
TEST_F(ReportScreenDays, TheDayBookShowsThePersonUnderTheBusinessName)
{
    database->customStatement(QStringLiteral("UPDATE parties SET name = 'Ramesh Mehta', business_name = 'Mehta Kirana' WHERE id = 'cust-1'"), {},
                              {QStringLiteral("parties")});
    // Paid in cash: the day book lists money received.
    saveSale(2, QStringLiteral("71"), aMinuteAgo(), QStringLiteral("cust-1"), 118.0, {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)},
             {}, {pay(1, 118.0, QStringLiteral("acc-cash"))});
    saveSale(2, QStringLiteral("72"), aMinuteAgo(), QStringLiteral("cust-2"), 236.0, {taxed(saleLine(QStringLiteral("item-a"), 2, 100), 200, 36, 18, false)},
             {}, {pay(1, 236.0, QStringLiteral("acc-cash"))});
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        ReportFrame frame(report_screens::declarationFor(ReportType::dayBook));
        frame.resize(1121, 728);
        frame.show();
        ASSERT_TRUE(settled(frame));
        ASSERT_EQ(frame.model()->rowCount(), 2);
        const int business = rowOf(frame, 3, QStringLiteral("Mehta Kirana"));
        const int plain = rowOf(frame, 3, QStringLiteral("cust-2"));
        ASSERT_GE(business, 0);
        ASSERT_GE(plain, 0);
        const QModelIndex party = frame.model()->index(business, 3);
        EXPECT_EQ(party.data(ReportTableModel::kSecondLineRole).toString(), QStringLiteral("Ramesh Mehta"));
        EXPECT_EQ(party.data(Qt::ToolTipRole).toString(), QStringLiteral("Mehta Kirana\nRamesh Mehta"));
        EXPECT_EQ(frame.model()->index(plain, 3).data(ReportTableModel::kSecondLineRole).toString(), QString());
        EXPECT_EQ(frame.model()->columnCount(), 10) << "the person is no column of its own";
        EXPECT_NE(qobject_cast<ReportCellDelegate*>(frame.table()->itemDelegate()), nullptr);
        EXPECT_EQ(frame.table()->rowHeight(business), ReportCellDelegate::kTwoLineRowHeight);
        // Both lines fit the party column.
        QStyleOptionViewItem option;
        option.initFrom(frame.table());
        const int needed = frame.table()->itemDelegate()->sizeHint(option, party).width();
        EXPECT_LE(needed, frame.table()->columnWidth(3)) << "the party's lines are cut";
        test_support::frameShot(frame, QStringLiteral("day-book-person-") + QString::fromLatin1(language));
    }
}
