#include "phone_frame/phone_frame_fixture.h"
#include "composition/money_holders.h"

#include "languages/cut_texts.h"
#include "support/drop_lists.h"
#include "support/touch_targets.h"

#include "cubit/payment/payment_cubit.h"
#include "generated/app_localizations.h"
#include "screens/reports/mobile/reports_hub_mobile.h"
#include "screens/reports/report_frame.h"
#include "screens/reports/report_phone_cards.h"
#include "support/report_payments.h"
#include "utils/utills.h"
#include "widgets/common/date_fields.h"
#include "theme/app_theme.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/plain_pick_lists.h"

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>

namespace {

// What of the phone page a shopkeeper could not read or reach: a shown widget that stands past
// the window's right edge, and every text cut (clipped, ended in "…", drawn over another).
QStringList phoneFaults(QWidget* window)
{
    return test_support::pastTheRightEdge(window) + cut_texts::find(window, {});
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
        ASSERT_TRUE(waitFor([&] { return (logout = shownChild(app->mainWindow(), QStringLiteral("settingsLogoutButton"))) != nullptr; }, 8000));
        QTest::qWait(50);
        for (const char* name : {"settingsLanguageButton", "settingsThemeButton", "settingsLayoutButton", "settingsLogoutButton",
                                 "settingsCardSecurity", "settingsCardShortcuts"}) {
            QWidget* w = shownChild(app->mainWindow(), QString::fromLatin1(name));
            ASSERT_TRUE(w) << name;
            const QRect at(w->mapTo(app->mainWindow(), QPoint(0, 0)), w->size());
            EXPECT_GE(at.left(), 0) << name;
            EXPECT_LE(at.right(), width) << name << " ends at " << at.right();
        }
        // The cards stand one under the other.
        QWidget* security = shownChild(app->mainWindow(), QStringLiteral("settingsCardSecurity"));
        QWidget* shortcuts = shownChild(app->mainWindow(), QStringLiteral("settingsCardShortcuts"));
        EXPECT_GE(shortcuts->mapTo(app->mainWindow(), QPoint(0, 0)).y(), security->mapTo(app->mainWindow(), QPoint(0, security->height())).y());
        const QStringList faults = phoneFaults(app->mainWindow());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        shot(QStringLiteral("phone_settings_%1_%2").arg(QString::fromLatin1(language)).arg(width));
    });
}

