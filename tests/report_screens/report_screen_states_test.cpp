// What each report screen says and shows of itself, offscreen on the encrypted fixture database:
// its own texts when nothing is found and when the load is refused (in every language), the period
// box chosen by keys, the point-of-sale day screens' cards and columns over money saved through
// the payment holder, the CSV bytes of the GST and day book screens, and texts that fit their
// widgets in the hub at 1366 x 768.

#include "report_screens_fixture.h"
#include "composition/money_holders.h"

#include "cubit/payment/payment_cubit.h"
#include "support/report_payments.h"
#include "composition/party_reports_registrations.h"
#include "composition/pos_report_registrations.h"
#include "cubit/reports/report_presets.h"
#include "cubit/reports/reports_cubit.h"
#include "generated/app_localizations.h"
#include "platform/file_dialogs.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "screens/reports/report_table_model.h"
#include "screens/reports/reports_hub_screen.h"
#include "services/reports/generic_report_file_writer.h"
#include "support/report_tool.h"
#include "services/reports/report_pdf_frame.h"
#include "services/pdf/pdf_repository.h"
#include "composition/gst_report_registrations.h"
#include "composition/report_frame_registrations.h"
#include "services/reports/report_sheet_frame.h"
#include "composition/stock_report_registrations.h"
#include "utils/utills.h"
#include "support/drop_lists.h"
#include "support/wait_and_shots.h"
#include "theme/app_theme.h"
#include "utils/app_colors.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/desktop_search_field.h"

#include <QAbstractButton>
#include <QBrush>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

using report_screens::ShownReport;

class ReportScreenStates : public ReportScreenTest {
protected:
    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        ReportScreenTest::TearDown();
    }

    static bool settled(ReportFrame& frame) { return settledWithin(frame, 30000); }

    // The texts of the shown cards, "title=value".
    static QStringList cards(const ReportFrame& frame)
    {
        QStringList out;
        if (frame.cards()->isHidden())
            return out;
        for (const QWidget* card : frame.cards()->findChildren<QWidget*>(QStringLiteral("reportCard")))
            out << card->findChild<QLabel*>(QStringLiteral("reportCardTitle"))->text() + QLatin1Char('=')
                       + card->findChild<QLabel*>(QStringLiteral("reportCardValue"))->text();
        return out;
    }
    static QStringList row(const ReportFrame& frame, int r)
    {
        QStringList out;
        for (int c = 0; c < frame.model()->columnCount(); ++c)
            out << frame.model()->index(r, c).data().toString();
        return out;
    }
    static bool red(const QWidget* w) { return w->styleSheet().contains(QStringLiteral("#D32F2F"), Qt::CaseInsensitive); }

    // A point-of-sale bill of today of `qty` x 100 at 18 %, paid in full.
    void posBill(const QString& number, double qty)
    {
        // A minute ago, unless that was yesterday (the day screens open on today).
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime at = now.addSecs(-60).date() == now.date() ? now.addSecs(-60) : now;
        const QString id = saveSale(2, number, at, QStringLiteral("cust-1"), 118.0 * qty,
                                    {taxed(saleLine(QStringLiteral("item-a"), qty, 100), 100 * qty, 18 * qty, 18, false)});
        database->customStatement(QStringLiteral("UPDATE sales SET is_pos_entry = 1 WHERE id = ?"), {db::toSql(id)}, {QStringLiteral("sales")});
    }
};

