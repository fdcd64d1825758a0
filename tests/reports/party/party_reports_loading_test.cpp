// What the three party reports share when they load and export: the right, the session's company,
// refused input with nothing read, and the latest request winning.

#include "party_report_fixture.h"

#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/party_report_cubit.h"
#include "cubit/reports/party_statement_report_cubit.h"
#include "repositories/day_book_report_repository.h"
#include "repositories/party_report_repository.h"
#include "repositories/party_statement_report_repository.h"
#include "services/money/holder_permissions.h"

#include <QRegularExpression>

namespace {

// A report's reads, as opposed to the look-up of the party a statement is asked for.
QStringList reportReads(const QStringList& selects)
{
    // Matches anywhere in a statement and minds case. The alias in "FROM parties p" separates the
    // report's list query from a plain look-up of one party, so a query written with another alias
    // would slip past the checks that expect no reads.
    return selects.filter(QRegularExpression(QStringLiteral("transactions|expenses|FROM parties p|FROM sales|FROM purchases")));
}

// One of the three holders, driven the same way.
struct Holder {
    const char* name;
    // Asks the locator at call time, so a holder made after the locator is registered anew gets
    // the new services.
    std::function<std::unique_ptr<CubitBase>()> make;
    std::function<QCoro::Task<void>(CubitBase&)> load;
    std::function<QCoro::Task<void>(CubitBase&)> exportIt;
    std::function<std::optional<QString>(const CubitBase&)> error; // the error state's text
    std::function<bool(const CubitBase&)> loaded;
};

// An unchecked cast: C must be the very type that the same Holder's make created, or the behaviour
// is undefined.
template <typename C>
C& as(CubitBase& c)
{
    return static_cast<C&>(c);
}
template <typename C>
const C& as(const CubitBase& c)
{
    return static_cast<const C&>(c);
}

// The order counts: AFailedReadIsShownNeverAnEmptyReport pairs its prefixes with these entries by
// position. The party id is captured by copy, since the callables outlive this call.
std::vector<Holder> holders(const QString& party)
{
    return {
        {"day book", [] { return std::unique_ptr<CubitBase>(getIt().create<DayBookReportCubit>()); },
         [](CubitBase& c) { return as<DayBookReportCubit>(c).updateDate(PartyReportsTest::at(4, 5)); },
         [](CubitBase& c) { return as<DayBookReportCubit>(c).generateExport({}); },
         [](const CubitBase& c) -> std::optional<QString> {
             // get_if gives null unless the error is the current state, so a loaded or untouched
             // report yields nullopt and not an empty text.
             const auto* e = std::get_if<DayBookReportError>(&as<DayBookReportCubit>(c).state());
             return e ? std::optional(e->message) : std::nullopt;
         },
         [](const CubitBase& c) { return std::holds_alternative<DayBookReportLoaded>(as<DayBookReportCubit>(c).state()); }},
        {"party statement", [] { return std::unique_ptr<CubitBase>(getIt().create<PartyStatementReportCubit>()); },
         [party](CubitBase& c) { return as<PartyStatementReportCubit>(c).fetchPartyStatementReport(std::nullopt, party, std::nullopt); },
         [](CubitBase& c) { return as<PartyStatementReportCubit>(c).generateExports(QStringLiteral("Ramesh"), {}); },
         [](const CubitBase& c) -> std::optional<QString> {
             const auto* e = std::get_if<PartyStatementReportFailure>(&as<PartyStatementReportCubit>(c).state());
             return e ? std::optional(e->message) : std::nullopt;
         },
         [](const CubitBase& c) { return std::holds_alternative<PartyStatementReportLoaded>(as<PartyStatementReportCubit>(c).state()); }},
        {"party report", [] { return std::unique_ptr<CubitBase>(getIt().create<PartyReportCubit>()); },
         [](CubitBase& c) { return as<PartyReportCubit>(c).fetchPartyReport(); },
         [](CubitBase& c) { return as<PartyReportCubit>(c).generatePdf({}); },
         [](const CubitBase& c) -> std::optional<QString> {
             const auto* e = std::get_if<PartyReportError>(&as<PartyReportCubit>(c).state());
             return e ? std::optional(e->message) : std::nullopt;
         },
         [](const CubitBase& c) { return std::holds_alternative<PartyReportLoaded>(as<PartyReportCubit>(c).state()); }},
    };
}

// Gives the tests one customer with one part-paid bill, and a way to make two requests overlap in
// a fixed order.
class PartyReportsLoading : public PartyReportsTest {
protected:
    void SetUp() override
    {
        PartyReportsTest::SetUp();
        party = addParty(QStringLiteral("Ramesh"), 1, 100.0, 1, at(4, 1));
        // 500 billed and 200 paid at once on 5 April, the day the day book holder asks for, so
        // that day has entries to show.
        sale(2, QStringLiteral("B-1"), party, at(4, 5), 500.0, 0.0, {pay(1, 200.0, QStringLiteral("acc-cash"), at(4, 5))});
    }

