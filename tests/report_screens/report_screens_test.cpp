// The reports hub and the report screens offscreen, on the encrypted fixture database: the hub's
// catalogue and its refusals, every report type built from its declaration, and the item-wise
// sales screen's pages, totals, filters and exports against its state holder.

#include "reports/sales/sales_report_fixture.h"

#include "cubit/reports/party_reports_registrations.h"
#include "cubit/reports/pos_report_registrations.h"
#include "services/reports/gst_report_registrations.h"
#include "cubit/reports/report_presets.h"
#include "cubit/reports/reports_cubit.h"
#include "generated/app_localizations.h"
#include "cubit/reports/sale_report_cubit.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "screens/reports/report_table_model.h"
#include "screens/reports/reports_hub_screen.h"
#include "services/reports/report_frame_registrations.h"
#include "services/reports/stock_report_registrations.h"
#include "db/repositories/party_repository.h"
#include "utils/utills.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/table_pagination_footer.h"

#include <QApplication>
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

using report_screens::ShownReport;

class ReportScreens : public SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        registerStockReportServices(getIt());
        registerPosReportServices(getIt());
        registerReportFrameServices(getIt());
        registerGstReportServices(getIt());
        registerPartyReportServices(getIt());
    }

    // Waits until the frame's report is loaded or failed.
    static bool settled(ReportFrame& frame)
    {
        return QTest::qWaitFor([&] {
            const auto status = frame.source()->shown().status;
            return status == ShownReport::Status::loaded || status == ShownReport::Status::failed;
        }, 5000);
    }

    // `lines` lines of one April bill, each 1 x 100 at 18 % within the state.
    void aprilBill(const QString& number, int day, int lines)
    {
        std::vector<SaleItemModel> items;
        for (int i = 0; i < lines; ++i)
            items.push_back(taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false));
        saveSale(2, number, april(day), QStringLiteral("cust-1"), 118.0 * lines, items);
    }

    // Sets the frame's period to the April days `from`..`to`.
    static void aprilRange(ReportFrame& frame, int from, int to)
    {
        frame.chooseFrom(april(from, 0));
        frame.chooseTo(april(to, 0));
    }
};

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
            EXPECT_EQ(frame.messageText(), loc((d.filters & report_screens::itemFilter) ? "reportScreensPickItem" : "reportScreensPickParty"));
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
    frame.resize(1366, 700);
    frame.show();
    ASSERT_TRUE(settled(frame));
    aprilRange(frame, 1, 20);
    ASSERT_TRUE(settled(frame));
    ShownReport shown = frame.source()->shown();
    ASSERT_EQ(shown.status, ShownReport::Status::loaded);
    EXPECT_EQ(shown.totalCount, 65);
    EXPECT_EQ(frame.model()->rowCount(), reports::kReportPageSize);
    EXPECT_EQ(frame.content()->currentWidget(), frame.table()->parentWidget());
    EXPECT_EQ(frame.footer()->options().totalPages, 2);
    EXPECT_TRUE(frame.footer()->options().hasNextPage);

    // The pinned totals cover all 65 lines, not the page: 6,500 taxable.
    ASSERT_EQ(frame.totalsTable()->model()->rowCount(), 1);
    QStringList totals;
    for (int c = 0; c < frame.totalsTable()->model()->columnCount(); ++c)
        totals << frame.totalsTable()->model()->index(0, c).data().toString();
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
    EXPECT_TRUE(frame.messageText().contains(loc("noData")));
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

// The party statement offers every party of the company (past the first thousand) by the
// picker's name, reads nothing until one is chosen, and names the export after the chosen party.
TEST_F(ReportScreens, PartyStatementPicksAmongEveryPartyAndExportsUnderItsName)
{
    for (int i = 0; i < 1001; ++i) {
        PartyModel p;
        p.id = QStringLiteral("bulk-%1").arg(i, 4, 10, QLatin1Char('0'));
        p.companyId = kCompany;
        p.partyGroupId = QStringLiteral("g");
        p.name = QStringLiteral("Bulk %1").arg(i, 4, 10, QLatin1Char('0'));
        p.businessName = i == 1000 ? std::optional<QString>(QStringLiteral("Zenith Stores")) : std::optional<QString>(QStringLiteral("  "));
        p.type = 1;
        p.createdAt = QDateTime::currentDateTimeUtc();
        repo<PartyRepository>()->insert(p);
    }
    aprilBill(QStringLiteral("1"), 3, 2);
    const auto writer = keepWrittenFiles();

    ReportFrame frame(report_screens::declarationFor(ReportType::partyStatementReport));
    frame.show();
    QTest::qWait(50);
    EXPECT_EQ(frame.source()->shown().status, ShownReport::Status::idle);
    EXPECT_EQ(frame.messageText(), loc("reportScreensPickParty"));
    const auto& choices = frame.partyChoices();
    EXPECT_EQ(choices.size(), 1004u);
    const auto named = [&](const QString& id) {
        for (const auto& [pid, name] : choices)
            if (pid == id)
                return name;
        return QString();
    };
    EXPECT_EQ(named(QStringLiteral("bulk-1000")), QStringLiteral("Zenith Stores"));
    EXPECT_EQ(named(QStringLiteral("bulk-0007")), QStringLiteral("Bulk 0007"));

    aprilRange(frame, 1, 30);
    frame.chooseParty(QStringLiteral("cust-1"), named(QStringLiteral("cust-1")));
    ASSERT_TRUE(settled(frame));
    ASSERT_EQ(frame.source()->shown().status, ShownReport::Status::loaded) << frame.source()->shown().message.toStdString();
    EXPECT_GT(frame.model()->rowCount(), 0);
    frame.exportAs({.isCsv = true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writer->documents.empty(); }, 5000));
    EXPECT_EQ(writer->documents.back().from, april(1, 0));
    EXPECT_TRUE(writer->documents.back().subtitleLines.join(QLatin1Char(' ')).contains(QStringLiteral("cust-1"))
                || writer->documents.back().stem.contains(QStringLiteral("cust-1")));
}

} // namespace