// Each screen's own words for a filter without rows and for a refused load, in English, Hindi,
// Gujarati and Marathi; the words the screens keep in English stay English.
TEST_F(ReportScreenStates, EachScreenSaysItsOwnTextsWhenEmptyAndWhenRefused)
{
    using Look = report_screens::StateMessage::Look;
    struct Case {
        ReportType type;
        const char* emptyTitle; // English
        const char* emptySubtitle;
        Look emptyLook;
        const char* failureTitle; // with the refusal under it; null: the refusal is the message
        const char* failurePrefix;
        Look failureLook;
        const char* search; // typed to find nothing
        bool englishOnly = false;
    };
    const char* tryAgain = "Try adjusting your filters";
    const std::vector<Case> cases = {
        {ReportType::salesReport, "No Sales Found", tryAgain, Look::message, "Failed to load report", "", Look::message, nullptr},
        {ReportType::purchaseReport, "No purchase data available", tryAgain, Look::message, "Failed to load report", "", Look::message, nullptr},
        {ReportType::invoiceReport, "No invoices found", tryAgain, Look::message, "Failed to load invoice report", "", Look::message, nullptr},
        {ReportType::purchaseBillReport, "No purchase bill reports found", tryAgain, Look::message, "Failed to load purchase bill report", "",
         Look::message, nullptr},
        {ReportType::salesReturn, "No sale returns found", "", Look::message, "Failed to load report", "", Look::message, nullptr},
        // A statement always opens with the party's opening balance: never empty.
        {ReportType::partyStatementReport, nullptr, "", Look::blank, "Failed to load report", "", Look::message, nullptr},
        {ReportType::allPartyReport, "No parties found", tryAgain, Look::message, nullptr, "", Look::message, "zzqx"},
        {ReportType::dayBook, "No results found for \"zzqx\"", "", Look::grey, nullptr, "", Look::red, "zzqx", true},
        {ReportType::stockSummary, "No stock data available", "", Look::message, nullptr, "Error: ", Look::red, "zzqx"},
        {ReportType::stockDetail, "No stock data available", "", Look::message, nullptr, "Error: ", Look::red, "zzqx"},
        {ReportType::lowStock, "No Low Stock Items", "All items are above minimum stock level", Look::message, nullptr, "Error: ", Look::red,
         nullptr},
        {ReportType::productPLReport, "No data found", tryAgain, Look::message, "Failed to load report", "", Look::message, nullptr},
        {ReportType::expenseCategoryReport, "No Expense Categories Found", tryAgain, Look::message, "Failed to load report", "", Look::message,
         nullptr},
        {ReportType::expenseTransactionReport, "No Expense Transactions Found", "", Look::message, "Failed to load report", "", Look::message,
         nullptr, true},
        {ReportType::gstrRateReport, "No data available for selected period", "", Look::grey, nullptr, "Error: ", Look::red, nullptr},
        {ReportType::counterWiseSales, "No data available", "", Look::grey, nullptr, "", Look::red, nullptr},
        {ReportType::taxSummaryReport, "No data available", "", Look::grey, nullptr, "", Look::red, nullptr},
        {ReportType::paymentModeReport, "No data available", "", Look::grey, nullptr, "", Look::red, nullptr},
        {ReportType::dailySalesSummary, nullptr, "", Look::blank, nullptr, "", Look::red, nullptr},
    };
    storeBareCustomer(QStringLiteral("cust-new"));
    // Every item above its minimum: no low stock.
    database->customStatement(QStringLiteral("UPDATE items SET min_stock = -1"), {}, {QStringLiteral("items")});
    const auto open = [&](const Case& c) {
        auto frame = std::make_unique<ReportFrame>(report_screens::declarationFor(c.type));
        frame->resize(1121, 728);
        frame->show();
        if (c.type == ReportType::partyStatementReport) {
            // Before a party is chosen the screen asks for one.
            EXPECT_EQ(frame->messageText(), loc("rssPickPartyTitle") + QLatin1Char('\n') + loc("rssPickPartySubtitle"));
            // A party with nothing recorded.
            frame->chooseParty(QStringLiteral("cust-new"), QStringLiteral("cust-new"));
        }
        if (c.search) {
            EXPECT_TRUE(settled(*frame));
            frame->typeSearch(QString::fromLatin1(c.search));
            EXPECT_TRUE(QTest::qWaitFor([&] { return frame->loadsAsked() >= 2 && settled(*frame); }, 30000));
        }
        EXPECT_TRUE(settled(*frame));
        return frame;
    };
    const auto pageOf = [](const ReportFrame& frame) {
        const QWidget* page = frame.content()->currentWidget();
        if (page->objectName() == QLatin1String("reportMessageLine"))
            return red(page) ? Look::red : Look::grey;
        if (page->findChild<QLabel*>(QStringLiteral("emptyStateTitle")))
            return Look::message;
        return Look::blank;
    };
    const char* languages[] = {"en", "hi", "gu", "mr"};
    std::map<int, QString> englishEmpty;
    for (int pass = 0; pass < 2; ++pass) {
        const bool refused = pass == 1;
        // A clerk whose role grants none of the reports: every holder refuses the load.
        if (refused)
            becomeStaff({QStringLiteral("dashboard")});
        for (int li = 0; li < 4; ++li) {
            LocalizationX::instance().setLocale(QString::fromLatin1(languages[li]));
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(languages[li]) + " " + reportTypeName(c.type).toStdString() + (refused ? " refused" : " empty"));
                auto frame = open(c);
                const ShownReport shown = frame->source()->shown();
                if (refused) {
                    ASSERT_EQ(shown.status, ShownReport::Status::failed);
                    EXPECT_EQ(pageOf(*frame), c.failureLook);
                    QString expected = QString::fromLatin1(c.failurePrefix) + shown.message;
                    if (c.failureTitle)
                        expected = report_screens::messagesFor(c.type).failure.title + QLatin1Char('\n') + shown.message;
                    if (c.type == ReportType::stockDetail || c.type == ReportType::lowStock)
                        expected = loc("rssErrorWord") + QStringLiteral(": ") + shown.message;
                    EXPECT_EQ(frame->messageText(), expected);
                    if (li == 0 && c.failureTitle)
                        EXPECT_TRUE(frame->messageText().startsWith(QString::fromLatin1(c.failureTitle)));
                    continue;
                }
                ASSERT_EQ(shown.status, ShownReport::Status::loaded) << shown.message.toStdString();
                if (!c.emptyTitle && c.type == ReportType::partyStatementReport)
                    continue;
                EXPECT_EQ(pageOf(*frame), c.emptyLook);
                if (!c.emptyTitle)
                    continue;
                const QString text = frame->messageText();
                if (li == 0) {
                    QString english = QString::fromLatin1(c.emptyTitle);
                    if (*c.emptySubtitle)
                        english += QLatin1Char('\n') + QString::fromLatin1(c.emptySubtitle);
                    EXPECT_EQ(text, english);
                    englishEmpty[int(c.type)] = english;
                } else if (!c.englishOnly) {
                    // Said in the language on screen, not left in English.
                    EXPECT_NE(text, englishEmpty[int(c.type)]);
                    EXPECT_FALSE(text.isEmpty());
                } else {
                    EXPECT_EQ(text, englishEmpty[int(c.type)]);
                }
            }
        }
    }
}

