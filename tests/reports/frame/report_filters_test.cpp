/*
 * Checks report filter cubits against a clock that the tests set, so results do not depend on the
 * day of the run. A table of periods worked out by hand feeds a parameterised test, which first
 * asks the preset rule itself and then the thirteen period holders for the same answer. The
 * holders share no filter interface, so each is wrapped in a struct of callbacks, and a fresh set
 * is built wherever a test needs an untouched state. Later tests cover refused labels, operations
 * before a default period, picked dates, publishing, logging and the extra fields that some
 * filters carry.
 */
#include "frame_fixture.h"

#include "cubit/reports/filters/expanse_category_report_filter_cubit.h"
#include "cubit/reports/filters/expanse_transaction_report_filter_cubit.h"
#include "cubit/reports/filters/invoice_report_filter_cubit.h"
#include "cubit/reports/filters/item_detail_report_filter_cubit.h"
#include "cubit/reports/filters/low_stock_report_filter_cubit.h"
#include "cubit/reports/filters/party_report_filter_cubit.h"
#include "cubit/reports/filters/party_statement_report_filter_cubit.h"
#include "cubit/reports/filters/product_pl_report_filter_cubit.h"
#include "cubit/reports/filters/purchase_bill_report_filter_cubit.h"
#include "cubit/reports/filters/purchase_report_filter_cubit.h"
#include "cubit/reports/filters/sale_report_filter_cubit.h"
#include "cubit/reports/filters/sale_return_report_filter_cubit.h"
#include "cubit/reports/filters/stock_detail_report_filter_cubit.h"
#include "cubit/reports/filters/stock_summary_report_filter_cubit.h"
#include "cubit/reports/report_presets.h"

#include <functional>
#include <memory>
#include <vector>

using frame_test::at;
using frame_test::LogCapture;
using frame_test::PublishCounter;
using reports::ReportPeriod;