// Add Expense on a 360 x 640 and a 390 x 844 phone: the Parent Category list shows each of its
// rows whole inside the window (a finger's height each, "Indirect Expense" not cut in half), and
// a tap on a row chooses it; the payment modes' list low on the form opens inside the window with
// its entries whole.
TEST_F(PhoneDayFitTest, TheParentCategoryListFitsItsRows)
{
    for (auto [id, name, type] : {std::tuple{"bank-1", "State Bank", 1}, std::tuple{"bank-2", "HDFC Current", 1}, std::tuple{"cash-1", "Cash", 2}})
        test_support::seedAccount({.id = QString::fromLatin1(id), .companyId = kCompanyId, .type = type, .name = QString::fromLatin1(name),
                                   .createdAt = kT0});
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    visitOnEveryPhone(QStringLiteral("/expanse"), [&](int width, const char* language) {
        QWidget* add = nullptr;
        ASSERT_TRUE(waitFor([&] { return (add = shownChild(app->mainWindow(), QStringLiteral("expenseAddButton"))) != nullptr; }, 8000));
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        SearchableDropdownCore* pick = nullptr;
        ASSERT_TRUE(waitFor([&] {
            pick = qobject_cast<SearchableDropdownCore*>(shownChild(app->mainWindow(), QStringLiteral("expenseMainCategory")));
            return pick && pick->lineEdit()->width() > 0;
        })) << "no Parent Category on the expense form";
        QTest::qWait(50);
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(row);
            QTest::mouseClick(pick->lineEdit(), Qt::LeftButton, {}, QPoint(20, pick->lineEdit()->height() / 2));
            ASSERT_TRUE(waitFor([&] { return pick->isOpen() && pick->listWidget() && pick->listWidget()->isVisible(); }));
            QTest::qWait(150);
            QListWidget* list = pick->listWidget();
            ASSERT_GE(list->count(), 2) << "the two main categories";
            const QStringList faults = test_support::popupRowFaults(list, app->mainWindow());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            shot(QStringLiteral("phone_parent_category_%1_%2_%3").arg(QString::fromLatin1(language)).arg(width).arg(row));
            // A tap on the middle of what shows of the row chooses it.
            const QRect cell = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
            ASSERT_FALSE(cell.isEmpty());
            const QString label = list->item(row)->text();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            EXPECT_TRUE(waitFor([&] { return !pick->isOpen() && pick->currentText() == label && !pick->lineEdit()->hasFocus(); }))
                << "the list shows \"" << pick->currentText().toStdString() << "\" after a tap on \"" << label.toStdString() << "\"";
            // The choice settles (the field gives up its focus) before the next tap.
            QTest::qWait(100);
        }
        // The payment mode's list, low on the form, opens whole inside the window too.
        auto* mode = qobject_cast<AppDropdown*>(shownChild(app->mainWindow(), QStringLiteral("expensePaymentMode")));
        ASSERT_TRUE(mode) << "no payment mode on the expense form";
        for (QWidget* p = mode->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(mode, 0, 0);
                break;
            }
        QTest::qWait(50);
        QComboBox* box = mode->comboBox();
        if (box->count() > 1) {
            ASSERT_TRUE(test_support::openList(box));
            QWidget* list = box->view()->window();
            const QRect at(list->mapToGlobal(QPoint(0, 0)), list->size());
            const QRect window(app->mainWindow()->mapToGlobal(QPoint(0, 0)), app->mainWindow()->size());
            EXPECT_TRUE(window.contains(at)) << "the payment modes stand at " << at.y() << ".." << at.bottom() << " in a window to " << window.bottom();
            const QStringList cut = test_support::cutListEntries(box);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
            test_support::listShot(box, QStringLiteral("phone_expense_modes_%1_%2").arg(QString::fromLatin1(language)).arg(width));
            box->hidePopup();
        }
        // Back to the expense page for the next visit.
        nav()->pop();
        QTest::qWait(50);
    });
}