// The preset box names the period of the filter, chosen by keys in the hub: the list opens whole
// below the box with "Today" in sight, the rows and the box follow the choice, and the From and To
// boxes show under "Custom" alone. Every report screen with a period does this.
TEST_F(ReportScreenStates, ThePresetBoxNamesThePeriodChosenByKeys)
{
    ReportsHubScreen hub;
    hub.resize(1121, 728);
    hub.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hub));
    const QDate today = QDate::currentDate();
    std::vector<ReportType> periodic;
    for (ReportType type : allReportTypes())
        if (isRealReport(type) && (report_screens::declarationFor(type).filters & report_screens::periodFilter))
            periodic.push_back(type);
    ASSERT_GE(periodic.size(), 10u);
    for (ReportType type : periodic) {
        SCOPED_TRACE(reportTypeName(type).toStdString());
        ASSERT_TRUE(hub.openReport(type));
        ReportFrame* frame = hub.shownReport();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }, 3000));
        QComboBox* box = frame->presetBox()->comboBox();
        EXPECT_EQ(box->currentText(), loc("reportPresetThisMonth"));
        EXPECT_TRUE(frame->fromBox()->isHidden());
        for (reports::DatePreset preset : {reports::DatePreset::yesterday, reports::DatePreset::thisQuarter, reports::DatePreset::thisYear,
                                           reports::DatePreset::thisFinancialYear, reports::DatePreset::custom}) {
            SCOPED_TRACE(reports::datePresetLabel(preset).toStdString());
            hub.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&hub));
            box->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }, 3000))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string()) << " "
                << (QApplication::activePopupWidget() ? QApplication::activePopupWidget()->metaObject()->className() : "no popup");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QAbstractItemView* list = box->view();
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 3000));
            // The whole list inside the window, below the box, "Today" in sight.
            const QRect window(hub.mapToGlobal(QPoint(0, 0)), hub.size());
            const QRect popup(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
            EXPECT_TRUE(window.contains(popup)) << popup.y() << " " << popup.height();
            EXPECT_GE(popup.top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
            const QRect todayRow = list->visualRect(list->model()->index(0, 0));
            EXPECT_TRUE(list->viewport()->rect().contains(todayRow)) << todayRow.y();
            EXPECT_EQ(list->model()->index(0, 0).data().toString(), loc("reportPresetToday"));
            // Down to the preset from the one shown, then Enter.
            const int from = box->currentIndex();
            const int to = int(std::find(reports::allDatePresets().begin(), reports::allDatePresets().end(), preset)
                               - reports::allDatePresets().begin());
            for (int i = from; i != to; i += to > from ? 1 : -1)
                QTest::keyClick(QApplication::focusWidget(), to > from ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 3000));
            EXPECT_EQ(box->currentText(), reports::datePresetText(preset)) << box->currentIndex();
            EXPECT_EQ(frame->filter().preset, reports::datePresetLabel(preset));
            const bool custom = preset == reports::DatePreset::custom;
            EXPECT_EQ(frame->fromBox()->isVisible(), custom);
            EXPECT_EQ(frame->toBox()->isVisible(), custom);
            if (!custom) {
                const reports::ReportPeriod period = reports::datePresetPeriod(preset, today);
                EXPECT_EQ(frame->filter().from, period.from);
                EXPECT_EQ(frame->filter().to, period.to);
                // A report for one party or item reads nothing before one is chosen.
                if (!(report_screens::declarationFor(type).filters & (report_screens::partyFilter | report_screens::itemFilter)))
                    EXPECT_TRUE(settled(*frame));
            }
        }
        // A day picked under "Custom" keeps the box on "Custom".
        frame->chooseFrom(QDateTime(today.addDays(-3), QTime(0, 0)));
        EXPECT_EQ(box->currentText(), reports::datePresetText(reports::DatePreset::custom));
        EXPECT_TRUE(frame->fromBox()->isVisible());
    }
}

