#include "wire_fixture.h"

#include "cubit/auth/auth_cubit.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/registration/registration_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/unit_repository.h"
#include "screens/auth/auth_screen_support.h"
#include "widgets/app_header.h"
#include "widgets/app_header_sync.h"
#include "widgets/common/common_snackbar.h"
#include "support/editor_holder_parts.h"

#include <QCoro/QCoroTask>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <set>

namespace {

const QString kPhone = QStringLiteral("9876543210");

// The standard GST slabs a new business must be able to bill with.
const double kSlabs[] = {0, 0.25, 3, 5, 12, 18, 28};

// The types of a group's components (1 IGST, 2 SGST, 3 CGST, 4 other) with their rates.
std::multiset<std::pair<qint64, double>> componentsOf(const TaxGroupModel& group, const std::vector<TaxRateModel>& rates)
{
    std::multiset<std::pair<qint64, double>> out;
    for (const QString& id : group.taxRates) {
        const auto it = std::find_if(rates.begin(), rates.end(), [&](const TaxRateModel& r) { return r.id == id; });
        out.insert(it == rates.end() ? std::pair<qint64, double>{-1, -1} : std::pair{it->type, it->rate});
    }
    return out;
}

class StandardMasterDataTest : public WireTest {
protected:
    void SetUp() override
    {
        WireTest::SetUp();
        AuthScreens::installAuthStartHooks();
    }
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        AuthCubit::setPullRunner({});
        WireTest::TearDown();
    }

    // Signs a new business up and in through the program's own holders; the sign-in runs the pulls.
    QString signUpNewBusiness()
    {
        RegistrationCubitPtr registration(getIt().create<RegistrationCubit>().release());
        waitForTask(registration->register_(std::nullopt, QStringLiteral("Asha Patel"), QString(), kPhone, QStringLiteral("Asha Stores"),
                                            QStringLiteral("24ABCDE1234F1Z5"), QStringLiteral("CG Road, Ahmedabad")));
        EXPECT_TRUE(std::holds_alternative<RegistrationSentOTP>(registration->state()));
        AuthCubitPtr auth(getIt().create<AuthCubit>().release());
        waitForTask(auth->loginRequest(kPhone));
        const QString code = server->lastOtp(kPhone).value_or(QString());
        waitForTask(auth->loginWithMobile(kPhone, code, false));
        EXPECT_TRUE(std::holds_alternative<AuthSuccess>(auth->state()));
        return SessionManager::getCompanyId().value_or(QString());
    }

    // Restarts the stand-in on the same folder and port, as a developer's restart would.
    void restartServer()
    {
        const quint16 port = server->port();
        server.reset();
        server = std::make_unique<testserver::TestServer>(folders.root() + QStringLiteral("/server"));
        ASSERT_EQ(server->listen(port), port);
    }

    // The stand-in's records of a type; shared reference data without a company.
    qsizetype serverRecords(const QString& type, const QString& companyId = QStringLiteral(""))
    {
        return server->store().records(type, companyId).size();
    }

    void putServerRecord(const char* type, const QString& companyId, nlohmann::ordered_json data)
    {
        testserver::ServerStore::Record r;
        r.type = QString::fromLatin1(type);
        r.id = QString::fromStdString(data["id"].get<std::string>());
        r.companyId = companyId;
        data["created_at"] = testserver::ServerStore::nowIso().toStdString();
        data["updated_at"] = data["created_at"];
        data["deleted_at"] = nullptr;
        r.data = std::move(data);
        server->store().putRecord(r);
    }

    // The header's "Sync Now", pressed and waited for.
    void pressSyncNow()
    {
        AppHeader header(nullptr);
        header.resize(1200, 40);
        header.show();
        QTest::mouseClick(header.syncButton(), Qt::LeftButton);
        ASSERT_TRUE(header.isSyncing());
        ASSERT_TRUE(waitFor([&] { return !header.isSyncing(); }, 20000));
        EXPECT_EQ(header.syncStatusText(), QString()); // no "Last sync failed"
    }
};

} // namespace

