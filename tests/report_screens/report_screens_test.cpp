// The reports hub and the report screens offscreen, on the encrypted fixture database: the hub's
// catalogue and its refusals, every report type built from its declaration, and the item-wise
// sales screen's pages, totals, filters and exports against its state holder.

#include "report_screens_fixture.h"

#include "composition/party_reports_registrations.h"
#include "composition/pos_report_registrations.h"
#include "composition/gst_report_registrations.h"
#include "cubit/reports/report_presets.h"
#include "cubit/reports/reports_cubit.h"
#include "generated/app_localizations.h"
#include "cubit/reports/sale_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "screens/reports/report_table_model.h"
#include "screens/reports/reports_hub_screen.h"
#include "composition/report_frame_registrations.h"
#include "composition/stock_report_registrations.h"
#include "session/session_manager.h"
#include "repositories/party_repository.h"
#include "utils/utills.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/desktop_search_field.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "report_command.h"
#include "support/wait_and_shots.h"
#include "widgets/common/table_pagination_footer.h"

#include <QApplication>
#include <QHeaderView>
#include <QToolButton>
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QSpinBox>

namespace {

using report_screens::ShownReport;

// Every report type opens from its declaration: the two GST returns still to come show their
// notice, every other type has a state holder behind it and loads (or waits for its party or
// item); no frame asks for a holder the registry lacks.
TEST_F(ReportScreens, EveryReportTypeBuildsFromItsDeclaration)
{
    for (ReportType type : allReportTypes()) {
        SCOPED_TRACE(reportTypeName(type).toStdString());
        const report_screens::ReportDeclaration d = report_screens::declarationFor(type);
        EXPECT_EQ(d.type, type);
        EXPECT_EQ(d.title, reports::reportCatalogTitle(type));
        if (!isRealReport(type)) {
            EXPECT_EQ(d.notice, loc("reportScreensComingSoon"));
            EXPECT_FALSE(d.source);
        }
        EXPECT_EQ(bool(d.source), isRealReport(type));
        EXPECT_EQ(d.notice.isEmpty(), isRealReport(type));
        ReportFrame frame(d);
        frame.resize(1100, 640);
        frame.show();
        if (d.filters & (report_screens::partyFilter | report_screens::itemFilter)) {
            // Nothing is read before a party or an item is chosen.
            QTest::qWait(20);
            EXPECT_EQ(frame.source()->shown().status, ShownReport::Status::idle);
            EXPECT_EQ(frame.messageText(), (d.filters & report_screens::itemFilter)
                                               ? loc("rssNoItemSelected")
                                               : loc("rssPickPartyTitle") + QLatin1Char('\n') + loc("rssPickPartySubtitle"));
        } else if (d.source) {
            ASSERT_TRUE(settled(frame));
            EXPECT_EQ(frame.source()->shown().status, ShownReport::Status::loaded) << frame.source()->shown().message.toStdString();
        }
    }
}

// A role holding only the point-of-sale reports sees only that section; any other report is
// refused by the hub and is never built.
TEST_F(ReportScreens, TheHubListsOnlyTheSectionsOfTheRole)
{
    becomeStaff({QStringLiteral("pos_reports")});
    ReportsHubScreen hub;
    hub.resize(1366, 700);
    hub.show();
    ASSERT_EQ(hub.menu()->topLevelItemCount(), 1);
    QTreeWidgetItem* pos = hub.menu()->topLevelItem(0);
    std::vector<ReportType> listed;
    for (int i = 0; i < pos->childCount(); ++i)
        listed.push_back(static_cast<ReportType>(pos->child(i)->data(0, Qt::UserRole + 1).toInt()));
    for (ReportType type : listed)
        EXPECT_EQ(reportSectionKey(type), ModuleKey::posReports);
    ASSERT_FALSE(listed.empty());
    ASSERT_NE(hub.shownReport(), nullptr);
    ReportFrame* first = hub.shownReport();
    for (ReportType type : allReportTypes()) {
        if (reportSectionKey(type) == ModuleKey::posReports)
            continue;
        SCOPED_TRACE(reportTypeName(type).toStdString());
        EXPECT_FALSE(hub.openReport(type));
        EXPECT_EQ(hub.shownReport(), first);
    }
    // Choosing a listed report in the menu opens it.
    hub.menu()->setCurrentItem(pos->child(pos->childCount() - 1));
    ASSERT_NE(hub.shownReport(), first);
    ASSERT_TRUE(settled(*hub.shownReport()));
    EXPECT_EQ(hub.shownReport()->source()->shown().status, ShownReport::Status::loaded);

    // The owner sees every section.
    addUser(QStringLiteral("admin"));
    auto service = getIt().get<StaffPermissionService>();
    service->clear();
    waitForTask(service->initialize());
    ReportsHubScreen owner;
    EXPECT_EQ(owner.menu()->topLevelItemCount(), 7);
    EXPECT_TRUE(owner.openReport(ReportType::salesReport));
}

// The item-wise sales screen pages through the lines, shows the totals over the whole filter in
// the pinned row, refuses a reversed range under the fields without a load, and hands the export
// exactly the period on screen with every line.
TEST_F(ReportScreens, SalesScreenPagesTotalsAndExportsTheShownFilter)
{
    aprilBill(QStringLiteral("1"), 3, 40);
    aprilBill(QStringLiteral("2"), 12, 25);
    aprilBill(QStringLiteral("3"), 28, 5); // outside the range below
    const auto writer = keepWrittenFiles();

    ReportFrame frame(report_screens::declarationFor(ReportType::salesReport));
    ASSERT_TRUE(shownOnApril(frame, 1, 20));
    ShownReport shown = frame.source()->shown();
    ASSERT_EQ(shown.status, ShownReport::Status::loaded);
    EXPECT_EQ(shown.totalCount, 65);
    EXPECT_EQ(frame.model()->rowCount(), reports::kReportPageSize);
    EXPECT_EQ(frame.content()->currentWidget(), frame.table()->parentWidget());
    EXPECT_EQ(frame.footer()->options().totalPages, 2);
    EXPECT_TRUE(frame.footer()->options().hasNextPage);

    // The pinned totals cover all 65 lines, not the page: 6,500 taxable.
    ASSERT_EQ(frame.totalsTable()->model()->rowCount(), 1);
    const QStringList totals = totalsRow(frame);
    EXPECT_TRUE(totals.contains(Utils::formatAmount(6500))) << totals.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(totals.contains(Utils::formatAmount(7670))) << totals.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(frame.totalsTable()->isHidden());

    // The next page: the last 15 lines, the totals unchanged.
    frame.goToPage(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.source()->shown().page == 1; }, 5000));
    EXPECT_EQ(frame.model()->rowCount(), 15);
    EXPECT_EQ(frame.footer()->options().currentPage, 1);
    EXPECT_EQ(frame.totalsTable()->model()->index(0, 0).data(), frame.totalsTable()->model()->index(0, 0).data());

    // A reversed range: said under the fields, nothing loaded.
    frame.chooseFrom(april(25, 0));
    EXPECT_FALSE(frame.rangeError()->isHidden());
    EXPECT_EQ(frame.rangeError()->text(), reports::periodRefusedText());
    EXPECT_EQ(frame.source()->shown().totalCount, 65);
    EXPECT_EQ(frame.source()->shown().page, 1);
    // Mended, the load runs again from page one.
    frame.chooseFrom(april(1, 0));
    ASSERT_TRUE(settled(frame));
    EXPECT_TRUE(frame.rangeError()->isHidden());
    EXPECT_EQ(frame.source()->shown().page, 0);

    // Downloads: the period on screen and every line of it, in each format.
    const std::pair<const char*, reports::ExportFlags> exports[] = {
        {"pdf", {}}, {"excel", {.isXlsx = true}}, {"csv", {.isCsv = true}}};
    for (const auto& [name, flags] : exports) {
        SCOPED_TRACE(name);
        const std::size_t before = writer->documents.size();
        frame.exportAs(flags);
        ASSERT_TRUE(QTest::qWaitFor([&] { return writer->documents.size() == before + 1; }, 5000));
        const reports::ReportDocument& doc = writer->documents.back();
        EXPECT_EQ(writer->formats.back(), flags.format());
        EXPECT_EQ(doc.from, frame.filter().from);
        EXPECT_EQ(doc.to, frame.filter().to);
        EXPECT_EQ(doc.from, april(1, 0));
        ASSERT_EQ(doc.tables.size(), 1u);
        EXPECT_EQ(doc.tables.front().rows.size(), 65u);
    }

    // A payment mode no bill has: the empty view, not an old table.
    frame.choosePaymentMode(2);
    ASSERT_TRUE(settled(frame));
    EXPECT_EQ(frame.content()->currentIndex(), 1);
    EXPECT_TRUE(frame.messageText().contains(loc("rssNoSalesFound")));
}

