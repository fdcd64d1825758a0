/*
 * Checks how ReportsCubit builds its catalogue of report sections from the signed-in user's
 * rights, in which language the titles appear, and how a selection is marked, published or
 * refused. The fixture seeds a company, a user, role grants and a session, then waits for the
 * permission service. That must happen before a cubit is created, because the catalogue is built
 * in the constructor. Small helpers reduce the sections to their headers and to the entries marked
 * as selected, so the tests can compare plain lists.
 */
#include "frame_fixture.h"

#include "cubit/reports/reports_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "services/staff_permission_service.h"
#include "support/staff_seed.h"

#include <vector>

using frame_test::LogCapture;
using frame_test::PublishCounter;

namespace {

// One set timestamp for the seeded records, so they do not depend on when the tests run.
const QDateTime kT0(QDate(2026, 1, 5), QTime(9, 0));

// Who signs in: the owner, or a staff member whose role grants `keys` (module keys as stored).
struct Who {
    // Stored as the user role "admin" when true and "staff" otherwise.
    bool owner = false;
    // Whether a staff record exists alongside the user; signIn ignores it for the owner, who gets
    // none.
    bool staffRow = true;
    QStringList keys;
};

class ReportsCubitTest : public frame_test::FrameTest {
protected:
    // Seeds everything the rights lookup reads and then loads the rights. Call it before creating
    // a cubit. The ids "c1" and "u1" must agree across the company, user, grants and session, or
    // the session would point at records that do not exist.
    void signIn(const Who& who)
    {
        CompanyModel company;
        company.id = QStringLiteral("c1");
        company.businessName = QStringLiteral("Shree Traders");
        company.updatedAt = kT0;
        getIt().get<CompanyRepository>()->insertCompany(company);
        test_support::storeUser(QStringLiteral("c1"), QStringLiteral("u1"), who.owner ? QStringLiteral("admin") : QStringLiteral("staff"));
        // The grant is made for the owner as well, usually with no keys, so an owner who sees
        // every section cannot owe that to a key.
        test_support::grantOnly({.company = QStringLiteral("c1"),
                                 .user = QStringLiteral("u1"),
                                 .at = kT0,
                                 .groupName = QStringLiteral("Reports"),
                                 .role = QStringLiteral("r1"),
                                 .roleName = QStringLiteral("Clerk"),
                                 .staffRow = !who.owner && who.staffRow},
                                who.keys);
        SessionManager::saveSession(QStringLiteral("token"), QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("Shree Traders"));
        // initialize() is asynchronous; without the wait a cubit could build its catalogue before
        // the rights have arrived.
        wait(getIt().get<StaffPermissionService>()->initialize());
    }

    // Reads the cubit's own list in its order, so a comparison also checks the order of the
    // sections.
    static QStringList headers(const ReportsCubit& cubit)
    {
        QStringList out;
        for (const ReportSection& s : cubit.reportsList())
            out << s.header;
        return out;
    }

    // Collects marked entries from all sections of the published state. It returns a list instead
    // of the first match, so a second entry left marked by mistake shows up in the comparison.
    static std::vector<ReportType> marked(const ReportsLoaded& loaded)
    {
        std::vector<ReportType> out;
        for (const ReportSection& s : loaded.reports)
            for (const ReportEntry& e : s.subItems)
                if (e.isSelected)
                    out.push_back(e.reportType);
        return out;
    }
};

// One user and the catalogue that user should get.
struct CatalogueCase {
    const char* title;
    Who who;
    QStringList headers;
    // The report selected at the start: the first entry of the first visible section, or empty
    // when there are no sections.
    std::optional<ReportType> selected;
};

// Makes a failing row print its title; GoogleTest finds it through the namespace of CatalogueCase.
void PrintTo(const CatalogueCase& c, std::ostream* os)
{
    *os << c.title;
}

// Menu order, which the comparisons depend on.
const QStringList kAllHeaders{QStringLiteral("Sales"), QStringLiteral("Purchase"), QStringLiteral("Inventory Management"), QStringLiteral("GST"),
                              QStringLiteral("Party"), QStringLiteral("Expense Module"), QStringLiteral("POS")};

// Combines the sign-in fixture with WithParamInterface; TestWithParam would bring in a second
// testing::Test base next to the fixture's own.
class CatalogueTest : public ReportsCubitTest, public ::testing::WithParamInterface<CatalogueCase> {};

} // namespace