    // Starts `first` while the permissions are still being read (so it waits for them), then runs
    // `second` to its end, then lets `first` finish.
    void overtake(const std::function<QCoro::Task<void>()>& first, const std::function<QCoro::Task<void>()>& second)
    {
        auto permissions = repo<StaffPermissionService>();
        // Forgets the permissions read at sign-in, so that a load started during the next
        // initialize() has something to wait for.
        permissions->clear();
        std::optional<QCoro::Task<void>> waiting;
        // The first statement of initialize() starts the waiting request; later statements find
        // waiting filled and do nothing. It is filled only once first() has returned, so first
        // must suspend before it runs a statement of its own, or it would be started again from in
        // here.
        database->connection().setStatementObserver([&](const QString&, const std::vector<db::SqlValue>&) {
            if (!waiting)
                waiting.emplace(first());
        });
        waitForTask(permissions->initialize());
        // Removed before the asserts, because a failed ASSERT returns from this method and would
        // leave an observer holding references to dead locals.
        database->connection().setStatementObserver({});
        ASSERT_TRUE(waiting.has_value());
        // A request that had already finished would not overlap with the second one, and the
        // caller's checks would then prove nothing about overtaking.
        ASSERT_FALSE(waiting->isReady()) << "the first load did not wait for the permissions";
        waitForTask(second());
        // Waited for as well, so that the caller looks at the state after the late request has had
        // its chance to publish.
        waitForTask(std::move(*waiting));
    }