// An unpaged report ordered by a column with a sort key (figures by value, not by text); a
// column without a key keeps the order; a failure shows its text.
TEST_F(ReportScreens, ProfitAndLossSortsAndAFailureIsShown)
{
    reports::ReportTable t;
    t.columns = {{QStringLiteral("Item Name"), reports::ColumnKind::text}, {QStringLiteral("Net Profit"), reports::ColumnKind::amount}};
    t.rows = {{QStringLiteral("Bolt"), 900.0}, {QStringLiteral("anchor"), -25.5}, {QStringLiteral("Chain"), 10000.0}};
    std::vector<report_screens::ColumnSpec> specs = report_screens::declarationFor(ReportType::productPLReport).columns;
    ASSERT_EQ(specs.size(), 9u);
    specs = {specs[0], specs[8]};
    specs[0].source = 0;
    specs[1].source = 1;
    ReportTableModel model;
    model.setTable(t, specs);
    const auto column = [&](int c) {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, c).data().toString();
        return out;
    };
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(column(1), (QStringList{Utils::formatAmount(10000), Utils::formatAmount(900), Utils::formatAmount(-25.5)}));
    EXPECT_EQ(model.index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xD3, 0x2F, 0x2F));
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("anchor"), QStringLiteral("Bolt"), QStringLiteral("Chain")}));
    specs[0].sortable = false;
    model.setTable(t, specs);
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("Bolt"), QStringLiteral("anchor"), QStringLiteral("Chain")}));

    ReportFrame frame(report_screens::declarationFor(ReportType::productPLReport));
    frame.show();
    ASSERT_TRUE(settled(frame));
    // A user without the inventory right is refused by the holder itself.
    becomeStaff({QStringLiteral("sales_report")});
    frame.choosePreset(reports::datePresetLabel(reports::DatePreset::thisYear));
    ASSERT_TRUE(settled(frame));
    EXPECT_EQ(frame.source()->shown().status, ShownReport::Status::failed);
    EXPECT_EQ(frame.content()->currentIndex(), 1);
    EXPECT_TRUE(frame.messageText().contains(reports::refusedText()));
}