TEST_P(CatalogueTest, SectionsFollowTheUsersRights)
{
    const CatalogueCase& c = GetParam();
    signIn(c.who);
    ReportsCubit cubit(getIt().get<StaffPermissionService>());
    // The state is read straight after construction, with no wait in between.
    const auto* loaded = std::get_if<ReportsLoaded>(&cubit.state());
    ASSERT_NE(loaded, nullptr) << "the catalogue is built before the constructor returns";
    EXPECT_EQ(headers(cubit), c.headers);
    EXPECT_EQ(loaded->selectedReport, c.selected);
    // The published state and the accessor must give the same sections, including their selection
    // marks.
    EXPECT_EQ(loaded->reports, cubit.reportsList());
    if (c.selected)
        EXPECT_EQ(marked(*loaded), std::vector<ReportType>{*c.selected});
    else
        EXPECT_TRUE(marked(*loaded).empty());
}

// The rows show the rules one at a time. Sections keep the menu order whatever the order of the
// keys: "pos_reports" before "purchase_report" still lists Purchase first, and so preselects
// purchaseBillReport. The single key "reports" opens all sections, stored capitals do not matter,
// and an unrelated key opens none. Without a staff record even "reports" gives an empty catalogue.
INSTANTIATE_TEST_SUITE_P(
    Rights, CatalogueTest,
    ::testing::Values(
        CatalogueCase{"the owner sees every section", Who{true, false, {}}, kAllHeaders, ReportType::invoiceReport},
        CatalogueCase{"the reports key opens every section", Who{false, true, {QStringLiteral("reports")}}, kAllHeaders,
                      ReportType::invoiceReport},
        CatalogueCase{"purchase and POS", Who{false, true, {QStringLiteral("pos_reports"), QStringLiteral("purchase_report")}},
                      {QStringLiteral("Purchase"), QStringLiteral("POS")}, ReportType::purchaseBillReport},
        CatalogueCase{"POS alone", Who{false, true, {QStringLiteral("pos_reports")}}, {QStringLiteral("POS")}, ReportType::dailySalesSummary},
        CatalogueCase{"a key stored in capitals", Who{false, true, {QStringLiteral("GST_REPORTS")}}, {QStringLiteral("GST")}, ReportType::gstr1},
        CatalogueCase{"inventory and party", Who{false, true, {QStringLiteral("party_reports"), QStringLiteral("inventory_valuation")}},
                      {QStringLiteral("Inventory Management"), QStringLiteral("Party")}, ReportType::stockSummary},
        CatalogueCase{"none of the report keys", Who{false, true, {QStringLiteral("create_sale_bill")}}, {}, std::nullopt},
        CatalogueCase{"staff without a staff record", Who{false, false, {QStringLiteral("reports")}}, {}, std::nullopt}));

