#include "pos/pos_fixture.h"
#include "composition/money_holders.h"

#include "composition/holders_from_registry.h"
#include "cubit/document_list/document_list_controller.h"
#include "repositories/sale_repository.h"
#include "cubit/item/item_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/reports/party_report_cubit.h"
#include "composition/editor_registrations.h"
#include "composition/party_reports_registrations.h"
#include "generated/app_localizations.h"
#include "platform/ui_host.h"
#include "support/wait_and_shots.h"
#include "support/editor_holder_parts.h"

namespace {

// Keeps the toasts that code below the screens asks for.
class RecordingHost : public UiHost {
public:
    bool hasCurrentScreen() const override { return true; }
    void showError(const QString& message, bool) override { errors << message; }
    void showInfo(const QString& message) override { infos << message; }
    QStringList errors, infos;
};

QString repeated(const QString& piece, int times)
{
    QString out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// What a search gave in one list: whether it loaded (no error), how many rows, the error's text.
struct Outcome {
    bool loaded = false;
    qint64 rows = 0;
    QString error;
};

class LongSearchText : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        registerPartyReportServices(getIt());
        registerEditorServices(getIt());
        UiHost::install(&host);
    }
    void TearDown() override
    {
        UiHost::install(nullptr);
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        PosTest::TearDown();
    }

    Outcome items(const QString& text)
    {
        ItemCubit h(itemStoresOf(getIt()));
        waitForTask(h.setSearchQuery(text));
        if (const auto* s = std::get_if<PaginatedItemsLoaded>(&h.state()))
            return {true, qint64(s->rows.size()), {}};
        if (const auto* e = std::get_if<PaginatedItemsError>(&h.state()))
            return {false, 0, e->message};
        return {};
    }
    Outcome parties(const QString& text)
    {
        const auto holder = makePartyCubit(getIt());
        PartyCubit& h = *holder;
        waitForTask(h.init(1));
        waitForTask(h.searchParties(text));
        if (const auto* s = std::get_if<PartyLoaded>(&h.state()))
            return {true, qint64(s->partyList.size()), {}};
        if (const auto* e = std::get_if<PartyFailure>(&h.state()))
            return {false, 0, e->errorMessage};
        return {};
    }
    Outcome documents(const QString& text)
    {
        DocumentListController c(DocumentKind::saleBill, listParts(), [](const QStringList&) { return true; });
        c.start();
        EXPECT_TRUE(test_support::waitFor([&] { return c.view().phase == DocumentListView::Phase::loaded; }));
        c.setSearchText(text);
        EXPECT_TRUE(test_support::waitFor([&] { return c.view().phase == DocumentListView::Phase::loaded || c.view().phase == DocumentListView::Phase::failure; }));
        const DocumentListView v = c.view();
        return {v.phase == DocumentListView::Phase::loaded, v.totalCount, v.error};
    }
    Outcome partyReport(const QString& text)
    {
        auto h = getIt().create<PartyReportCubit>();
        waitForTask(h->updateSearchQuery(text));
        if (const auto* s = std::get_if<PartyReportLoaded>(&h->state()))
            return {true, s->totalCount, {}};
        if (const auto* e = std::get_if<PartyReportError>(&h->state()))
            return {false, 0, e->message};
        return {};
    }
    Outcome pos(const QString& text)
    {
        auto h = loadedPos();
        waitForTask(h->searchProducts(QStringLiteral("wh-1"), text));
        const auto* s = std::get_if<PosLoaded>(&h->state());
        // A failed search puts the catalogue back as it was, without the search; a text of NULs
        // alone is no search.
        const bool empty = QString(text).remove(QChar(u'\0')).isEmpty();
        if (!s || s->searchQuery.has_value() == empty)
            return {false, 0, QStringLiteral("the search was not applied")};
        return {true, qint64(s->products.size()), {}};
    }

    RecordingHost host;
};

} // namespace

// Very long search texts and a NUL inside one: every list loads (no raw database error), a text
// past the limit is searched by its first characters and the user is told so once in a toast in
// their language; a text at the limit and a NUL say nothing, and the NUL does not hide a match.
TEST_F(LongSearchText, EveryListSearchesLongTextsAndNulsAndSaysWhenTheTextWasCut)
{
    // A bill for the document list's search to test its rows against.
    SaleModel bill = saleHeader(2, 118, QStringLiteral("41"));
    bill.id = QStringLiteral("sale-41");
    bill.createdAt = bill.orderDate;
    repo<SaleRepository>()->insert(bill);
    struct Case {
        const char* name;
        QString text;
        bool cut;
        // Rows found in the item list, the party list and the point-of-sale catalogue (-1: none
        // expected in particular).
        int items, parties;
    };
    const QString nul(QChar(u'\0'));
    const std::vector<Case> cases = {
        {"100,000 percent signs", repeated(QStringLiteral("%"), 100000), true, 0, 0},
        {"100,000 letters", QStringLiteral("item-a") + repeated(QStringLiteral("a"), 99994), true, 0, 0},
        {"30,000 Devanagari letters", repeated(QStringLiteral("कि"), 15000), true, 0, 0},
        {"500 characters, the limit", repeated(QStringLiteral("_"), 500), false, 0, 0},
        {"a NUL inside a name", QStringLiteral("item") + nul + QStringLiteral("-a"), false, 1, -1},
        {"a NUL inside a party", QStringLiteral("cust") + nul + QStringLiteral("-1"), false, -1, 1},
        {"only a NUL", nul, false, 3, -1},
    };
    const std::vector<std::pair<const char*, std::function<Outcome(const QString&)>>> lists = {
        {"items", [this](const QString& t) { return items(t); }},
        {"parties", [this](const QString& t) { return parties(t); }},
        {"sale bills", [this](const QString& t) { return documents(t); }},
        {"party report", [this](const QString& t) { return partyReport(t); }},
        {"point of sale", [this](const QString& t) { return pos(t); }},
    };
    for (const Case& c : cases) {
        for (const auto& [list, search] : lists) {
            SCOPED_TRACE(std::string(c.name) + " in " + list);
            host.infos.clear();
            host.errors.clear();
            const Outcome o = search(c.text);
            EXPECT_TRUE(o.loaded) << o.error.toStdString();
            EXPECT_FALSE(o.error.contains(QStringLiteral("too complex")) || o.error.contains(QStringLiteral("unterminated")))
                << o.error.toStdString();
            EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
            if (c.cut)
                EXPECT_EQ(host.infos, QStringList{QStringLiteral("The search text is too long: only its first 500 characters are searched.")});
            else
                EXPECT_TRUE(host.infos.isEmpty()) << host.infos.join(QLatin1Char('\n')).toStdString();
            if (std::string(list) == "items" && c.items >= 0)
                EXPECT_EQ(o.rows, c.items);
            if (std::string(list) == "parties" && c.parties >= 0)
                EXPECT_EQ(o.rows, c.parties);
        }
    }
    // The toast speaks the interface language.
    for (const auto& [language, start] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("hi"), QStringLiteral("खोज का पाठ")}, {QStringLiteral("gu"), QStringLiteral("શોધનું લખાણ")},
             {QStringLiteral("mr"), QStringLiteral("शोधाचा मजकूर")}}) {
        LocalizationX::instance().setLocale(language);
        host.infos.clear();
        EXPECT_TRUE(parties(repeated(QStringLiteral("x"), 600)).loaded);
        ASSERT_EQ(host.infos.size(), 1);
        EXPECT_TRUE(host.infos[0].startsWith(start) && host.infos[0].contains(QStringLiteral("500"))) << host.infos[0].toStdString();
    }
}