// The payment mode screen over money saved as the payment screens save it: a cash payment in of
// 1,000 against a bill is "Cash" under its receipt number, an NEFT payment out of 3,000 from the
// bank is "UPI" (the report's two ways money moves, cash and the bank's) under its reference; four
// cards and the six columns of the report. Its PDF and CSV, saved from the screen and read back,
// name the modes as the screen does.
TEST_F(ReportScreenStates, PaymentModeNamesHowTheMoneyMoved)
{
    const QString bill = saveSale(2, QStringLiteral("41"), QDateTime::currentDateTime().addSecs(-3600), QStringLiteral("cust-1"), 1180.0,
                                  {taxed(saleLine(QStringLiteral("item-a"), 10, 100), 1000, 180, 18, false)});
    const QString billTransaction =
        scalarText(QStringLiteral("SELECT id FROM transactions WHERE sale_id = ? AND deleted_at IS NULL"), {db::toSql(bill)});
    ASSERT_FALSE(billTransaction.isEmpty());
    auto payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    // The report shows one day: each payment is made today, half an hour and a quarter of an hour
    // ago, or (just after midnight) as long after the day began, the bank one always the newer.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime dayStart = now.date().startOfDay();
    const auto today = [&](int secondsAgo) { return std::max(now.addSecs(-secondsAgo), dayStart.addSecs(1800 - secondsAgo)); };
    PaymentForm in = report_payments::paymentForm(1, QStringLiteral("cust-1"), today(1800), 1000, QStringLiteral("acc-cash"), QStringLiteral("7"));
    in.links = report_payments::billLink(billTransaction, 1000.0);
    waitForTask(payments->createPayment(in));
    ASSERT_FALSE(std::holds_alternative<PaymentError>(payments->state())) << std::get<PaymentError>(payments->state()).message.toStdString();
    PaymentForm out = report_payments::paymentForm(2, QStringLiteral("supp-1"), today(900), 3000, QStringLiteral("acc-bank"), QStringLiteral("3"));
    out.referenceNo = QStringLiteral("NEFT-5521");
    waitForTask(payments->createPayment(out));
    ASSERT_FALSE(std::holds_alternative<PaymentError>(payments->state())) << std::get<PaymentError>(payments->state()).message.toStdString();
    payments->close();

    ReportFrame frame(report_screens::declarationFor(ReportType::paymentModeReport));
    frame.resize(1121, 728);
    frame.show();
    ASSERT_TRUE(settled(frame));
    ASSERT_EQ(frame.source()->shown().status, ShownReport::Status::loaded) << frame.source()->shown().message.toStdString();
    EXPECT_EQ(headings(frame), (QStringList{"Date", "Payment Mode", "Reference /\nTransaction ID", "Total Amount\nCollected",
                                            "Refund\nAmount", "Net\nAmount"}));
    ASSERT_EQ(frame.model()->rowCount(), 2);
    const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Newest first.
    EXPECT_EQ(row(frame, 0), (QStringList{day, "UPI", "NEFT-5521", Utils::formatAmount(0), Utils::formatAmount(3000), Utils::formatAmount(-3000)}));
    EXPECT_EQ(frame.model()->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xF5, 0x7C, 0x00));
    EXPECT_EQ(row(frame, 1).mid(0, 3), (QStringList{day, "Cash", "7"}));
    EXPECT_EQ(row(frame, 1).mid(3), (QStringList{Utils::formatAmount(1000), Utils::formatAmount(0), Utils::formatAmount(1000)}));
    EXPECT_EQ(frame.model()->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0x43, 0xA0, 0x47));
    EXPECT_EQ(cards(frame), (QStringList{"Total Transactions=2", "Total Collected=" + Utils::formatAmount(1000),
                                         "Total Refunds=" + Utils::formatAmount(3000), "Net Amount=" + Utils::formatAmount(-2000)}));

    getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([] {
        return std::make_shared<reports::ReportPdfWriter>(
            std::make_shared<reports::ReportSheetWriter>(std::make_shared<reports::GenericReportFileWriter>()));
    });
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("modes.pdf"));
    const QString csvPath = dir.filePath(QStringLiteral("modes.csv"));
    ScriptedFileDialogs dialogs;
    FileDialogs::install(&dialogs);
    dialogs.enqueue(csvPath);
    PdfRepository::setSaveDialog([pdfPath, csvPath](QString suggested) -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(suggested.endsWith(QLatin1String(".csv")) ? csvPath : pdfPath);
    });
    frame.exportAs({.isCsv = true});
    bool saved = QTest::qWaitFor([&] { return QFileInfo(csvPath).size() > 0; }, 30000);
    if (saved) {
        frame.exportAs({});
        saved = QTest::qWaitFor([&] { return QFileInfo(pdfPath).size() > 0; }, 30000);
    }
    PdfRepository::setSaveDialog({});
    FileDialogs::install(nullptr);
    ASSERT_TRUE(saved) << toasts.errors.join(QLatin1Char('|')).toStdString();
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Each file's line of a payment: its mode as the screen names it, never "Bank" (the account's
    // own name aside).
    const auto lineOf = [](const QString& text, const QString& reference) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(reference))
                return QString(line).remove(QStringLiteral("HDFC Bank"));
        return QString();
    };
    const QString csvText = QString::fromUtf8(csv.readAll());
    const QString pdfText = report_tool::pdfText(pdfPath);
    for (const QString& text : {csvText, pdfText}) {
        EXPECT_TRUE(lineOf(text, QStringLiteral("NEFT-5521")).contains(QStringLiteral("UPI"))) << text.toStdString();
        EXPECT_FALSE(lineOf(text, QStringLiteral("NEFT-5521")).contains(QStringLiteral("Bank"))) << text.toStdString();
    }
}