// Pins the whole menu for the owner: sections, icons, titles, report types and their order.
TEST_F(ReportsCubitTest, TheOwnersCatalogueListsEveryReportInMenuOrder)
{
    signIn(Who{true, false, {}});
    ReportsCubit cubit(getIt().get<StaffPermissionService>());
    struct Expected {
        const char* header;
        const char* icon;
        std::vector<std::pair<const char*, ReportType>> entries;
    };
    const std::vector<Expected> expected{
        {"Sales", "auto_graph",
         {{"Invoice Report", ReportType::invoiceReport}, {"Item Wise Sales Report", ReportType::salesReport}, {"Sales Return", ReportType::salesReturn}}},
        {"Purchase", "auto_graph",
         {{"Purchase Bill Report", ReportType::purchaseBillReport}, {"Item Wise Purchase Report", ReportType::purchaseReport}}},
        {"Inventory Management", "inventory_2_outlined",
         {{"Stock Summary Report", ReportType::stockSummary}, {"Item Detail Report", ReportType::itemDetail},
          {"Stock Detail Report", ReportType::stockDetail}, {"Todays Stock Report", ReportType::todaysStockReport},
          {"Low Stock Report", ReportType::lowStock}, {"Product-wise P&L Report", ReportType::productPLReport}}},
        {"GST", "inventory_2_outlined",
         {{"GSTR-1 Report", ReportType::gstr1}, {"GST Rate Wise Report", ReportType::gstrRateReport},
          {"GSTR-3B Report", ReportType::gstr3b}, {"GSTR-2B Report", ReportType::gstr2b}}},
        {"Party", "auto_graph",
         {{"Party Statement Report", ReportType::partyStatementReport}, {"All Party Report", ReportType::allPartyReport},
          {"Day Book", ReportType::dayBook}}},
        {"Expense Module", "auto_graph",
         {{"Expense Transaction Report", ReportType::expenseTransactionReport}, {"Expense Category Report", ReportType::expenseCategoryReport}}},
        {"POS", "podcasts",
         {{"Daily Sales Summary", ReportType::dailySalesSummary}, {"Payment Mode Report", ReportType::paymentModeReport},
          {"Tax Summary", ReportType::taxSummaryReport}, {"Counter-wise Sales", ReportType::counterWiseSales}}},
    };
    const std::vector<ReportSection>& list = cubit.reportsList();
    // The counts are asserted before indexing, here and for each section, so a shorter list ends
    // the test instead of being read past its end.
    ASSERT_EQ(list.size(), expected.size());
    std::size_t reportsListed = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].header, QString::fromUtf8(expected[i].header));
        EXPECT_EQ(list[i].icon, QString::fromUtf8(expected[i].icon));
        ASSERT_EQ(list[i].subItems.size(), expected[i].entries.size()) << expected[i].header;
        for (std::size_t j = 0; j < list[i].subItems.size(); ++j) {
            EXPECT_EQ(list[i].subItems[j].title, QString::fromUtf8(expected[i].entries[j].first));
            EXPECT_EQ(list[i].subItems[j].reportType, expected[i].entries[j].second);
            // At the start one entry is marked, the first of the first section, which is the
            // Invoice Report.
            EXPECT_EQ(list[i].subItems[j].isSelected, i == 0 && j == 0);
            ++reportsListed;
        }
    }
    // The expected sections hold 3 + 2 + 6 + 4 + 3 + 2 + 4 = 24 entries. A report type added to
    // allReportTypes() without a menu entry makes the totals differ.
    EXPECT_EQ(reportsListed, allReportTypes().size()) << "every report type is listed once";
}

TEST_F(ReportsCubitTest, TitlesTakeTheLanguageInEffectWhenTheCatalogueIsBuilt)
{
    signIn(Who{true, false, {}});
    struct LanguageCase {
        const char* language;
        const char* sales;
        const char* dayBook;
    };
    // Each row gives the expected header of the first section and the title of the Day Book entry
    // in that language.
    const LanguageCase cases[] = {
        {"hi", "बिक्री", "रोज़नामचा"},
        {"gu", "વેચાણ", "રોજમેળ"},
        {"mr", "विक्री", "रोजकीर्द"},
    };
    for (const LanguageCase& c : cases) {
        // The language has to be set before the cubit is created, since the titles are fixed at
        // that point.
        LocalizationX::instance().setLocale(QString::fromLatin1(c.language));
        ReportsCubit cubit(getIt().get<StaffPermissionService>());
        // Switching back before the checks does two jobs: it shows that a built catalogue keeps
        // its titles, and it leaves the shared localisation object in English even if a check
        // fails.
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        const auto& list = cubit.reportsList();
        EXPECT_EQ(list[0].header, QString::fromUtf8(c.sales)) << c.language;
        EXPECT_EQ(list[4].subItems[2].title, QString::fromUtf8(c.dayBook)) << c.language << ": titles do not follow a later change";
        // These names are expected in English in all three languages, so a translation added for
        // one of them would fail here.
        EXPECT_EQ(list[3].header, QStringLiteral("GST")) << "English in every language";
        EXPECT_EQ(list[5].header, QStringLiteral("Expense Module"));
        EXPECT_EQ(list[2].subItems[5].title, QStringLiteral("Product-wise P&L Report"));
        EXPECT_EQ(list[6].subItems[3].title, QStringLiteral("Counter-wise Sales"));
        // Rules out a silent fall back to English for an entry that should be translated.
        EXPECT_NE(list[0].subItems[0].title, QStringLiteral("Invoice Report")) << c.language;
    }
}