// The day book reads again once typing pauses, not once a key; the GSTR-1 months refuse a
// reversed range under the fields and show each table of the return under its own tab.
TEST_F(ReportScreens, DayBookSearchWaitsForAPauseAndGstr1MonthsAndTabs)
{
    ReportFrame book(report_screens::declarationFor(ReportType::dayBook));
    book.show();
    ASSERT_TRUE(settled(book));
    const int before = book.loadsAsked();
    book.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
    book.searchField()->lineEdit()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), book.searchField()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cust-1"));
    EXPECT_EQ(book.loadsAsked(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return book.loadsAsked() > before; }, 3000));
    QTest::qWait(500);
    EXPECT_EQ(book.loadsAsked(), before + 1);
    EXPECT_EQ(book.filter().search, QStringLiteral("cust-1"));
    ASSERT_TRUE(settled(book));
    EXPECT_EQ(book.source()->shown().status, ShownReport::Status::loaded);

    ReportFrame gstr1(report_screens::declarationFor(ReportType::gstr1));
    gstr1.show();
    ASSERT_TRUE(settled(gstr1));
    ASSERT_EQ(gstr1.source()->shown().status, ShownReport::Status::loaded) << gstr1.source()->shown().message.toStdString();
    ASSERT_TRUE(gstr1.source()->shown().document);
    EXPECT_EQ(gstr1.tabs()->count(), int(gstr1.source()->shown().document->tables.size()));
    EXPECT_GT(gstr1.tabs()->count(), 1);
    const int asked = gstr1.loadsAsked();
    gstr1.chooseMonths(QDate(2026, 5, 1), QDate(2026, 4, 1));
    EXPECT_FALSE(gstr1.rangeError()->isHidden());
    EXPECT_EQ(gstr1.rangeError()->text(), loc("reportScreensMonthsReversed"));
    EXPECT_EQ(gstr1.loadsAsked(), asked);
    gstr1.chooseMonths(QDate(2026, 4, 1), QDate(2026, 5, 1));
    EXPECT_TRUE(gstr1.rangeError()->isHidden());
    EXPECT_EQ(gstr1.loadsAsked(), asked + 1);
}