// The day book at the hub's size: "Select date:" over the day as dd/MM/yyyy, the search hint of the
// screen, three cards (the net of the day coloured by its sign, money in in the net's colour, money
// out red) and the totals row under the table, in sight without scrolling sideways. A search typed
// into the field narrows the cards with the rows.
TEST_F(ReportScreenStates, DayBookShowsItsCardsHeaderAndTotals)
{
    const QString bill = saveSale(2, QStringLiteral("41"), QDateTime::currentDateTime().addSecs(-3600), QStringLiteral("cust-1"), 1180.0,
                                  {taxed(saleLine(QStringLiteral("item-a"), 10, 100), 1000, 180, 18, false)});
    const QString billTransaction =
        scalarText(QStringLiteral("SELECT id FROM transactions WHERE sale_id = ? AND deleted_at IS NULL"), {db::toSql(bill)});
    ASSERT_FALSE(billTransaction.isEmpty());
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime dayStart = now.date().startOfDay();
    const auto today = [&](int secondsAgo) { return std::max(now.addSecs(-secondsAgo), dayStart.addSecs(1800 - secondsAgo)); };
    auto payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    PaymentForm in = report_payments::paymentForm(1, QStringLiteral("cust-1"), today(1800), 1000, QStringLiteral("acc-cash"), QStringLiteral("7"));
    in.links = report_payments::billLink(billTransaction, 1000.0);
    waitForTask(payments->createPayment(in));
    ASSERT_FALSE(std::holds_alternative<PaymentError>(payments->state())) << std::get<PaymentError>(payments->state()).message.toStdString();
    payments->close();
    addExpenseCategory(QStringLiteral("cat-rent"), QStringLiteral("Rent"), std::nullopt);
    addExpense(QStringLiteral("exp-9"), today(900), QStringLiteral("cat-rent"), 1180);

    ReportFrame frame(report_screens::declarationFor(ReportType::dayBook));
    frame.resize(1121, 728);
    frame.show();
    ASSERT_TRUE(settled(frame));
    ASSERT_EQ(frame.source()->shown().status, ShownReport::Status::loaded) << frame.source()->shown().message.toStdString();
    test_support::frameShot(frame, QStringLiteral("day-book"));

    auto* day = frame.findChild<CommonDatePickerField*>(QStringLiteral("reportDay"));
    ASSERT_NE(day, nullptr);
    QStringList captions;
    for (const QLabel* l : day->findChildren<QLabel*>())
        captions << l->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Select date:"))) << captions.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(day->lineEdit()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(frame.searchField()->lineEdit()->placeholderText(), QStringLiteral("Search by party name or bill/invoice no"));

    const auto figureColour = [&](int i) {
        const auto figures = frame.cards()->findChildren<QLabel*>(QStringLiteral("reportCardValue"));
        return i < figures.size() ? figures[i]->styleSheet().toLower() : QString();
    };
    struct Shown {
        QStringList cards;
        QColor net;
    };
    const auto check = [&](const Shown& want) {
        EXPECT_EQ(cards(frame), want.cards);
        EXPECT_TRUE(figureColour(0).contains(want.net.name())) << figureColour(0).toStdString();
        EXPECT_TRUE(figureColour(1).contains(want.net.name())) << figureColour(1).toStdString();
        EXPECT_TRUE(figureColour(2).contains(AppColors::errorRed.name())) << figureColour(2).toStdString();
        // The totals row under the table, its money in and out in sight.
        ASSERT_TRUE(frame.totalsTable()->isVisible());
        EXPECT_EQ(frame.table()->horizontalScrollBar()->maximum(), 0) << "the table scrolls sideways";
        for (int c = 0; c < frame.totalsTable()->model()->columnCount(); ++c) {
            const QRect cell = frame.totalsTable()->visualRect(frame.totalsTable()->model()->index(0, c));
            EXPECT_TRUE(frame.totalsTable()->viewport()->rect().contains(cell)) << "totals column " << c << " out of sight";
        }
    };
    // 1,000 in, 1,180 out: the net is -180.
    check({{"Total=" + Utils::formatAmount(-180), "Money In=" + Utils::formatAmount(1000), "Money Out=" + Utils::formatAmount(1180)},
           AppColors::primaryBlue});
    // The screen's ten columns; "Total" stands under the bill amount, the day's money out under
    // Debit and its money in under Credit.
    QStringList headings;
    for (int c = 0; c < frame.model()->columnCount(); ++c)
        headings << frame.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headings, (QStringList{"Date", "Voucher Type", "Voucher No", "Party Name", "Description", "Payment Mode", "Bill Amount", "Debit",
                                     "Credit", "Balance"}));
    QAbstractItemModel* totals = frame.totalsTable()->model();
    ASSERT_EQ(totals->columnCount(), 10);
    EXPECT_EQ(totals->index(0, 6).data().toString(), QStringLiteral("Total"));
    EXPECT_EQ(totals->index(0, 7).data().toString(), Utils::formatAmount(1180));
    EXPECT_EQ(totals->index(0, 8).data().toString(), Utils::formatAmount(1000));
    EXPECT_EQ(totals->index(0, 0).data().toString(), QString());
    // Each row: the entry's kind in its colour, what it is, how it was paid (cash when the entry
    // names no mode), money out red under Debit, money in green under Credit, a zero plain.
    int paymentsIn = 0, expenses = 0;
    for (int r = 0; r < frame.model()->rowCount(); ++r) {
        const auto cell = [&](int c) { return frame.model()->index(r, c).data().toString(); };
        const auto colour = [&](int c) { return frame.model()->index(r, c).data(Qt::ForegroundRole).value<QBrush>().color(); };
        SCOPED_TRACE(cell(1).toStdString());
        EXPECT_EQ(cell(4), cell(1) + QStringLiteral(" Transaction"));
        EXPECT_FALSE(cell(5).isEmpty());
        EXPECT_EQ(frame.model()->index(r, 5).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
        if (cell(1) == QLatin1String("Expense")) {
            ++expenses;
            EXPECT_EQ(cell(7), Utils::formatAmount(1180));
            EXPECT_EQ(colour(7), AppColors::errorRed);
            EXPECT_EQ(cell(8), Utils::formatAmount(0));
            EXPECT_FALSE(frame.model()->index(r, 8).data(Qt::ForegroundRole).isValid());
        } else if (cell(1) == QLatin1String("Payment In")) {
            // The payment in that settled bill 41 is listed as itself, under its receipt number.
            ++paymentsIn;
            EXPECT_EQ(cell(2), QStringLiteral("7"));
            EXPECT_EQ(colour(1), AppColors::primaryBlue);
            EXPECT_EQ(cell(8), Utils::formatAmount(1000));
            EXPECT_EQ(colour(8), AppColors::successGreen);
        }
        // No figure or date is cut in its column.
        for (int c : {0, 6, 7, 8, 9})
            EXPECT_LE(frame.table()->fontMetrics().horizontalAdvance(cell(c)) + 8, frame.table()->columnWidth(c)) << "column " << c;
    }
    EXPECT_EQ(expenses, 1);
    EXPECT_EQ(paymentsIn, 1);
    EXPECT_EQ(frame.model()->rowCount(), 2) << "the bill the payment settled is no entry of its own";

    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::mouseClick(frame.searchField()->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), frame.searchField()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.filter().search == QStringLiteral("7"); }, 5000));
    ASSERT_TRUE(settled(frame));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards(frame).value(0) == "Total=" + Utils::formatAmount(1000); }, 5000))
        << cards(frame).join(QLatin1Char(' ')).toStdString();
    check({{"Total=" + Utils::formatAmount(1000), "Money In=" + Utils::formatAmount(1000), "Money Out=" + Utils::formatAmount(0)},
           AppColors::successGreen});
}