namespace {

// One preset on one fixed day, with its period worked out by hand.
struct PresetCase {
    // The day that the holder's clock will report; first and last are calendar days, both
    // included, and expected() adds the times of day.
    QDate today;
    const char* label;
    QDate first;
    QDate last;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PresetCase. A failing row then reads "This Week on 2026-01-15" instead of a dump of the struct's
// bytes.
void PrintTo(const PresetCase& c, std::ostream* os)
{
    *os << c.label << " on " << c.today.toString(Qt::ISODate).toStdString();
}

// With the 15th on a Thursday, the Monday-to-Sunday week around it is 12 to 18 January.
const QDate kJan15(2026, 1, 15);  // a Thursday
const QDate kDec10(2025, 12, 10); // a Wednesday
// Its week crosses a month end: 26 February to 3 March 2024.
const QDate kFeb29(2024, 2, 29);  // leap day, a Thursday
// kMonday and kSunday are the two ends of one week, so "This Week" must give 2 to 8 June for both.
// A rule that started weeks on Sunday would fail on either.
const QDate kMonday(2025, 6, 2);
const QDate kSunday(2025, 6, 8);

// The table is a function-local static: it is built on the first call, and the returned reference
// stays valid for the rest of the run.
const std::vector<PresetCase>& presetCases()
{
    // Weeks run Monday to Sunday, quarters are calendar quarters and the financial year runs from
    // 1 April to 31 March. A day in January to March therefore belongs to the financial year that
    // began the April before: 15 January 2026 gives 2025-04-01 to 2026-03-31, while 1 April 2026
    // already starts the next one.
    static const std::vector<PresetCase> cases{
        {kJan15, "Today", QDate(2026, 1, 15), QDate(2026, 1, 15)},
        {kJan15, "Yesterday", QDate(2026, 1, 14), QDate(2026, 1, 14)},
        {kJan15, "This Week", QDate(2026, 1, 12), QDate(2026, 1, 18)},
        {kJan15, "This Month", QDate(2026, 1, 1), QDate(2026, 1, 31)},
        {kJan15, "This Quarter", QDate(2026, 1, 1), QDate(2026, 3, 31)},
        {kJan15, "This Year", QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {kJan15, "This Financial Year", QDate(2025, 4, 1), QDate(2026, 3, 31)},
        {kDec10, "Today", QDate(2025, 12, 10), QDate(2025, 12, 10)},
        {kDec10, "Yesterday", QDate(2025, 12, 9), QDate(2025, 12, 9)},
        {kDec10, "This Week", QDate(2025, 12, 8), QDate(2025, 12, 14)},
        {kDec10, "This Month", QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {kDec10, "This Quarter", QDate(2025, 10, 1), QDate(2025, 12, 31)},
        {kDec10, "This Year", QDate(2025, 1, 1), QDate(2025, 12, 31)},
        {kDec10, "This Financial Year", QDate(2025, 4, 1), QDate(2026, 3, 31)},
        {kFeb29, "Yesterday", QDate(2024, 2, 28), QDate(2024, 2, 28)},
        {kFeb29, "This Week", QDate(2024, 2, 26), QDate(2024, 3, 3)},
        {kFeb29, "This Month", QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {kFeb29, "This Quarter", QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {kFeb29, "This Financial Year", QDate(2023, 4, 1), QDate(2024, 3, 31)},
        {kMonday, "Today", QDate(2025, 6, 2), QDate(2025, 6, 2)},
        {kMonday, "Yesterday", QDate(2025, 6, 1), QDate(2025, 6, 1)},
        {kMonday, "This Week", QDate(2025, 6, 2), QDate(2025, 6, 8)},
        {kMonday, "This Month", QDate(2025, 6, 1), QDate(2025, 6, 30)},
        {kMonday, "This Quarter", QDate(2025, 4, 1), QDate(2025, 6, 30)},
        {kMonday, "This Financial Year", QDate(2025, 4, 1), QDate(2026, 3, 31)},
        {kSunday, "Yesterday", QDate(2025, 6, 7), QDate(2025, 6, 7)},
        {kSunday, "This Week", QDate(2025, 6, 2), QDate(2025, 6, 8)},
        {kSunday, "This Year", QDate(2025, 1, 1), QDate(2025, 12, 31)},
        // Year and financial-year edges.
        {QDate(2026, 1, 1), "Yesterday", QDate(2025, 12, 31), QDate(2025, 12, 31)},
        {QDate(2026, 3, 31), "This Financial Year", QDate(2025, 4, 1), QDate(2026, 3, 31)},
        {QDate(2026, 4, 1), "This Financial Year", QDate(2026, 4, 1), QDate(2027, 3, 31)},
        {QDate(2026, 4, 1), "Yesterday", QDate(2026, 3, 31), QDate(2026, 3, 31)},
        {QDate(2024, 3, 1), "Yesterday", QDate(2024, 2, 29), QDate(2024, 2, 29)},
    };
    // Callers receive the shared table itself, hence the const reference.
    return cases;
}

ReportPeriod expected(const PresetCase& c)
{
    return ReportPeriod{QDateTime(c.first, QTime(0, 0, 0), Qt::LocalTime), QDateTime(c.last, QTime(23, 59, 59, 0), Qt::LocalTime)};
}

// One filter holder behind a common face, so that one table covers all thirteen period holders.
struct PeriodHolder {
    // Identifies the holder in failure messages, and lets the initial-state test check that its
    // own table is in the same order.
    QString name;
    // Owns the cubit that the callbacks below point into, so they may be called only while this
    // holder is alive. Moving the holder is fine, since the cubit itself stays where it is on the
    // heap.
    std::unique_ptr<CubitBase> cubit;
    std::function<void()> initializeDefault;
    std::function<void(const QString&)> preset;
    std::function<void(const QDateTime&)> start;
    std::function<void(const QDateTime&)> end;
    // True once the cubit has left its initial state, that is, once updated() returns something
    // other than null.
    std::function<bool()> isUpdated;
    // Either end of the period can be empty, for instance after just one date has been picked.
    std::function<ReportPeriod()> period;
    // Gives an empty string while the cubit is still in its initial state.
    std::function<QString()> label;
};

// Wraps one cubit type by capturing it in lambdas. C needs a constructor that takes a callable
// returning QDate, a conversion to CubitBase and the methods named below; a type that lacks one
// fails to compile here.
template <typename C>
PeriodHolder holder(const char* name, QDate today)
{
    // The day is captured by value, because the cubit keeps its clock after this function's
    // parameters are gone.
    auto cubit = std::make_unique<C>([today] { return today; });
    // Taken before ownership moves into the holder. The lambdas capture this plain pointer, as the
    // local unique_ptr is null after the move and is destroyed on return.
    C* c = cubit.get();
    PeriodHolder h;
    h.name = QString::fromLatin1(name);
    h.initializeDefault = [c] { c->initializeDefaultFilter(); };
    h.preset = [c](const QString& label) { c->updateDateFilter(label); };
    h.start = [c](const QDateTime& d) { c->updateStartDate(d); };
    h.end = [c](const QDateTime& d) { c->updateEndDate(d); };
    h.isUpdated = [c] { return c->updated() != nullptr; };
    h.period = [c] { return c->period(); };
    h.label = [c] { return c->updated() ? c->updated()->selectedDateFilter : QString(); };
    // Ownership passes to a CubitBase pointer, so destruction later goes through the base class
    // and relies on its virtual destructor.
    h.cubit = std::move(cubit);
    return h;
}

// Builds a new, untouched set on each call, so tests cannot affect one another through it. The
// order is part of the contract: the initial-state test pairs these entries with its own rows by
// index, so a holder added here needs a row at the same position there.
std::vector<PeriodHolder> allPeriodHolders(QDate today)
{
    std::vector<PeriodHolder> v;
    v.push_back(holder<SaleReportFilterCubit>("sale", today));
    v.push_back(holder<InvoiceReportFilterCubit>("invoice", today));
    v.push_back(holder<PurchaseBillReportFilterCubit>("purchaseBill", today));
    v.push_back(holder<PartyStatementReportFilterCubit>("partyStatement", today));
    v.push_back(holder<ProductPLReportFilterCubit>("productPL", today));
    v.push_back(holder<ExpanseCategoryReportFilterCubit>("expenseCategory", today));
    v.push_back(holder<PurchaseReportFilterCubit>("purchase", today));
    v.push_back(holder<StockSummaryReportFilterCubit>("stockSummary", today));
    v.push_back(holder<StockDetailReportFilterCubit>("stockDetail", today));
    v.push_back(holder<LowStockReportFilterCubit>("lowStock", today));
    v.push_back(holder<ItemDetailReportFilterCubit>("itemDetail", today));
    v.push_back(holder<SaleReturnReportFilterCubit>("saleReturn", today));
    v.push_back(holder<ExpanseTransactionReportFilterCubit>("expenseTransaction", today));
    return v;
}

// Has no setup of its own and exists to carry the parameter type for TEST_P.
class PresetPeriodTest : public ::testing::TestWithParam<PresetCase> {};

} // namespace

// The rule itself, and every filter holder giving exactly the rule's period for every label.
TEST_P(PresetPeriodTest, EveryHolderGivesThePresetsOwnPeriod)
{
    const PresetCase& c = GetParam();
    const ReportPeriod want = expected(c);
    // The rule is asked directly first, which separates a wrong calculation from a holder that
    // fails to apply a correct one.
    const std::optional<ReportPeriod> rule = reports::presetPeriod(QString::fromLatin1(c.label), c.today);
    // Has to be an ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->from, want.from);
    EXPECT_EQ(rule->to, want.to);
    // The period ends on the last whole second of the day, not on its last millisecond.
    EXPECT_EQ(rule->to->time().msec(), 0);

    // The set is a temporary, but the range-based for keeps it alive until the loop ends.
    for (PeriodHolder& h : allPeriodHolders(c.today)) {
        // stockSummary, stockDetail and itemDetail ignore a preset while in their initial state,
        // so each holder gets its default period before the label is applied.
        h.initializeDefault();
        h.preset(QString::fromLatin1(c.label));
        EXPECT_EQ(h.label(), QString::fromLatin1(c.label)) << h.name.toStdString();
        EXPECT_EQ(h.period(), want) << h.name.toStdString() << ": " << h.period().from->toString(Qt::ISODate).toStdString()
                                    << " .. " << h.period().to->toString(Qt::ISODate).toStdString();
    }
}

// Each table row becomes a numbered test of its own under the FixedClocks prefix, so one wrong
// period does not hide the others.
INSTANTIATE_TEST_SUITE_P(FixedClocks, PresetPeriodTest, ::testing::ValuesIn(presetCases()));

// Covers both outcomes of the label lookup and the two different ways in which presetPeriod
// declines to give a period.
TEST(ReportPresetsTest, LabelsAreReadWithoutCaseAndUnknownLabelsAreRefused)
{
    // An empty preset means that the label should not be recognised.
    struct LabelCase {
        const char* label;
        std::optional<reports::DatePreset> preset;
    };
    // Case and outer spaces do not matter, so " today " is found, but inner spacing does: "This
    // Week" with two spaces is unknown, as is the empty label.
    const LabelCase cases[] = {
        {"This week", reports::DatePreset::thisWeek},
        {"THIS FINANCIAL YEAR", reports::DatePreset::thisFinancialYear},
        {" today ", reports::DatePreset::today},
        {"custom", reports::DatePreset::custom},
        {"Last Month", std::nullopt},
        {"", std::nullopt},
        {"This  Week", std::nullopt},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(reports::datePresetFromLabel(QString::fromLatin1(c.label)), c.preset) << c.label;

    // "Custom" is a known label without dates of its own, so the result is an empty optional. An
    // unknown label throws instead, and callers have to treat the two differently.
    EXPECT_FALSE(reports::presetPeriod(QStringLiteral("Custom"), kJan15).has_value()) << "Custom keeps the caller's dates";
    try {
        reports::presetPeriod(QStringLiteral("Last Month"), kJan15);
        // Reached only if nothing was thrown; without it, a rule that accepted the label would
        // pass this test.
        FAIL() << "an unknown label gave a period";
    } catch (const reports::ReportRefusal& refusal) {
        // The text must match exactly, including the curly quotes and the label as it was passed
        // in.
        EXPECT_EQ(refusal.message(), QStringLiteral("There is no period called “Last Month”."));
    }
}

// A label no preset has is refused by every holder: nothing published, the period kept, a warning.
TEST(ReportFilterTest, AnUnknownLabelIsRefusedByEveryHolder)
{
    for (PeriodHolder& h : allPeriodHolders(kJan15)) {
        // A new capture for each holder keeps the warning count per holder. It starts before the
        // default is set, so a warning from that step would break the count of one as well.
        LogCapture log;
        h.initializeDefault();
        const ReportPeriod before = h.period();
        // Attached after the default period is in place, so that publishing the default is not
        // counted against the refused label.
        PublishCounter published(*h.cubit);
        h.preset(QStringLiteral("Last Month"));
        EXPECT_EQ(published.count(), 0) << h.name.toStdString();
        // "This Month" is the label that initializeDefaultFilter sets, so seeing it here shows
        // that the refused label was not stored.
        EXPECT_EQ(h.label(), QStringLiteral("This Month")) << h.name.toStdString();
        EXPECT_EQ(h.period(), before) << h.name.toStdString();
        // front() below needs a non-empty list, so this is an ASSERT; a failure ends the whole
        // test and leaves the remaining holders unchecked.
        ASSERT_EQ(log->warnings.size(), 1) << h.name.toStdString();
        EXPECT_TRUE(log->warnings.front().contains(QStringLiteral("Last Month"))) << log->warnings.front().toStdString();
    }
}

// Which operations act before the default period is set, holder by holder.
TEST(ReportFilterTest, OperationsOnTheInitialStateFollowEachHolder)
{
    // States, for one holder, which calls are enough to move it out of its initial state.
    struct InitialCase {
        const char* holder;
        // True if picking a start or an end date takes effect before any period is set.
        bool datesAct;
        // True if choosing a preset takes effect before any period is set.
        bool presetActs;
    };
    // The rows fall into three groups: five holders react to both dates and presets, five react to
    // a preset but ignore dates, and three ignore both until initializeDefaultFilter has run. They
    // must follow the order of allPeriodHolders.
    const InitialCase cases[] = {
        {"sale", true, true},           {"invoice", true, true},       {"purchaseBill", true, true},
        {"partyStatement", true, true}, {"productPL", true, true},     {"expenseCategory", false, true},
        {"purchase", false, true},      {"stockSummary", false, false}, {"stockDetail", false, false},
        {"lowStock", false, true},      {"itemDetail", false, false},  {"saleReturn", false, true},
        {"expenseTransaction", false, true},
    };
    // Three separate sets, because each operation has to be the first one its holder sees. On a
    // shared set, a start date that took effect would already have ended the initial state before
    // the end date was tried.
    std::vector<PeriodHolder> startHolders = allPeriodHolders(kJan15);
    std::vector<PeriodHolder> endHolders = allPeriodHolders(kJan15);
    std::vector<PeriodHolder> presetHolders = allPeriodHolders(kJan15);
    // Guards the indexing below: a holder added without a row here stops the test at once.
    ASSERT_EQ(startHolders.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const InitialCase& c = cases[i];
        // Equal sizes do not prove equal order, so the names are compared before the row's
        // expectations are applied.
        ASSERT_EQ(startHolders[i].name, QString::fromLatin1(c.holder));

        // The time of day is dropped: 10:30 on 5 January is stored as midnight, and the end that
        // was not picked stays empty.
        startHolders[i].start(at(2026, 1, 5, 10, 30));
        EXPECT_EQ(startHolders[i].isUpdated(), c.datesAct) << c.holder << " start";
        if (c.datesAct) {
            EXPECT_EQ(startHolders[i].label(), QStringLiteral("Custom"));
            // The extra parentheses are needed because the preprocessor would otherwise split the
            // braced initialiser at its comma and see too many macro arguments.
            EXPECT_EQ(startHolders[i].period(), (ReportPeriod{at(2026, 1, 5), std::nullopt})) << c.holder;
        }
        // An end date is moved to the last second of its day, so 10:30 becomes 23:59:59, with the
        // start left empty.
        endHolders[i].end(at(2026, 3, 5, 10, 30));
        EXPECT_EQ(endHolders[i].isUpdated(), c.datesAct) << c.holder << " end";
        if (c.datesAct)
            EXPECT_EQ(endHolders[i].period(), (ReportPeriod{std::nullopt, at(2026, 3, 5, 23, 59, 59)})) << c.holder;

        // Unlike a picked date, a preset fills both ends at once: midnight to 23:59:59 on 15
        // January.
        presetHolders[i].preset(QStringLiteral("Today"));
        EXPECT_EQ(presetHolders[i].isUpdated(), c.presetActs) << c.holder << " preset";
        if (c.presetActs)
            EXPECT_EQ(presetHolders[i].period(), (ReportPeriod{at(2026, 1, 15), at(2026, 1, 15, 23, 59, 59)})) << c.holder;
    }
}

// Follows one filter through picked dates, a preset, "custom" and a reversed pair of dates,
// checking the stored period after each stage.
TEST(ReportFilterTest, PickedDatesTakeTheWholeDayAndCustomKeepsThem)
{
    for (PeriodHolder& h : allPeriodHolders(kJan15)) {
        h.initializeDefault();
        // Both times are chosen to be discarded: 17:45:12 goes back to 00:00:00 and 06:01 goes
        // forward to 23:59:59, which makes the picked days count in full.
        h.start(at(2026, 1, 3, 17, 45, 12));
        h.end(at(2026, 1, 9, 6, 1));
        EXPECT_EQ(h.label(), QStringLiteral("Custom")) << h.name.toStdString();
        const ReportPeriod picked{at(2026, 1, 3), at(2026, 1, 9, 23, 59, 59)};
        EXPECT_EQ(h.period(), picked) << h.name.toStdString();
        // The preset replaces the picked dates with 12 to 18 January. "custom" then changes just
        // the label, so that week remains and the earlier 3 to 9 January does not come back.
        h.preset(QStringLiteral("This Week"));
        h.preset(QStringLiteral("custom"));
        EXPECT_EQ(h.label(), QStringLiteral("custom")) << "the label is stored as passed";
        EXPECT_EQ(h.period(), (ReportPeriod{at(2026, 1, 12), at(2026, 1, 18, 23, 59, 59)}))
            << h.name.toStdString() << ": Custom keeps the dates in effect";
        // A start after the end, 20 January against 10 January, is stored without being swapped or
        // refused.
        h.start(at(2026, 1, 20));
        h.end(at(2026, 1, 10));
        EXPECT_EQ(h.period(), (ReportPeriod{at(2026, 1, 20), at(2026, 1, 10, 23, 59, 59)})) << "stored as picked; loads refuse it";
    }
}

// The first default publishes. The second produces an equal state, and so does the "This Month"
// preset, since that is the default's own label and period, which leaves the count at one.
TEST(ReportFilterTest, ADefaultFilterThatChangesNothingPublishesNothing)
{
    SaleReportFilterCubit sale([] { return kJan15; });
    PublishCounter published(sale);
    sale.initializeDefaultFilter();
    sale.initializeDefaultFilter();
    sale.updateDateFilter(QStringLiteral("This Month"));
    EXPECT_EQ(published.count(), 1);
}

// Walks the payment mode through the sales filter: set before a period, kept by a preset, refused,
// cleared, and emptied by the default.
TEST(ReportFilterTest, SalesFilterPaymentMode)
{
    SaleReportFilterCubit sale([] { return kJan15; });
    // In the initial state a single end date is enough to create an updated state, with an empty
    // start and the "Custom" label.
    sale.updateEndDate(at(2026, 3, 5, 10, 30));
    EXPECT_EQ(sale.state(), SaleReportFilterState(SaleReportFilterUpdated{std::nullopt, at(2026, 3, 5, 23, 59, 59),
                                                                          QStringLiteral("Custom"), std::nullopt}));

    SaleReportFilterCubit fresh([] { return kJan15; });
    // Setting the mode first also creates an updated state. Its label reads "This Month" although
    // both dates are still empty, so the label alone does not prove that a period is set.
    fresh.updatePaymentMode(3);
    EXPECT_EQ(fresh.state(), SaleReportFilterState(SaleReportFilterUpdated{std::nullopt, std::nullopt, QStringLiteral("This Month"), 3}));

    sale.initializeDefaultFilter();
    sale.updatePaymentMode(1);
    sale.updateDateFilter(QStringLiteral("This Quarter"));
    ASSERT_TRUE(sale.updated());
    EXPECT_EQ(sale.updated()->paymentMode, 1) << "a preset keeps the payment mode";
    {
        // The block limits the log capture and the counter to the one refused call, leaving the
        // steps before and after it out of both counts.
        LogCapture log;
        PublishCounter published(sale);
        // 7 is not accepted: a warning is logged, nothing is published and the earlier mode 1
        // stays.
        sale.updatePaymentMode(7);
        EXPECT_EQ(published.count(), 0);
        EXPECT_EQ(log->warnings.size(), 1);
        EXPECT_EQ(sale.updated()->paymentMode, 1);
    }
    // nullopt is a valid choice that clears the mode, while the quarter and its label are kept.
    sale.updatePaymentMode(std::nullopt);
    EXPECT_EQ(sale.state(), SaleReportFilterState(SaleReportFilterUpdated{at(2026, 1, 1), at(2026, 3, 31, 23, 59, 59),
                                                                          QStringLiteral("This Quarter"), std::nullopt}));
    sale.updatePaymentMode(2);
    sale.initializeDefaultFilter();
    EXPECT_EQ(sale.updated()->paymentMode, std::nullopt) << "the default empties the payment mode";
}

// Differs from the sales filter in that a mode set before any period is dropped instead of
// starting an updated state.
TEST(ReportFilterTest, PurchaseFilterPaymentMode)
{
    PurchaseReportFilterCubit purchase([] { return kJan15; });
    PublishCounter published(purchase);
    purchase.updatePaymentMode(2);
    EXPECT_EQ(published.count(), 0) << "ignored before a period";
    purchase.updateDateFilter(QStringLiteral("This Month"));
    // The same call takes effect now that a preset has supplied a period, and mode 2 then survives
    // the change to "This Year".
    purchase.updatePaymentMode(2);
    purchase.updateDateFilter(QStringLiteral("This Year"));
    // The fields here are in the order label, start, end, mode, whereas the sales state has start,
    // end, label, mode. The initialisers cannot be copied from one to the other.
    EXPECT_EQ(purchase.state(), PurchaseReportFilterState(PurchaseReportFilterUpdated{
                                    QStringLiteral("This Year"), at(2026, 1, 1), at(2026, 12, 31, 23, 59, 59), 2}));
    purchase.updatePaymentMode(std::nullopt);
    EXPECT_EQ(purchase.updated()->selectedPaymentMode, std::nullopt);
}

// The category behaves like the sales payment mode: it can be set before a period, a preset keeps
// it and the default clears it.
TEST(ReportFilterTest, ProfitAndLossFilterCategory)
{
    ProductPLReportFilterCubit pl([] { return kJan15; });
    pl.updateCategoryId(QStringLiteral("cat-1"));
    EXPECT_EQ(pl.state(), ProductPLReportFilterState(ProductPLReportFilterUpdated{std::nullopt, std::nullopt, QStringLiteral("This Month"),
                                                                                  QStringLiteral("cat-1")}));
    pl.updateDateFilter(QStringLiteral("Yesterday"));
    EXPECT_EQ(pl.updated()->categoryId, QStringLiteral("cat-1"));
    // An empty id is stored as nullopt, so code reading the state has just one form of "no
    // category" to handle.
    pl.updateCategoryId(QString());
    EXPECT_EQ(pl.updated()->categoryId, std::nullopt) << "an empty id means every category";
    pl.updateCategoryId(QStringLiteral("cat-2"));
    pl.initializeDefaultFilter();
    EXPECT_EQ(pl.updated()->categoryId, std::nullopt) << "the default empties the category";
}

// Here the type can start an updated state although picked dates cannot, so the two are checked
// one after the other on the same filter.
TEST(ReportFilterTest, ExpenseCategoryFilterType)
{
    ExpanseCategoryReportFilterCubit filter([] { return kJan15; });
    // "All" is reported even in the initial state, so callers need not check updated() before
    // reading the type.
    EXPECT_EQ(filter.currentCategoryType(), QStringLiteral("All"));
    filter.updateStartDate(at(2026, 1, 2));
    EXPECT_FALSE(filter.updated()) << "picked dates wait for a period";
    filter.updateCategoryTypeFilter(QStringLiteral("Indirect"));
    EXPECT_EQ(filter.state(), ExpanseCategoryReportFilterState(ExpanseCategoryReportFilterUpdated{
                                  QStringLiteral("This Month"), std::nullopt, std::nullopt, QStringLiteral("Indirect")}));
    // A preset keeps the chosen type, while the default filter puts it back to "All".
    filter.updateDateFilter(QStringLiteral("This Week"));
    EXPECT_EQ(filter.currentCategoryType(), QStringLiteral("Indirect"));
    filter.initializeDefaultFilter();
    EXPECT_EQ(filter.currentCategoryType(), QStringLiteral("All"));

    // A second filter is needed to see which type a preset brings along when it is the first call.
    ExpanseCategoryReportFilterCubit fresh([] { return kJan15; });
    fresh.updateDateFilter(QStringLiteral("Today"));
    EXPECT_EQ(fresh.currentCategoryType(), QStringLiteral("All"));
}

// The flag is dropped before a period, kept by a preset and turned off again by the default.
TEST(ReportFilterTest, ItemDetailHideInactiveDates)
{
    ItemDetailReportFilterCubit filter([] { return kJan15; });
    filter.toggleHideInactiveDates(true);
    EXPECT_FALSE(filter.updated()) << "ignored before a period";
    filter.initializeDefaultFilter();
    // Despite its name the method stores the value it is given; if it inverted the flag, the
    // second call would turn it off.
    filter.toggleHideInactiveDates(true);
    filter.toggleHideInactiveDates(true);
    EXPECT_TRUE(filter.updated()->hideInactiveDates) << "set, not inverted";
    // nullopt leaves the flag as it was, unlike the payment mode filters, where nullopt clears the
    // value.
    filter.toggleHideInactiveDates(std::nullopt);
    EXPECT_TRUE(filter.updated()->hideInactiveDates);
    filter.updateDateFilter(QStringLiteral("This Financial Year"));
    EXPECT_EQ(filter.state(), ItemDetailReportFilterState(ItemDetailReportFilterUpdated{
                                  QStringLiteral("This Financial Year"), at(2025, 4, 1), at(2026, 3, 31, 23, 59, 59), true}));
    filter.initializeDefaultFilter();
    EXPECT_FALSE(filter.updated()->hideInactiveDates);
}

// This filter has no dates and takes no clock, which is why it is not among the period holders. It
// starts in the updated state, with no type chosen.
TEST(ReportFilterTest, PartyFilterType)
{
    PartyReportFilterCubit filter;
    EXPECT_EQ(filter.state(), PartyReportFilterState(PartyReportFilterUpdated{std::nullopt})) << "every party from the start";
    filter.updatePartyType(1);
    EXPECT_EQ(filter.state(), PartyReportFilterState(PartyReportFilterUpdated{1}));
    LogCapture log;
    // 3 is outside the accepted types, so the earlier 1 stays and one warning is logged.
    filter.updatePartyType(3);
    EXPECT_EQ(filter.state(), PartyReportFilterState(PartyReportFilterUpdated{1}));
    EXPECT_EQ(log->warnings.size(), 1);
    filter.updatePartyType(std::nullopt);
    EXPECT_EQ(filter.state(), PartyReportFilterState(PartyReportFilterUpdated{std::nullopt}));
}

// Logging and acting are separate here: the call is recorded even when the filter ignores the
// date.
TEST(ReportFilterTest, LowStockLogsPickedDatesEvenBeforeAPeriod)
{
    LogCapture log;
    LowStockReportFilterCubit filter([] { return kJan15; });
    PublishCounter published(filter);
    // The log shows the date as passed, 09:00, and not the midnight that a stored start date would
    // have.
    filter.updateStartDate(at(2026, 1, 4, 9, 0));
    EXPECT_EQ(published.count(), 0);
    // contains() on the list looks for a whole entry, so the message must match to the last
    // character, milliseconds included.
    EXPECT_TRUE(log->infos.contains(QStringLiteral("[Report] LowStockReportFilterCubit updateStartDate date:2026-01-04T09:00:00.000")))
        << log->infos.join(QLatin1Char('\n')).toStdString();
    // This preset does act in the initial state, and its log entry carries the calculated start
    // and end as well as the label.
    filter.updateDateFilter(QStringLiteral("This Quarter"));
    EXPECT_EQ(filter.period(), (ReportPeriod{at(2026, 1, 1), at(2026, 3, 31, 23, 59, 59)})) << "the same end as every holder";
    EXPECT_TRUE(log->infos.contains(QStringLiteral("[Report] LowStockReportFilterCubit updateDateFilter filter:This Quarter "
                                                   "start:2026-01-01T00:00:00.000 end:2026-03-31T23:59:59.000")))
        << log->infos.join(QLatin1Char('\n')).toStdString();
}

using ReportFilterRegistryTest = frame_test::FrameTest;

// A shared instance would let one screen's filter change another's, so a preset applied to the
// first must leave the second in its initial state.
TEST_F(ReportFilterRegistryTest, TheRegistryMakesANewHolderEachTime)
{
    auto a = getIt().create<SaleReportFilterCubit>();
    auto b = getIt().create<SaleReportFilterCubit>();
    a->updateDateFilter(QStringLiteral("Today"));
    EXPECT_TRUE(a->updated());
    EXPECT_FALSE(b->updated());
    // The party filter is made through the registry too, and is in its updated state without any
    // call.
    auto party = getIt().create<PartyReportFilterCubit>();
    EXPECT_TRUE(std::holds_alternative<PartyReportFilterUpdated>(party->state()));
}