// Moves the selection from one section to another and checks that the old mark is removed.
TEST_F(ReportsCubitTest, SelectingMarksOneEntryAcrossSections)
{
    signIn(Who{true, false, {}});
    ReportsCubit cubit(getIt().get<StaffPermissionService>());
    // Attached after construction, so the first state is not part of the count.
    PublishCounter published(cubit);
    cubit.selectReport(ReportType::gstr2b);
    cubit.selectReport(ReportType::gstr2b);
    EXPECT_EQ(published.count(), 1) << "the same choice twice publishes once";
    const auto& loaded = std::get<ReportsLoaded>(cubit.state());
    EXPECT_EQ(loaded.selectedReport, ReportType::gstr2b);
    EXPECT_EQ(marked(loaded), std::vector<ReportType>{ReportType::gstr2b});
    EXPECT_EQ(loaded.reports, cubit.reportsList());
    cubit.selectReport(ReportType::dayBook);
    // The state is fetched again, because the earlier reference belongs to the previous choice.
    // Day Book is in the Party section and GSTR-2B in GST, so clearing marks within one section
    // would leave two entries marked.
    EXPECT_EQ(marked(std::get<ReportsLoaded>(cubit.state())), std::vector<ReportType>{ReportType::dayBook});
    EXPECT_EQ(published.count(), 2);
}

// A report outside the user's catalogue cannot be shown by selecting it.
TEST_F(ReportsCubitTest, SelectingAReportOutsideTheCatalogueIsRefused)
{
    signIn(Who{false, true, {QStringLiteral("pos_reports")}});
    ReportsCubit cubit(getIt().get<StaffPermissionService>());
    // A copy, so that it still holds the old state after the refused calls.
    const ReportsState before = cubit.state();
    LogCapture log;
    PublishCounter published(cubit);
    // One report each from GST, Party and Inventory Management, none of which this user's single
    // key opens; each attempt is expected to log its own warning.
    for (ReportType type : {ReportType::gstr1, ReportType::partyStatementReport, ReportType::stockSummary})
        cubit.selectReport(type);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(cubit.state(), before);
    ASSERT_EQ(log->warnings.size(), 3);
    EXPECT_TRUE(log->warnings.front().contains(QStringLiteral("ReportType.gstr1"))) << log->warnings.front().toStdString();
    // The refusals do not block later choices: a report from the POS section can still be
    // selected.
    cubit.selectReport(ReportType::taxSummaryReport);
    EXPECT_EQ(std::get<ReportsLoaded>(cubit.state()).selectedReport, ReportType::taxSummaryReport);
}

TEST_F(ReportsCubitTest, AnEmptyCatalogueRefusesEverySelection)
{
    // A staff record exists but the role grants no keys, which leaves the catalogue without
    // sections.
    signIn(Who{false, true, {}});
    auto cubit = getIt().create<ReportsCubit>();
    PublishCounter published(*cubit);
    for (ReportType type : allReportTypes())
        cubit->selectReport(type);
    EXPECT_EQ(published.count(), 0);
    // An empty catalogue is still the loaded state, with no selection and no sections, so code
    // reading it must not expect a first entry.
    EXPECT_EQ(std::get<ReportsLoaded>(cubit->state()), (ReportsLoaded{std::nullopt, {}}));
}