// The daily sales summary: four cards (the items sold a count, not money) over the day's one row
// of eleven columns; a quiet day is a row of zeros. The POS tax summary: its four cards.
TEST_F(ReportScreenStates, PosDayScreensShowTheirCardsOverTheirTables)
{
    {
        ReportFrame quiet(report_screens::declarationFor(ReportType::dailySalesSummary));
        quiet.resize(1121, 728);
        quiet.show();
        ASSERT_TRUE(settled(quiet));
        EXPECT_EQ(quiet.content()->currentWidget(), quiet.table()->parentWidget());
        ASSERT_EQ(quiet.model()->rowCount(), 1);
        EXPECT_EQ(cards(quiet), (QStringList{"Total Bills=0", "Items Sold=0", "Gross Sales=" + Utils::formatAmount(0),
                                             "Final Total=" + Utils::formatAmount(0)}));
    }
    posBill(QStringLiteral("P-1"), 4);
    posBill(QStringLiteral("P-2"), 7);

    ReportFrame daily(report_screens::declarationFor(ReportType::dailySalesSummary));
    daily.resize(1121, 728);
    daily.show();
    ASSERT_TRUE(settled(daily));
    // The bills' stored totals: 4 x 118 and 7 x 118.
    EXPECT_EQ(cards(daily), (QStringList{"Total Bills=2", "Items Sold=11", "Gross Sales=" + Utils::formatAmount(1298),
                                         "Final Total=" + Utils::formatAmount(1298)}));
    EXPECT_EQ(headings(daily), (QStringList{"Date", "Total Bills /\nTransactions", "Total Items\nSold", "Gross Sales\nAmount",
                                            "Discounts\nGiven", "Net Sales\nAmount", "Tax\nAmount", "Returns /\nRefunds",
                                            "Final Sales\nTotal", "Opening Cash\nBalance", "Closing Cash\nBalance"}));
    ASSERT_EQ(daily.model()->rowCount(), 1);
    const QStringList figures = row(daily, 0);
    EXPECT_EQ(figures.mid(1, 3), (QStringList{"2", "11", Utils::formatAmount(1298)}));
    EXPECT_EQ(figures[8], Utils::formatAmount(1298));

    ReportFrame tax(report_screens::declarationFor(ReportType::taxSummaryReport));
    tax.resize(1121, 728);
    tax.show();
    ASSERT_TRUE(settled(tax));
    EXPECT_EQ(cards(tax), (QStringList{"Total Tax Collected=" + Utils::formatAmount(198), "Total Exempt Sales=" + Utils::formatAmount(0),
                                       "Total Sales (Inc. Tax)=" + Utils::formatAmount(1298), "Tax Records=2"}));
    EXPECT_EQ(tax.model()->rowCount(), 2);
}