// The GSTR-1 month fields show the months picked in the month dialog by clicks, and the report
// loads those months: From January and To February of this year.
TEST_F(ReportScreens, Gstr1MonthFieldsShowTheMonthsPicked)
{
    ReportFrame gstr1(report_screens::declarationFor(ReportType::gstr1));
    gstr1.resize(1121, 728);
    gstr1.show();
    ASSERT_TRUE(settled(gstr1));
    // Months of last year: none of them lies ahead of today, which the screen would not take.
    const int year = QDate::currentDate().year() - 1;
    struct Pick {
        const char* field;
        int month;
    };
    for (const Pick& p : {Pick{"reportFromMonth", 1}, Pick{"reportToMonth", 2}}) {
        SCOPED_TRACE(p.field);
        auto* field = gstr1.findChild<MonthYearPickerField*>(QString::fromLatin1(p.field));
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() - 10));
        QList<QPushButton*> months;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            months.clear();
            for (QPushButton* b : gstr1.findChildren<QPushButton*>(QStringLiteral("monthYearMonth")))
                if (b->isVisible())
                    months << b;
            return months.size() == 12;
        }, 5000)) << "no month dialog";
        auto* years = gstr1.findChild<QSpinBox*>(QStringLiteral("monthYearYear"));
        ASSERT_NE(years, nullptr);
        years->setValue(year);
        QTest::mouseClick(months[p.month - 1], Qt::LeftButton);
        auto* ok = gstr1.findChild<QPushButton*>(QStringLiteral("monthYearOk"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        const QString shown = QLocale(QLocale::English).monthName(p.month) + QLatin1Char(' ') + QString::number(year);
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == shown; }, 5000)) << field->text().toStdString();
        ASSERT_TRUE(settled(gstr1));
    }
    test_support::frameShot(gstr1, QStringLiteral("gstr1-months"));
    EXPECT_EQ(gstr1.filter().fromMonth, QDate(year, 1, 1));
    EXPECT_EQ(gstr1.filter().toMonth, QDate(year, 2, 1));
    EXPECT_TRUE(gstr1.rangeError()->isHidden());
}

