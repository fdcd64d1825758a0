/*
 * Starts the program in its phone layout on a seeded company and gives item tests the means to
 * open the phone form, save items and check the outcome. startItems comes first, because the other
 * helpers work on the registry, database and page stack of the started program. openForm leaves
 * the holders, the pending task and the form in shared members that later helpers and TearDown
 * use. Saving goes through ItemCubit, while checks read the database with plain SQL.
 */
#pragma once

#include "composition/holders_from_registry.h"
#include "phone_frame/phone_frame_fixture.h"

#include "utils/startup_wait.h"
#include "cubit/item/item_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "db/app_database.h"
#include "repositories/item_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "screens/items/items_support.h"
#include "support/shop_seed.h"
#include "screens/items/mobile/item_form_mobile.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"

#include <QTest>

// The real program in the phone layout at 390 x 844, signed in as the owner of "Shree Traders",
// with the warehouses "Main Godown Surat" (default) and "Ring Road Shop" (or the first alone) and
// the units Box and Pieces.
class PhoneItemsTest : public PhoneFrameTest {
protected:
    MyApp& startItems(bool oneWarehouse = false)
    {
        MyApp& a = startPhone();
        const QDateTime now = QDateTime::currentDateTime();
        for (auto [id, name, def] : {std::tuple{"wh-main", "Main Godown Surat", true}, std::tuple{"wh-shop", "Ring Road Shop", false}}) {
            if (oneWarehouse && !def)
                continue;
            WarehouseModel w;
            w.id = QString::fromLatin1(id);
            w.companyId = kCompanyId;
            w.name = QString::fromUtf8(name);
            w.type = def ? 1 : 2;
            w.isDefault = def;
            w.createdAt = w.updatedAt = now;
            getIt().get<WarehouseRepository>()->insertWarehouse(w);
        }
        for (auto [id, name, shortName] : {std::tuple{"u-box", "Box", "box"}, std::tuple{"u-pcs", "Pieces", "pcs"}}) {
            UnitModel u{.id = QString::fromLatin1(id), .companyId = kCompanyId, .name = QString::fromLatin1(name),
                        .shortName = QString::fromLatin1(shortName), .createdAt = now, .updatedAt = now};
            getIt().get<UnitRepository>()->insertUnit(u);
        }
        // The units went in through the repository, past UnitCubit, so its state is reset after
        // the last insert; anything it held from before would be stale.
        getIt().get<UnitCubit>()->resetUnitState();
        return a;
    }

    // Pushes the phone form as the lines and lists do; the form on top once it shows.
    ItemFormMobile* openForm(std::optional<ItemWithRelational> existing = std::nullopt,
                             std::optional<UnitConversationWithUnit> conversion = std::nullopt)
    {
        holders = itemHoldersFromRegistry(true);
        // Read before the push, so that the wait below has a fixed mark: from depth 1 it waits for
        // depth 2.
        const int depth = nav()->depth();
        opening.emplace(ItemFormMobile::open(nav()->currentPage(), holders, std::move(existing), std::move(conversion)));
        // EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value; if the top page is of another type, the caller gets null.
        EXPECT_TRUE(waitFor([&] { return nav()->depth() == depth + 1; }));
        form = qobject_cast<ItemFormMobile*>(nav()->currentPage());
        EXPECT_NE(form, nullptr);
        QTest::qWait(20);
        return form;
    }

    // An item saved through the holder: `opening` in stock beside batches of `batchQuantities`,
    // sold at 48, its opening stock priced at 40, and a slab of 10 at 44.
    QString storedItem(const QString& name, double opening, std::vector<double> batchQuantities, const QString& warehouse = QStringLiteral("wh-main"))
    {
        auto cubit = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
        ItemForm f{.name = name, .sellingPrice = 48, .warehouseId = warehouse, .openingQuantity = opening, .pricePerUnit = 40};
        int n = 0;
        for (double q : batchQuantities) {
            // Two quantities for "Rice" give the ids batch-Rice-1 and batch-Rice-2 with numbers
            // B-1 and B-2; the name in the id keeps batches of differently named items apart.
            ++n;
            f.batches.push_back(
                test_support::formBatch(QStringLiteral("batch-%1-%2").arg(name).arg(n), QStringLiteral("B-%1").arg(n), q, 50, 48, QDate(2027, 1, 1)));
        }
        f.wholesaleRows = {{{QStringLiteral("qty"), QStringLiteral("10")}, {QStringLiteral("price"), QStringLiteral("44")}}};
        waitForTask(cubit->saveItem(f));
        EXPECT_TRUE(std::holds_alternative<ItemSaved>(cubit->state())) << name.toStdString();
        cubit->close();
        // front() needs a row, so the save must have succeeded, and the name must be unique for
        // the id to be this item's.
        return getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT id FROM items WHERE name = ?"), {db::toSql(name)}).front().readText(QStringLiteral("id"));
    }
    // Needs the id of a stored item, since the lookup is dereferenced. The unit stays empty here;
    // a caller that needs it fills it in.
    ItemWithRelational record(const QString& id) { return {*getIt().get<ItemRepository>()->getSingleItem(id), std::nullopt, std::nullopt}; }
    CommonTextField* field(const char* name) const { return form->findChild<CommonTextField*>(QString::fromLatin1(name)); }

    QStringList toasts() const
    {
        QStringList out;
        if (auto* o = CommonSnackbar::overlay())
            for (auto* t : o->toasts())
                out << t->message();
        return out;
    }

    // The SQL must name its result n. An empty id runs it without bindings, otherwise the id fills
    // its one placeholder; -1 means no row came back, which differs from a count of 0.
    qint64 count(const QString& sql, const QString& id = QString())
    {
        const auto rows = id.isEmpty() ? getIt().get<AppDatabase>()->customSelect(sql) : getIt().get<AppDatabase>()->customSelect(sql, {db::toSql(id)});
        return rows.empty() ? -1 : rows.front().readInt(QStringLiteral("n"));
    }
    qint64 items() { return count(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE company_id = ?"), kCompanyId); }
    QString onlyItemId()
    {
        return getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT id FROM items")).front().readText(QStringLiteral("id"));
    }

    void TearDown() override
    {
        // Toasts and the item holder go before the base class takes the program down;
        // holders.items is empty in a test that opened no form.
        CommonSnackbar::closeAll();
        if (holders.items)
            holders.items->close();
        PhoneFrameTest::TearDown();
    }

    ItemHolders holders;
    // Held here so the task outlives openForm, which returns while the form is still on the stack.
    std::optional<QCoro::Task<bool>> opening;
    ItemFormMobile* form = nullptr;
};