// The party statement numbers its rows and names the party's GST number; the expense transaction
// screen numbers its rows.
TEST_F(ReportScreenStates, StatementAndExpenseRowsAreNumbered)
{
    database->customStatement(QStringLiteral("UPDATE parties SET gstin = '24AAACS1234A1Z5' WHERE id = 'cust-1'"), {}, {QStringLiteral("parties")});
    saveSale(2, QStringLiteral("51"), QDateTime::currentDateTime().addSecs(-600), QStringLiteral("cust-1"), 118.0,
             {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
    ReportFrame statement(report_screens::declarationFor(ReportType::partyStatementReport));
    statement.resize(1121, 728);
    statement.show();
    statement.chooseParty(QStringLiteral("cust-1"), QStringLiteral("cust-1"));
    ASSERT_TRUE(settled(statement));
    ASSERT_GE(statement.model()->rowCount(), 1);
    const QStringList heads = headings(statement);
    ASSERT_EQ(heads.size(), 11);
    EXPECT_EQ(heads[0], QStringLiteral("Sr No"));
    EXPECT_EQ(heads[5], QStringLiteral("GST No"));
    for (int r = 0; r < statement.model()->rowCount(); ++r) {
        EXPECT_EQ(row(statement, r)[0], QString::number(r + 1));
        EXPECT_EQ(row(statement, r)[5], QStringLiteral("24AAACS1234A1Z5"));
    }

    addExpenseCategory(QStringLiteral("cat-1"), QStringLiteral("Rent"), std::nullopt);
    addExpense(QStringLiteral("e-1"), QDateTime::currentDateTime().addSecs(-600), QStringLiteral("cat-1"), 500);
    addExpense(QStringLiteral("e-2"), QDateTime::currentDateTime().addSecs(-300), QStringLiteral("cat-1"), 700);
    ReportFrame expenses(report_screens::declarationFor(ReportType::expenseTransactionReport));
    expenses.resize(1121, 728);
    expenses.show();
    ASSERT_TRUE(settled(expenses));
    ASSERT_EQ(expenses.model()->rowCount(), 2);
    EXPECT_EQ(headings(expenses).value(0), QStringLiteral("Sr No"));
    EXPECT_EQ(headings(expenses).size(), 9);
    EXPECT_EQ(row(expenses, 0)[0], QStringLiteral("1"));
    EXPECT_EQ(row(expenses, 1)[0], QStringLiteral("2"));
    EXPECT_EQ(row(expenses, 0)[5], Utils::formatAmount(700));
}

// The GSTR-1, GST rate, day book and the four point-of-sale CSV files are plain UTF-8 from their
// first byte; the expense transaction file keeps its byte-order mark. Each is saved from its
// screen and read back.
TEST_F(ReportScreenStates, GstDayBookAndPointOfSaleCsvFilesStartWithoutAByteOrderMark)
{
    saveSale(2, QStringLiteral("61"), QDateTime::currentDateTime().addSecs(-600), QStringLiteral("cust-1"), 118.0,
             {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
    // A point-of-sale bill of today paid in cash, for the four point-of-sale files.
    const QDateTime now = QDateTime::currentDateTime();
    const QString pos = saveSale(2, QStringLiteral("P-61"), now.addSecs(-60).date() == now.date() ? now.addSecs(-60) : now, QStringLiteral("cust-1"),
                                 236.0, {taxed(saleLine(QStringLiteral("item-a"), 2, 100), 200, 36, 18, false)}, {}, {pay(1, 236.0, QStringLiteral("acc-cash"))});
    database->customStatement(QStringLiteral("UPDATE sales SET is_pos_entry = 1 WHERE id = ?"), {db::toSql(pos)}, {QStringLiteral("sales")});
    addExpenseCategory(QStringLiteral("cat-1"), QStringLiteral("Rent"), std::nullopt);
    addExpense(QStringLiteral("e-1"), QDateTime::currentDateTime().addSecs(-300), QStringLiteral("cat-1"), 500);
    getIt().replaceLazySingletonForTests<reports::ReportFileWriter>(
        [] { return std::make_shared<reports::ReportSheetWriter>(std::make_shared<reports::GenericReportFileWriter>()); });
    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    FileDialogs::install(&dialogs);
    const struct {
        ReportType type;
        bool byteOrderMark;
    } cases[] = {{ReportType::gstr1, false},
                 {ReportType::gstrRateReport, false},
                 {ReportType::dayBook, false},
                 {ReportType::counterWiseSales, false},
                 {ReportType::dailySalesSummary, false},
                 {ReportType::taxSummaryReport, false},
                 {ReportType::paymentModeReport, false},
                 {ReportType::expenseTransactionReport, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(reportTypeName(c.type).toStdString());
        const QString path = dir.filePath(reportTypeName(c.type) + QStringLiteral(".csv"));
        dialogs.enqueue(path);
        ReportFrame frame(report_screens::declarationFor(c.type));
        frame.resize(1121, 728);
        frame.show();
        ASSERT_TRUE(settled(frame));
        frame.exportAs({.isCsv = true});
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path) && QFileInfo(path).size() > 0; }, 30000)) << toasts.errors.join(QLatin1Char('|')).toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.byteOrderMark) << bytes.left(40).toHex().toStdString();
        EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("Shree Traders")));
    }
    FileDialogs::install(nullptr);
}