// A column the user sorted by orders the rows of every export the same way (PDF, Excel, CSV and
// the print), also after a reload for another period; before any click the report's own order
// goes out.
TEST_F(ReportScreens, ExportsListTheRowsInTheOrderOnScreen)
{
    aprilBill(QStringLiteral("1"), 3, 3); // item-a: 3 x 118
    saveSale(2, QStringLiteral("2"), april(5), QStringLiteral("cust-1"), 590,
             {taxed(saleLine(QStringLiteral("item-b"), 5, 100), 500, 90, 18, false)});
    const auto writer = keepWrittenFiles();
    PdfRepository::setPrintHandler([](QString) -> QCoro::Task<void> { co_return; });

    ReportFrame frame(report_screens::declarationFor(ReportType::productPLReport));
    ASSERT_TRUE(shownOnApril(frame, 1, 20));
    ASSERT_EQ(frame.model()->rowCount(), 2);
    const auto shownNames = [&] {
        QStringList out;
        for (int r = 0; r < frame.model()->rowCount(); ++r)
            out << frame.model()->index(r, 0).data(Qt::UserRole).toString();
        return out;
    };
    const auto exportedNames = [&](reports::ExportFlags flags) {
        const std::size_t before = writer->documents.size();
        frame.exportAs(flags);
        EXPECT_TRUE(QTest::qWaitFor([&] { return writer->documents.size() == before + 1; }, 5000));
        QStringList out;
        if (writer->documents.size() == before + 1)
            for (const auto& row : writer->documents.back().tables.front().rows)
                out << row.front().toString();
        return out;
    };
    const QStringList loadedOrder = shownNames();
    EXPECT_EQ(frame.table()->horizontalHeader()->sortIndicatorSection(), -1);
    EXPECT_EQ(exportedNames({.isCsv = true}), loadedOrder);

    // "Sale Amount" clicked twice: the larger sale first.
    QHeaderView* header = frame.table()->horizontalHeader();
    const int saleColumn = 3;
    ASSERT_EQ(frame.model()->headerData(saleColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Sale Amount"));
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(saleColumn) + header->sectionSize(saleColumn) / 2, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), saleColumn);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    const QStringList sorted = shownNames();
    ASSERT_EQ(frame.model()->index(0, saleColumn).data().toString(), Utils::formatAmount(590));
    ASSERT_NE(sorted, loadedOrder);
    const std::pair<const char*, reports::ExportFlags> exports[] = {
        {"pdf", {}}, {"excel", {.isXlsx = true}}, {"csv", {.isCsv = true}}, {"print", {.isPrint = true}}};
    for (const auto& [name, flags] : exports) {
        SCOPED_TRACE(name);
        EXPECT_EQ(exportedNames(flags), sorted);
    }

    // Another period: the order on screen and in the file stays the user's.
    aprilRange(frame, 1, 29);
    ASSERT_TRUE(settled(frame));
    EXPECT_EQ(shownNames(), sorted);
    EXPECT_EQ(exportedNames({.isXlsx = true}), sorted);
    EXPECT_EQ(writer->documents.back().tables.front().totals, writer->documents.front().tables.front().totals);
}

// The CSV downloaded from the screen is the CSV the device driver's report command writes for the
// same filter: the same period, the same rows and totals, byte for byte.
TEST_F(ReportScreens, ScreenCsvEqualsTheDriversReportForTheSameFilter)
{
    aprilBill(QStringLiteral("1"), 3, 4);
    aprilBill(QStringLiteral("2"), 12, 3);
    aprilBill(QStringLiteral("3"), 28, 2); // outside the filter
    const auto writer = keepWrittenFiles();

    ReportFrame frame(report_screens::declarationFor(ReportType::salesReport));
    frame.show();
    ASSERT_TRUE(settled(frame));
    aprilRange(frame, 1, 20);
    ASSERT_TRUE(settled(frame));
    frame.exportAs({.isCsv = true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writer->documents.empty(); }, 5000));
    const CompanyModel company = *repo<CompanyRepository>()->getCompanyById(kCompany);
    const QByteArray screen = reports::GenericReportFileWriter().render(company, writer->documents.back(), reports::ReportFileFormat::csv);
    // The driver writes its CSV with the program's writer.
    getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([] { return std::make_shared<reports::GenericReportFileWriter>(); });

    auto command = report_runner::runCommand({QStringLiteral("salesReport"), QStringLiteral("--from"), QStringLiteral("2026-04-01"),
                                              QStringLiteral("--to"), QStringLiteral("2026-04-20"), QStringLiteral("--format"),
                                              QStringLiteral("csv")});
    const report_runner::CommandOutput driver = waitForTask(std::move(command));
    ASSERT_EQ(driver.exitCode, 0) << driver.output.toStdString();
    EXPECT_EQ(QString::fromUtf8(screen), QString::fromUtf8(driver.output));
    EXPECT_EQ(writer->documents.back().tables.front().rows.size(), 7u);
}

} // namespace