    QString party;
};

// One signed-in user: whether they own the company, the rights granted to them, and whether the
// three reports must then open.
struct Rights {
    const char* name;
    bool owner;
    QStringList granted;
    bool allowed;
};

class PartyReportsRights : public PartyReportsLoading, public testing::WithParamInterface<Rights> {};

TEST_P(PartyReportsRights, EachLoadAndExportNeedsThePartyReportsRight)
{
    const Rights& rights = GetParam();
    signInAs(rights.owner, rights.granted);
    for (const Holder& h : holders(party)) {
        SCOPED_TRACE(h.name);
        auto cubit = h.make();
        const QStringList selects = selectsDuring([&] { waitForTask(h.load(*cubit)); });
        // Drops what the load itself showed, so the single toast counted below comes from the
        // export.
        ui.toasts.clear();
        writer->written.clear();
        waitForTask(h.exportIt(*cubit));
        if (rights.allowed) {
            // Checked after the export, so it also shows that exporting leaves the loaded report
            // in place.
            EXPECT_TRUE(h.loaded(*cubit)) << h.error(*cubit).value_or(QString()).toStdString();
            EXPECT_EQ(writer->written.size(), 1u);
            continue;
        }
        // Compares an optional with a text: a holder that ended in some state other than its error
        // gives nullopt and fails here too.
        EXPECT_EQ(h.error(*cubit), holder_permissions::refusedText());
        EXPECT_TRUE(reportReads(selects).isEmpty()) << selects.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(writer->written.empty());
        ASSERT_EQ(ui.toasts.size(), 1u);
        EXPECT_TRUE(ui.toasts.front().error);
        // Nothing was loaded, yet the toast speaks of the missing right and not of missing data,
        // so the right has to be checked first.
        EXPECT_EQ(ui.toasts.front().message, holder_permissions::refusedText());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PartyReportsRights,
                         testing::Values(Rights{"owner", true, {}, true}, Rights{"party reports", false, {QStringLiteral("party_reports")}, true},
                                         Rights{"all reports", false, {QStringLiteral("reports")}, true},
                                         Rights{"other reports only", false, {QStringLiteral("sales_report"), QStringLiteral("gst_reports")}, false},
                                         Rights{"nothing", false, {}, false}),
                         [](const testing::TestParamInfo<Rights>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "other reports only" becomes "other_reports_only". The
                             // names must also stay distinct.
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

TEST_F(PartyReportsLoading, WithoutACompanyNothingIsRead)
{
    // The program: without a company the user holds no right at all.
    SessionManager::setCompanyId(QString());
    for (const Holder& h : holders(party)) {
        SCOPED_TRACE(h.name);
        auto cubit = h.make();
        const QStringList selects = selectsDuring([&] { waitForTask(h.load(*cubit)); });
        EXPECT_EQ(h.error(*cubit), holder_permissions::refusedText());
        EXPECT_TRUE(reportReads(selects).isEmpty());
    }
    // A tool without the permission service names the missing company.
    ServiceLocator::instance().resetForTests();
    getIt().registerLazySingleton<AppDatabase>([db = database] { return db; });
    registerPartyReportServices(getIt());
    for (const Holder& h : holders(party)) {
        SCOPED_TRACE(h.name);
        auto cubit = h.make();
        const QStringList selects = selectsDuring([&] { waitForTask(h.load(*cubit)); });
        EXPECT_EQ(h.error(*cubit), QStringLiteral("Company not found"));
        // Stricter than the check above: here no select of whatever kind may run, not just no
        // report read.
        EXPECT_TRUE(selects.isEmpty()) << selects.join(QStringLiteral("\n")).toStdString();
    }
}

TEST_F(PartyReportsLoading, AStatementOfNoPartyOrAnotherCompanysPartyOrABackwardPeriodIsRefused)
{
    storeOtherCompanysParty();
    struct Case {
        const char* name;
        QString party;
        std::optional<QDateTime> from;
        std::optional<QDateTime> to;
        QString message;
    };
    // Two blanks count as no party. An unknown id and another company's id get the same text, so
    // the answer does not tell which ids exist elsewhere. The last case uses a valid party, which
    // leaves the period, 30 April back to 1 April, as the one ground for refusal.
    const std::vector<Case> cases{
        {"no party", QStringLiteral("  "), std::nullopt, std::nullopt, QStringLiteral("Choose a party to see its statement.")},
        {"another company's party", QStringLiteral("other-party"), std::nullopt, std::nullopt, reports::notOfCompanyText()},
        {"an unknown party", QStringLiteral("no-such-party"), std::nullopt, std::nullopt, reports::notOfCompanyText()},
        {"start after end", party, at(4, 30), at(4, 1), reports::periodRefusedText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new holder for each case, so a failure left by the case before cannot satisfy the
        // checks.
        auto cubit = getIt().create<PartyStatementReportCubit>();
        const QStringList selects = selectsDuring([&] { waitForTask(cubit->fetchPartyStatementReport(c.from, c.party, c.to)); });
        const auto* failure = std::get_if<PartyStatementReportFailure>(&cubit->state());
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->message, c.message);
        // Looking up the party is allowed here, since its company can't be known without it;
        // reading its ledger is not.
        EXPECT_TRUE(reportReads(selects).isEmpty()) << selects.join(QStringLiteral("\n")).toStdString();
    }
    auto dayBook = getIt().create<DayBookReportCubit>();
    // A default QDateTime is invalid, and the day book answers it with the same text as a backward
    // period, before any select.
    const QStringList selects = selectsDuring([&] { waitForTask(dayBook->updateDate(QDateTime())); });
    const auto* error = std::get_if<DayBookReportError>(&dayBook->state());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, reports::periodRefusedText());
    EXPECT_TRUE(selects.isEmpty());
}

TEST_F(PartyReportsLoading, AFailedReadIsShownNeverAnEmptyReport)
{
    // Between them the two missing tables must make each of the three loads fail. The tables for
    // sign-in and rights stay, so the loads get past the permission check and fail in their own
    // reads.
    database->customStatement(QStringLiteral("DROP TABLE transaction_payments"), {}, {QStringLiteral("transaction_payments")});
    database->customStatement(QStringLiteral("DROP TABLE party_groups"), {}, {QStringLiteral("party_groups")});
    // Matched to the holders by index; the name in each pair is not read. A holder added to the
    // list needs a pair here too, or the loop runs past the end.
    const std::vector<std::pair<const char*, QString>> prefixes{{"day book", QStringLiteral("Failed to load day book report: ")},
                                                                {"party statement", QString()},
                                                                {"party report", QStringLiteral("Failed to load party report: ")}};
    const auto list = holders(party);
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        auto cubit = list[i].make();
        waitForTask(list[i].load(*cubit));
        const auto error = list[i].error(*cubit);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->startsWith(prefixes[i].second)) << error->toStdString();
        // The database's own words must survive in the message behind the report's prefix.
        EXPECT_TRUE(error->contains(QStringLiteral("no such table"))) << error->toStdString();
    }
}

TEST_F(PartyReportsLoading, AnOvertakenLoadPublishesNothing)
{
    const QString second = addParty(QStringLiteral("Suresh"), 1, 50.0, 1, at(4, 1));
    {
        SCOPED_TRACE("party statement");
        auto cubit = getIt().create<PartyStatementReportCubit>();
        const auto seen = record(*cubit);
        overtake([&] { return cubit->fetchPartyStatementReport(std::nullopt, party, std::nullopt); },
                 [&] { return cubit->fetchPartyStatementReport(std::nullopt, second, std::nullopt); });
        const auto* loaded = std::get_if<PartyStatementReportLoaded>(&cubit->state());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->partyId, second);
        // Two entries for two requests: a state published late by the overtaken load would make
        // the list longer.
        EXPECT_EQ(*seen, (std::vector<int>{1, 2}));
    }
    {
        SCOPED_TRACE("day book");
        auto cubit = getIt().create<DayBookReportCubit>();
        overtake([&] { return cubit->updateDate(at(4, 5)); }, [&] { return cubit->updateDate(at(4, 6)); });
        const auto* loaded = std::get_if<DayBookReportLoaded>(&cubit->state());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->report.date, at(4, 6));
        // The one bill is dated 5 April, so an entry here would have come from the overtaken load.
        EXPECT_TRUE(loaded->report.entries.empty());
    }
    {
        SCOPED_TRACE("party report");
        auto cubit = getIt().create<PartyReportCubit>();
        // Overtaken by another method this time, so both must count as requests of one sequence.
        // Both parties are of type 1, which leaves the list for type 2 empty; a late first load
        // would bring them in.
        overtake([&] { return cubit->fetchPartyReport(1); }, [&] { return cubit->filterByType(2); });
        const auto* loaded = std::get_if<PartyReportLoaded>(&cubit->state());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->partyType, 2);
        EXPECT_TRUE(loaded->parties.empty());
    }
    {
        SCOPED_TRACE("a statement cleared while it loads");
        auto cubit = getIt().create<PartyStatementReportCubit>();
        overtake([&] { return cubit->fetchPartyStatementReport(std::nullopt, party, std::nullopt); },
                 [&]() -> QCoro::Task<void> {
                     // Clearing counts as the latest request as well, though it loads nothing: the
                     // load still under way must not put its statement back.
                     cubit->clearReport();
                     co_return;
                 });
        EXPECT_TRUE(std::holds_alternative<PartyStatementReportInitial>(cubit->state()));
    }
}