// No label, button, card or heading of a report screen is wider than its widget, and nothing runs
// past the pane, in the hub at 1366 x 768 (the pane beside the side bar) in English, Hindi and
// Gujarati: every report with its From and To boxes open, its party or item chosen and its cards
// filled.
TEST_F(ReportScreenStates, NoTextOfAReportScreenIsCut)
{
    posBill(QStringLiteral("P-1"), 2);
    for (const char* language : {"en", "hi", "gu"}) {
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        ReportsHubScreen hub;
        hub.resize(1121, 728);
        hub.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&hub));
        for (ReportType type : allReportTypes()) {
            if (!isRealReport(type))
                continue;
            SCOPED_TRACE(std::string(language) + " " + reportTypeName(type).toStdString());
            ASSERT_TRUE(hub.openReport(type));
            ReportFrame* frame = hub.shownReport();
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }, 3000));
            const unsigned filters = report_screens::declarationFor(type).filters;
            if (filters & report_screens::periodFilter)
                frame->choosePreset(reports::datePresetLabel(reports::DatePreset::custom));
            if (filters & report_screens::partyFilter)
                frame->chooseParty(QStringLiteral("cust-1"), QStringLiteral("cust-1"));
            if (filters & report_screens::itemFilter)
                frame->chooseParty(QStringLiteral("item-a"), QStringLiteral("item-a"));
            ASSERT_TRUE(settled(*frame));
            QTest::qWait(0);
            const QRect pane = frame->rect();
            QStringList cut;
            for (QWidget* w : frame->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(frame) || w->width() <= 0 || w->window() != frame->window())
                    continue;
                const QRect at(w->mapTo(frame, QPoint(0, 0)), w->size());
                const bool inTable = qobject_cast<QAbstractItemView*>(w->parentWidget()) != nullptr || w->inherits("QHeaderView")
                                     || qobject_cast<QAbstractItemView*>(w) != nullptr;
                if (!inTable && at.right() > pane.right() + 1)
                    cut << QStringLiteral("past the pane: ") + w->metaObject()->className() + QLatin1Char(' ') + w->objectName();
                if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && label->pixmap().isNull()
                                                             && !Qt::mightBeRichText(label->text())) {
                    const int room = label->contentsRect().width();
                    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
                        const QStringList pieces = label->wordWrap() ? line.split(QLatin1Char(' ')) : QStringList{line};
                        for (const QString& piece : pieces)
                            if (label->fontMetrics().horizontalAdvance(piece) > room)
                                cut << QStringLiteral("label \"") + label->text() + QStringLiteral("\"");
                    }
                }
                if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()
                                                                      && button->sizeHint().width() > button->width())
                    cut << QStringLiteral("button \"") + button->text() + QStringLiteral("\"");
                if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
                    QStyleOptionComboBox option;
                    option.initFrom(combo);
                    const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                    if (combo->fontMetrics().horizontalAdvance(combo->currentText()) > text.width())
                        cut << QStringLiteral("box \"") + combo->currentText() + QStringLiteral("\"");
                }
            }
            if (frame->table()->isVisibleTo(frame)) {
                QHeaderView* header = frame->table()->horizontalHeader();
                for (int c = 0; c + 1 < header->count(); ++c)
                    if (header->sectionSize(c) < header->sectionSizeHint(c))
                        cut << QStringLiteral("heading \"") + frame->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()
                                   + QStringLiteral("\"");
            }
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
            // A picture of each screen when ORVANE_SCREENSHOT_DIR names a folder.
            if (const QString dir = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
                QDir().mkpath(dir);
                hub.grab().save(QDir(dir).filePath(QStringLiteral("report-%1-%2.png").arg(QString::fromLatin1(language), reportTypeName(type))));
            }
        }
    }
}

} // namespace

// The preset list of a period report at the hub's size opens with every period whole, "Custom" at
// its foot included, in the program's own look.
TEST_F(ReportScreenStates, ThePresetListShowsCustomWhole)
{
    const QString sheet = qApp->styleSheet();
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    AppTheme::apply();
    {
        ReportFrame frame(report_screens::declarationFor(ReportType::salesReport));
        frame.resize(1121, 728);
        frame.show();
        ASSERT_TRUE(settled(frame));
        auto* preset = frame.findChild<QWidget*>(QStringLiteral("reportPreset"));
        ASSERT_TRUE(preset);
        auto* box = preset->findChild<QComboBox*>(QStringLiteral("dateFilterCombo"));
        ASSERT_TRUE(box);
        ASSERT_TRUE(test_support::openList(box));
        test_support::listShot(box, QStringLiteral("report-preset-list"));
        EXPECT_EQ(box->itemText(box->count() - 1), reports::datePresetText(reports::DatePreset::custom));
        const QStringList cut = test_support::cutListEntries(box);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        box->hidePopup();
    }
    qApp->setStyleSheet(sheet);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}