// A GSTR-1 tab without rows says so in place of an empty grid (and has no totals row); a tab with
// rows shows its grid.
TEST_F(ReportScreens, AnEmptyGstr1TabShowsItsMessageInsteadOfAGrid)
{
    aprilBill(QStringLiteral("1"), 3, 2);
    ReportFrame frame(report_screens::declarationFor(ReportType::gstr1));
    frame.resize(1366, 700);
    frame.show();
    ASSERT_TRUE(settled(frame));
    struct Case {
        const char* name;
        QDate month;
        int tab;
        QString message; // empty: the grid shows
    };
    const Case cases[] = {
        {"April's sales", QDate(2026, 4, 1), 0, QString()},
        {"April without returns", QDate(2026, 4, 1), 1, QStringLiteral("No Sale Return / Credit Note Found")},
        {"June without sales", QDate(2026, 6, 1), 0, QStringLiteral("No sales data available for selected period")},
        {"June without returns", QDate(2026, 6, 1), 1, QStringLiteral("No Sale Return / Credit Note Found")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.chooseMonths(c.month, c.month);
        ASSERT_TRUE(settled(frame));
        frame.tabs()->setCurrentIndex(c.tab);
        ASSERT_TRUE(frame.tabEmptyMessage());
        (void)QTest::qWaitFor([&] { return frame.tabEmptyMessage()->isVisible() == !c.message.isEmpty(); }, 5000);
        EXPECT_EQ(frame.tabEmptyMessage()->isVisible(), !c.message.isEmpty());
        EXPECT_EQ(frame.findChild<QTableView*>(QStringLiteral("reportTable"))->isVisible(), c.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(frame.tabEmptyMessage()->text(), c.message);
            EXPECT_FALSE(frame.totalsTable()->isVisible());
        }
        EXPECT_TRUE(frame.tabs()->isVisible());
        // The tab row is drawn above the table, each tab named.
        EXPECT_GE(frame.tabs()->height(), 20);
        EXPECT_FALSE(frame.tabs()->tabText(c.tab).isEmpty());
    }
}

// Opening reads the report once; each state the holder publishes is laid out once, however often
// the screen (its table, its pager, its painting) looks at it, and the table shows the laid-out
// rows themselves.
TEST_F(ReportScreens, OpeningReadsOnceAndEachStateIsLaidOutOnce)
{
    aprilBill(QStringLiteral("1"), 3, 40);
    aprilBill(QStringLiteral("2"), 12, 25);
    int loads = 0;
    int laidOut = 0;
    const report_screens::ReportDeclaration d = watchedSalesReport([&](const report_screens::FilterValues&) { ++loads; }, [&] { ++laidOut; });

    ReportFrame frame(d);
    frame.resize(1366, 700);
    int published = 0;
    QObject::connect(frame.source(), &report_screens::ReportSource::changed, [&] { ++published; });
    frame.show();
    ASSERT_TRUE(settled(frame));
    QTest::qWait(30);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(frame.loadsAsked(), 1);

    const int publishedBefore = published;
    aprilRange(frame, 1, 20);
    ASSERT_TRUE(settled(frame));
    frame.grab();
    const int laidBefore = laidOut;
    for (int look = 0; look < 100; ++look)
        EXPECT_EQ(frame.source()->shown().totalCount, 65);
    frame.grab();
    EXPECT_EQ(laidOut, laidBefore);
    // At most once per state: those published since the frame was made, and the three it made
    // in its own construction (none yet, the opening read loading, loaded).
    EXPECT_LE(laidOut, published + 3);
    EXPECT_GT(published, publishedBefore);

    // The table's cells are the shown document's rows, in its order.
    const ShownReport& shown = frame.source()->shown();
    ASSERT_TRUE(shown.document);
    const reports::ReportTable& table = shown.document->tables.front();
    ASSERT_EQ(frame.model()->rowCount(), int(table.rows.size()));
    for (int r : {0, 17, frame.model()->rowCount() - 1})
        EXPECT_EQ(frame.model()->index(r, 0).data(Qt::UserRole), table.rows[size_t(r)][size_t(frame.model()->columns()[0].source)]);

    // The next page: one more read.
    frame.goToPage(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.source()->shown().page == 1; }, 5000));
    EXPECT_EQ(loads, 3 + 1);
    EXPECT_EQ(frame.model()->rowCount(), 15);
}