TEST_F(StandardMasterDataTest, ANewBusinessGetsTheGstGroupsOfEverySlabAndTheStandardUnits)
{
    const QString companyId = signUpNewBusiness();
    ASSERT_FALSE(companyId.isEmpty());

    const auto groups = getIt().get<TaxGroupRepository>()->getAll();
    const auto rates = getIt().get<TaxRateRepository>()->getAll();
    EXPECT_EQ(groups.size(), 14u);
    for (const double slab : kSlabs) {
        SCOPED_TRACE(slab);
        const QString percent = QString::number(slab) + QLatin1Char('%');
        // Within the state: CGST and SGST of half the slab each; to another state: IGST of the whole slab.
        std::vector<const TaxGroupModel*> intra, inter;
        for (const auto& g : groups) {
            if (g.rate != slab)
                continue;
            const auto parts = componentsOf(g, rates);
            if (parts == std::multiset<std::pair<qint64, double>>{{3, slab / 2}, {2, slab / 2}})
                intra.push_back(&g);
            else if (parts == std::multiset<std::pair<qint64, double>>{{1, slab}})
                inter.push_back(&g);
            else
                ADD_FAILURE() << g.name.toStdString() << " has components of no known kind";
        }
        ASSERT_EQ(intra.size(), 1u);
        ASSERT_EQ(inter.size(), 1u);
        EXPECT_EQ(intra.front()->name, QStringLiteral("GST@") + percent);
        EXPECT_EQ(inter.front()->name, QStringLiteral("IGST@") + percent);
    }
    std::vector<double> cess;
    for (const auto& r : rates)
        if (r.type == 4)
            cess.push_back(r.rate);
    std::sort(cess.begin(), cess.end());
    EXPECT_EQ(cess, (std::vector<double>{1, 3, 12, 15, 22}));

    // "Select Units" of a new company lists the standard units, read from the local database.
    auto units = getIt().get<UnitCubit>();
    waitForTask(units->getUnits());
    ASSERT_TRUE(std::holds_alternative<UnitLoaded>(units->state()));
    const auto& loaded = std::get<UnitLoaded>(units->state()).units;
    EXPECT_EQ(loaded.size(), 25u);
    std::map<QString, QString> byCode;
    for (const auto& u : loaded) {
        EXPECT_EQ(u.companyId, companyId);
        byCode[u.shortName] = u.name;
    }
    EXPECT_EQ(byCode[QStringLiteral("PCS")], QStringLiteral("Pieces"));
    EXPECT_EQ(byCode[QStringLiteral("KGS")], QStringLiteral("Kilograms"));
    EXPECT_EQ(byCode[QStringLiteral("LTR")], QStringLiteral("Litres"));
    EXPECT_EQ(byCode[QStringLiteral("BOX")], QStringLiteral("Box"));

    // A restart of the stand-in adds no second copy, on the server or through the next sync.
    const qsizetype serverUnits = serverRecords(QStringLiteral("unit"), companyId);
    EXPECT_EQ(serverUnits, 25);
    EXPECT_EQ(serverRecords(QStringLiteral("tax_group")), 14);
    EXPECT_EQ(serverRecords(QStringLiteral("tax_rate")), 26);
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        restartServer();
        EXPECT_EQ(serverRecords(QStringLiteral("unit"), companyId), serverUnits);
        EXPECT_EQ(serverRecords(QStringLiteral("tax_group")), 14);
        EXPECT_EQ(serverRecords(QStringLiteral("tax_rate")), 26);
        const AppHeaderSync::Outcome out = QCoro::waitFor(AppHeaderSync::run());
        EXPECT_EQ(out.kind, AppHeaderSync::Outcome::Kind::succeeded) << out.error.toStdString();
        EXPECT_EQ(getIt().get<TaxGroupRepository>()->getAll().size(), 14u);
        EXPECT_EQ(getIt().get<TaxRateRepository>()->getAll().size(), 26u);
        EXPECT_EQ(getIt().get<UnitRepository>()->getUnitsByCompany(companyId).size(), 25u);
    }
}

TEST_F(StandardMasterDataTest, SyncNowBringsNewTaxGroupsAndUnitsIntoTheOpenListsAtOnce)
{
    const QString companyId = signUpNewBusiness();
    ASSERT_FALSE(companyId.isEmpty());

    // What an open item form and an open bill hold: the tax groups of the holder and of the
    // grid, and the unit list with a search typed into it.
    std::unique_ptr<TaxGroupCubit> taxGroups = getIt().create<TaxGroupCubit>();
    waitForTask(taxGroups->fetchTaxGroups());
    ASSERT_EQ(std::get<TaxGroupLoaded>(taxGroups->state()).taxGroups.size(), 14u);
    OrderItemTableState grid(OrderItemTableParams{}, gridParts());
    grid.start();
    ASSERT_TRUE(waitFor([&] { return grid.taxGroups().has_value(); }));
    ASSERT_EQ(grid.taxGroups()->size(), 14u);
    auto units = getIt().get<UnitCubit>();
    waitForTask(units->getUnits());
    units->searchUnits(QStringLiteral("gross"));
    ASSERT_TRUE(std::get<UnitLoaded>(units->state()).units.empty());

    // The server gets a new slab and a new unit after the program started.
    putServerRecord("tax_rate", QString(), {{"id", "rate-cgst-20"}, {"name", "CGST@20%"}, {"type", 3}, {"rate", 20.0}});
    putServerRecord("tax_rate", QString(), {{"id", "rate-sgst-20"}, {"name", "SGST@20%"}, {"type", 2}, {"rate", 20.0}});
    putServerRecord("tax_group", QString(), {{"id", "group-gst-40"}, {"name", "GST@40%"}, {"rate", 40.0},
                                             {"tax_rates", {"rate-cgst-20", "rate-sgst-20"}}});
    putServerRecord("unit", companyId, {{"id", "unit-gross"}, {"company_id", companyId.toStdString()}, {"name", "Gross"},
                                        {"short_name", "GRS"}, {"version", 1}});

    pressSyncNow();

    const auto hasNewGroup = [](const std::vector<TaxGroupModel>& list) {
        return std::any_of(list.begin(), list.end(), [](const TaxGroupModel& g) {
            return g.id == QStringLiteral("group-gst-40") && g.name == QStringLiteral("GST@40%") && g.rate == 40.0;
        });
    };
    ASSERT_TRUE(waitFor([&] { return std::get_if<TaxGroupLoaded>(&taxGroups->state()) != nullptr; }));
    const auto& held = std::get<TaxGroupLoaded>(taxGroups->state()).taxGroups;
    EXPECT_EQ(held.size(), 15u);
    EXPECT_TRUE(hasNewGroup(held));
    ASSERT_TRUE(grid.taxGroups());
    EXPECT_EQ(grid.taxGroups()->size(), 15u);
    EXPECT_TRUE(hasNewGroup(*grid.taxGroups()));

    // The unit list shows the new unit under the search still typed, and all 26 without it.
    ASSERT_TRUE(std::holds_alternative<UnitLoaded>(units->state()));
    const auto& found = std::get<UnitLoaded>(units->state()).units;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().shortName, QStringLiteral("GRS"));
    units->searchUnits(QString());
    EXPECT_EQ(std::get<UnitLoaded>(units->state()).units.size(), 26u);
}
