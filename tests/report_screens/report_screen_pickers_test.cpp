// The report screens' pickers offscreen, on the encrypted fixture database: the party statement
// over every party of the company and its headings in the language on screen, the GSTR-1
// customer picker, the counter-wise terminal picker and the item picker's first read.

#include "report_screens_fixture.h"

#include "repositories/party_repository.h"
#include "generated/app_localizations.h"
#include "session/session_manager.h"

#include <QLabel>
#include <QToolButton>

namespace {

using report_screens::ShownReport;

// The party statement offers every party of the company (past the first thousand) by the
// picker's name, reads nothing until one is chosen, and names the export after the chosen party.
TEST_F(ReportScreens, PartyStatementPicksAmongEveryPartyAndExportsUnderItsName)
{
    for (int i = 0; i < 1001; ++i) {
        PartyModel p = numberedParty(QStringLiteral("bulk-"), QStringLiteral("Bulk "), i, 4, 1);
        p.businessName = i == 1000 ? std::optional<QString>(QStringLiteral("Zenith Stores")) : std::optional<QString>(QStringLiteral("  "));
        repo<PartyRepository>()->insert(p);
    }
    aprilBill(QStringLiteral("1"), 3, 2);
    const auto writer = keepWrittenFiles();

    ReportFrame frame(report_screens::declarationFor(ReportType::partyStatementReport));
    frame.show();
    QTest::qWait(50);
    EXPECT_EQ(frame.source()->shown().status, ShownReport::Status::idle);
    EXPECT_EQ(frame.messageText(), loc("rssPickPartyTitle") + QLatin1Char('\n') + loc("rssPickPartySubtitle"));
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

// The statement's headings follow the language on screen (the holder's document names them in
// English), over its eleven columns (the row's number and the party's GST number besides the nine
// of the holder's document).
TEST_F(ReportScreens, PartyStatementHeadingsFollowTheLanguage)
{
    aprilBill(QStringLiteral("1"), 3, 2);
    struct Case {
        const char* lang;
        QStringList headings;
    };
    const std::vector<Case> cases = {
        {"en", {"Sr No", "Date", "Particulars", "Voucher Type", "Voucher No", "GST No", "Debit", "Credit", "Balance", "Payment Mode",
                "Payment Ref No"}},
        {"gu", {"ક્રમ નં.", "તારીખ", "વિગત", "વાઉચર પ્રકાર", "વાઉચર નં.", "GST નં.", "ઉધાર", "જમા", "બાકી", "ચુકવણીની રીત",
                "ચુકવણી સંદર્ભ નં."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        LocalizationX::instance().setLocale(QString::fromLatin1(c.lang));
        ReportFrame frame(report_screens::declarationFor(ReportType::partyStatementReport));
        frame.show();
        aprilRange(frame, 1, 30);
        frame.chooseParty(QStringLiteral("cust-1"), QStringLiteral("cust-1"));
        ASSERT_TRUE(settled(frame));
        ASSERT_EQ(frame.source()->shown().status, ShownReport::Status::loaded) << frame.source()->shown().message.toStdString();
        const QStringList shown = headings(frame);
        EXPECT_EQ(shown, c.headings);
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The GSTR-1 customer picker offers every customer (no supplier), narrows the return to the one
// typed or picked, names it in the export by the picker's rule (a blank business name falls back
// to the name) and comes back to every customer by its clear button; a name matching no customer
// is dropped and said in the note line, with every customer still shown.
TEST_F(ReportScreens, Gstr1CustomerPickerNarrowsTheReturnAndIsCleared)
{
    database->customStatement(QStringLiteral("UPDATE parties SET business_name = '  ' WHERE id = 'cust-2'"));
    aprilBill(QStringLiteral("1"), 3, 2);
    saveSale(2, QStringLiteral("2"), april(4), QStringLiteral("cust-2"), 118, {taxed(saleLine(QStringLiteral("item-b"), 1, 100), 100, 18, 18, true)});
    const auto writer = keepWrittenFiles();

    ReportFrame frame(report_screens::declarationFor(ReportType::gstr1));
    frame.resize(1366, 700);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_TRUE(settled(frame));
    frame.chooseMonths(QDate(2026, 4, 1), QDate(2026, 4, 1));
    ASSERT_TRUE(settled(frame));
    const auto saleRows = [&] { return frame.source()->shown().document->tables.front().rows.size(); };
    ASSERT_EQ(saleRows(), 3u);
    // The return names its totals row itself: "Total" once, where the report puts it.
    const QStringList totals = totalsRow(frame);
    EXPECT_EQ(totals.count(loc("reportScreensTotal")), 1) << totals.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(totals.front().isEmpty());
    std::vector<QString> offered;
    for (const auto& [id, name] : frame.partyChoices())
        offered.push_back(id);
    EXPECT_EQ(offered, (std::vector<QString>{QStringLiteral("cust-1"), QStringLiteral("cust-2")}));
    SearchableDropdownCore* picker = frame.partyPicker();
    ASSERT_TRUE(picker);
    auto* clear = frame.findChild<QToolButton*>(QStringLiteral("reportPickClear"));
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->isHidden());

    struct Case {
        const char* typed;
        QString customer; // the filter after leaving the field; empty: every customer
        std::size_t rows;
        bool note;
    };
    const Case cases[] = {
        {"cust-2", QStringLiteral("cust-2"), 1, false},
        {"nobody", QString(), 3, true},
        {"CUST-1", QStringLiteral("cust-1"), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInPicker(frame, *picker, QString::fromLatin1(c.typed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.filter().pickedId == c.customer && !frame.pickNote()->isHidden() == c.note; }, 3000))
            << frame.filter().pickedId.toStdString();
        ASSERT_TRUE(settled(frame));
        EXPECT_EQ(saleRows(), c.rows);
        EXPECT_EQ(clear->isHidden(), c.customer.isEmpty());
        if (c.note)
            EXPECT_EQ(frame.pickNote()->text(), locFormat("reportScreensNoCustomerMatch", {QString::fromLatin1(c.typed)}));
        if (c.customer == QLatin1String("cust-2")) {
            frame.exportAs({.isCsv = true});
            ASSERT_TRUE(QTest::qWaitFor([&] { return !writer->documents.empty(); }, 5000));
            EXPECT_TRUE(writer->documents.back().subtitleLines.contains(locFormat("gstr1CustomerLine", {QStringLiteral("cust-2")})))
                << writer->documents.back().subtitleLines.join(QLatin1Char('|')).toStdString();
        }
    }
    // The clear button: every customer again.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(frame.filter().pickedId.isEmpty());
    EXPECT_TRUE(picker->lineEdit()->text().isEmpty());
    EXPECT_TRUE(clear->isHidden());
    ASSERT_TRUE(settled(frame));
    EXPECT_EQ(saleRows(), 3u);
}

// The counter-wise report's terminal picker offers the company's active terminals, narrows the
// day to the one chosen (the export says which), and a name matching no terminal goes back to
// every terminal, said in the note line.
TEST_F(ReportScreens, CounterWiseTerminalPickerNarrowsTheDay)
{
    const QString t0 = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    for (auto [id, name, active] : {std::tuple{"T1", "Counter 1", 1}, std::tuple{"T2", "Counter 2", 1}, std::tuple{"T3", "Old Counter", 0}})
        database->customStatement(QStringLiteral("INSERT INTO pos_terminals (id, company_id, name, warehouse_id, is_active, created_at, updated_at) "
                               "VALUES ('%1', '%2', '%3', 'wh-1', %4, '%5', '%5')")
                    .arg(QString::fromLatin1(id), kCompany, QString::fromLatin1(name))
                    .arg(active)
                    .arg(t0));
    for (auto [number, terminal] : {std::pair{"1", "T1"}, std::pair{"2", "T2"}, std::pair{"3", "T2"}}) {
        const QString id = saveSale(2, QString::fromLatin1(number), april(3), QStringLiteral("cust-1"), 118,
                                    {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
        database->customStatement(QStringLiteral("UPDATE sales SET is_pos_entry = 1, terminal_id = '%1' WHERE id = '%2'").arg(QString::fromLatin1(terminal), id));
    }
    const auto writer = keepWrittenFiles();

    ReportFrame frame(report_screens::declarationFor(ReportType::counterWiseSales));
    frame.resize(1366, 700);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_TRUE(settled(frame));
    frame.chooseDay(april(3, 0));
    ASSERT_TRUE(settled(frame));
    EXPECT_EQ(frame.model()->rowCount(), 2);
    EXPECT_EQ(frame.terminalChoices(), (std::vector<std::pair<QString, QString>>{{QStringLiteral("T1"), QStringLiteral("Counter 1")},
                                                                               {QStringLiteral("T2"), QStringLiteral("Counter 2")}}));
    SearchableDropdownCore* picker = frame.terminalPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->lineEdit()->placeholderText(), loc("reportScreensAllTerminals"));

    struct Case {
        const char* typed;
        QString terminal;
        int rows;
        bool note;
    };
    const Case cases[] = {
        {"Counter 2", QStringLiteral("T2"), 1, false},
        {"Nowhere", QString(), 2, true},
        {"counter 1", QStringLiteral("T1"), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInPicker(frame, *picker, QString::fromLatin1(c.typed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.filter().terminalId == c.terminal && !frame.pickNote()->isHidden() == c.note; }, 3000));
        ASSERT_TRUE(settled(frame));
        EXPECT_EQ(frame.model()->rowCount(), c.rows);
        if (c.note)
            EXPECT_EQ(frame.pickNote()->text(), locFormat("reportScreensNoTerminalMatch", {QString::fromLatin1(c.typed)}));
    }
    frame.exportAs({.isCsv = true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writer->documents.empty(); }, 5000));
    EXPECT_EQ(writer->documents.back().subtitleLines, QStringList{locFormat("posRptTerminalLine", {QStringLiteral("Counter 1")})});
    EXPECT_EQ(writer->documents.back().tables.front().rows.size(), 1u);
}

// The item picker reads the company's items when it is first used, not while the screen is
// built (a company may hold thousands); a read that fails then says so under the picker.
TEST_F(ReportScreens, TheItemPickerReadsItsItemsWhenFirstUsed)
{
    const auto shownName = [](const ReportFrame& frame, const QString& id) {
        for (const auto& [itemId, name] : frame.partyChoices())
            if (itemId == id)
                return name;
        return QString();
    };
    {
        ReportFrame frame(report_screens::declarationFor(ReportType::itemDetail));
        frame.resize(1366, 700);
        frame.show();
        QTest::qWait(20);
        database->customStatement(QStringLiteral("UPDATE items SET name = 'Renamed after opening' WHERE id = 'item-a'"));
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        frame.partyPicker()->lineEdit()->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.partyPicker()->shownLabels().contains(QStringLiteral("Renamed after opening")); }, 5000));
        EXPECT_EQ(shownName(frame, QStringLiteral("item-a")), QStringLiteral("Renamed after opening"));
    }

    ReportFrame frame(report_screens::declarationFor(ReportType::itemDetail));
    frame.resize(1366, 700);
    frame.show();
    auto* failure = frame.partyPicker()->findChild<QLabel*>(QStringLiteral("searchableDropdownError"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isHidden());
    SessionManager::setCompanyId(QString());
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.partyPicker()->lineEdit()->setFocus();
    (void)QTest::qWaitFor([&] { return !failure->isHidden(); }, 5000);
    SessionManager::setCompanyId(kCompany);
    EXPECT_FALSE(failure->isHidden());
    EXPECT_EQ(failure->text(), loc("reportScreensItemsFailed"));
    EXPECT_TRUE(frame.partyChoices().empty());
}

} // namespace