TEST_F(PartyReportsLoading, ANextPageAskedForWhileOneIsReadIsNotReadAgain)
{
    // With the party from SetUp this makes 121: two full pages of 50 and a last one of 21. The
    // zero-padded numbers keep ids and names distinct and of equal length.
    for (int i = 0; i < 120; ++i)
        repo<PartyRepository>()->insert([&] {
            PartyModel p{.id = QStringLiteral("bulk-%1").arg(i, 3, 10, QLatin1Char('0')), .companyId = kCompany,
                         .name = QStringLiteral("Bulk %1").arg(i, 3, 10, QLatin1Char('0')), .type = 1, .createdAt = at(3, 1)};
            return p;
        }());
    auto cubit = getIt().create<PartyReportCubit>();
    waitForTask(cubit->fetchPartyReport());
    ASSERT_EQ(std::get<PartyReportLoaded>(cubit->state()).parties.size(), 50u);
    // Both calls start from 50 rows, but one page may be added, giving 100 rows and not 150.
    overtake([&] { return cubit->loadMore(); }, [&] { return cubit->loadMore(); });
    const auto& loaded = std::get<PartyReportLoaded>(cubit->state());
    EXPECT_EQ(loaded.parties.size(), 100u);
    std::set<QString> ids;
    for (const auto& p : loaded.parties)
        ids.insert(p.id);
    // A row count of 100 could also be the first page twice; 100 distinct ids rule that out.
    EXPECT_EQ(ids.size(), 100u);
    // Had both calls moved the offset it would stand at 150, and the last 21 parties would never
    // be read.
    EXPECT_EQ(cubit->offset(), 100);
    waitForTask(cubit->loadMore());
    // Takes the state afresh, as the reference held above need not outlive the next load. 100 and
    // the remaining 21 make 121.
    EXPECT_EQ(std::get<PartyReportLoaded>(cubit->state()).parties.size(), 121u);
}

} // namespace