// The day book and GSTR-1 on a 360 x 640 and a 390 x 844 phone, in the four languages: opened from
// the phone's report list (each report a row a finger's height), the report fits the window's
// width with nothing to drag sideways; its date field shows the whole day (not "027"), its rows
// are cards a finger's height or more, every caption and amount reads whole, and no text of the
// page is cut.
TEST_F(PhoneDayFitTest, TheDayBookAndGstr1FitAPhone)
{
    seedBagShop({{"rice", "Basmati Rice 5 kg", "8901234567890", 450}}, {{"asha", "Asha Patel", 1}});
    test_support::seedAccount({.id = QStringLiteral("cash-1"), .companyId = kCompanyId, .type = 2, .name = QStringLiteral("Cash"), .createdAt = kT0});
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    {
        auto payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
        waitForTask(payments->createPayment(report_payments::paymentForm(1, QStringLiteral("asha"), QDateTime::currentDateTime(), 123456.5,
                                                                         QStringLiteral("cash-1"), QStringLiteral("RCPT-0042"))));
        ASSERT_FALSE(std::holds_alternative<PaymentError>(payments->state())) << std::get<PaymentError>(payments->state()).message.toStdString();
        payments->close();
    }
    for (const ReportType type : {ReportType::dayBook, ReportType::gstr1}) {
        SCOPED_TRACE(int(type));
        visitOnEveryPhone(QStringLiteral("/reports"), [&](int width, const char* language) {
            ReportsHubMobile* hub = nullptr;
            ASSERT_TRUE(waitFor([&] { return (hub = qobject_cast<ReportsHubMobile*>(shownChild(app->mainWindow(), QStringLiteral("reportsHubMobile")))); }))
                << "the phone has no report list";
            QPushButton* entry = hub->entry(type);
            ASSERT_TRUE(entry);
            EXPECT_GE(entry->height(), 48);
            if (type == ReportType::dayBook)
                shot(QStringLiteral("phone_reports_%1_%2").arg(QString::fromLatin1(language)).arg(width));
            for (QWidget* p = entry->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p)) {
                    area->ensureWidgetVisible(entry, 0, 0);
                    break;
                }
            QTest::qWait(30);
            QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
            ReportFrame* frame = nullptr;
            ASSERT_TRUE(waitFor([&] {
                frame = qobject_cast<ReportFrame*>(shownChild(app->mainWindow(), QStringLiteral("reportFrame")));
                return frame && frame->source() && frame->source()->shown().status == report_screens::ShownReport::Status::loaded;
            }, 8000)) << "the report did not open";
            QTest::qWait(100);
            EXPECT_LE(frame->minimumSizeHint().width(), width) << "the report is wider than the window";
            const QRect at(frame->mapTo(app->mainWindow(), QPoint(0, 0)), frame->size());
            EXPECT_LE(at.right(), width) << "the report ends at " << at.right();
            // The date field shows the whole day.
            if (auto* day = frame->findChild<CommonDatePickerField*>(QStringLiteral("reportDay"))) {
                QLineEdit* edit = day->lineEdit();
                EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 24, edit->width()) << "the day reads \"" << edit->text().toStdString()
                                                                                                 << "\" in a box of " << edit->width();
            }
            // The rows are cards, each a finger's height, in the window's width.
            QListView* rows = frame->phoneRows();
            ASSERT_TRUE(rows) << "no phone rows";
            if (type == ReportType::dayBook) {
                ASSERT_TRUE(waitFor([&] { return rows->isVisible() && rows->model()->rowCount() > 0; })) << "no row in the day book";
                for (int r = 0; r < rows->model()->rowCount(); ++r) {
                    const QRect cell = rows->visualRect(rows->model()->index(r, 0));
                    EXPECT_GE(cell.height(), 48) << "row " << r;
                    EXPECT_LE(cell.width(), rows->viewport()->width()) << "row " << r;
                }
                // The payment's amount, its kind and its caption in the language on screen.
                const report_phone::CardLayout card = static_cast<report_phone::ReportCardList*>(rows)->cardOf(0);
                QStringList values, captions;
                for (const report_phone::CardCell& c : card.cells) {
                    values << c.value;
                    captions << c.caption;
                    const QFont font = AppTheme::baseFont(14, c.bold ? QFont::DemiBold : QFont::Normal);
                    EXPECT_LE(QFontMetrics(font).boundingRect(c.valueAt, int(Qt::TextWordWrap | Qt::TextWrapAnywhere), c.value).height(),
                              c.valueAt.height())
                        << "\"" << c.value.toStdString() << "\" does not fit its place";
                    EXPECT_LE(c.valueAt.right(), rows->viewport()->width());
                }
                EXPECT_TRUE(values.contains(Utils::formatAmount(123456.5))) << values.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(values.contains(loc("dayBookVoucherPaymentIn"))) << values.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(values.contains(QStringLiteral("RCPT-0042"))) << values.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(captions.contains(loc("dayBookBillAmount"))) << captions.join(QLatin1Char('|')).toStdString();
            }
            const QStringList faults = phoneFaults(app->mainWindow());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            const QString name = QStringLiteral("phone_report_%1_%2_%3")
                                     .arg(type == ReportType::dayBook ? QStringLiteral("daybook") : QStringLiteral("gstr1"), QString::fromLatin1(language))
                                     .arg(width);
            shot(name);
            // The whole page, as far down as it scrolls.
            if (const QString dir = qEnvironmentVariable("ORVANE_FRAME_SHOTS"); !dir.isEmpty())
                frame->grab().save(QDir(dir).filePath(name + QStringLiteral("_whole.png")));
            nav()->pop();
            QTest::qWait(50);
        });
    }
}