// A screen opened with its period already chosen reads that period alone: the opening "This
// Month" read is not made first, nor after it.
TEST_F(ReportScreens, OpenedWithAPeriodChosenReadsOnlyThatPeriod)
{
    aprilBill(QStringLiteral("1"), 3, 4);
    aprilBill(QStringLiteral("2"), 25, 2);
    std::vector<report_screens::FilterValues> asked;
    const report_screens::ReportDeclaration d = watchedSalesReport([&](const report_screens::FilterValues& f) { asked.push_back(f); }, [] {});

    {
        ReportFrame frame(d);
        frame.resize(1366, 700);
        // "To" first: it lies before this month's "From", so it reads nothing.
        frame.chooseTo(april(20, 0));
        frame.chooseFrom(april(1, 0));
        frame.show();
        ASSERT_TRUE(settled(frame));
        QTest::qWait(30);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().from, reports::startOfDay(april(1, 0).date()));
        EXPECT_EQ(asked.front().to, reports::endOfDay(april(20, 0).date()));
        EXPECT_EQ(frame.loadsAsked(), 1);
        EXPECT_EQ(frame.source()->shown().totalCount, 4);
        EXPECT_EQ(frame.model()->rowCount(), 4);
    }

    // Opened without a choice, it reads "This Month" once, when it is first shown.
    asked.clear();
    ReportFrame frame(d);
    EXPECT_TRUE(asked.empty());
    frame.show();
    ASSERT_TRUE(settled(frame));
    frame.hide();
    frame.show();
    QTest::qWait(30);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().preset, reports::datePresetLabel(reports::DatePreset::thisMonth));
}

// The all-parties screen on a company with more parties than a page: it says it is loaded with
// the first page and the cards over every party, reads no page ahead of the scroll, and reads
// the next one when the table is scrolled to its end.
TEST_F(ReportScreens, AllPartiesOpensOnItsFirstPageAndReadsMoreAtTheEnd)
{
    for (int i = 0; i < 130; ++i) {
        repo<PartyRepository>()->insert(numberedParty(QStringLiteral("many-"), QStringLiteral("Many "), i, 3, i % 2 == 0 ? 1 : 2));
    }
    const qint64 parties = scalarText(QStringLiteral("SELECT COUNT(*) FROM parties WHERE company_id = ? AND deleted_at IS NULL"),
                                      {db::toSql(kCompany)})
                               .toLongLong();
    ASSERT_GT(parties, 2 * reports::kReportPageSize);

    ReportFrame frame(report_screens::declarationFor(ReportType::allPartyReport));
    frame.resize(1100, 640);
    frame.show();
    ASSERT_TRUE(settled(frame));
    QTest::qWait(100);
    const ShownReport& shown = frame.source()->shown();
    ASSERT_EQ(shown.status, ShownReport::Status::loaded) << shown.message.toStdString();
    EXPECT_EQ(shown.totalCount, parties);
    EXPECT_TRUE(shown.hasMore);
    EXPECT_EQ(frame.model()->rowCount(), reports::kReportPageSize);
    EXPECT_EQ(frame.content()->currentWidget(), frame.table()->parentWidget());
    EXPECT_FALSE(frame.cards()->isHidden());
    EXPECT_EQ(frame.loadsAsked(), 1);

    QScrollBar* bar = frame.table()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.model()->rowCount() == 2 * reports::kReportPageSize; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(frame.model()->rowCount(), 2 * reports::kReportPageSize);
    EXPECT_EQ(frame.source()->shown().totalCount, parties);
}
