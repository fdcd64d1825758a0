/*
 * Gives the item screen tests a signed-in owner, a seeded item shop and short ways to reach open
 * windows and stored stock. SetUp() only signs the owner in; a test calls start() itself before it
 * looks at pages, overlays or seeded stock. The lookups return null when nothing matches.
 */
#pragma once

#include "frame/frame_fixture.h"
#include "support/shop_seed.h"

#include "cubit/unit/unit_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "repositories/batch_repository.h"
#include "repositories/category_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "routes/navigator.h"
#include "widgets/common/modal_overlay.h"

#include "utils/startup_wait.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "db/app_database.h"
#include "repositories/unit_conversation_repository.h"
#include "db/tables/categories_table.h"

#include <QToolButton>

#include <QProcess>

// The signed-in owner of "Shree Traders" with two warehouses and the units Box and Pieces.
class ItemScreensTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        signInAsOwner();
    }

    MyApp& start()
    {
        MyApp& a = startSignedIn();
        test_support::seedItemShop(QDateTime::currentDateTime());
        return a;
    }

    // The content of the topmost modal layer of the window, as T.
    template <typename T>
    T* top()
    {
        const auto layers = ModalOverlay::openOverlays(app->mainWindow());
        // Walked from the back so the topmost layer wins; a layer that is closing can still be in
        // the list and is passed over.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if ((*it)->isClosing())
                continue;
            // T may be the content itself, which findChild() would not return, or a widget inside
            // it.
            if (auto* t = qobject_cast<T*>((*it)->content()))
                return t;
            if (auto* t = (*it)->content()->findChild<T*>())
                return t;
        }
        return nullptr;
    }

    template <typename T>
    T* page()
    {
        QWidget* p = app->navigator()->currentPage();
        return p ? p->findChild<T*>() : nullptr;
    }

    double stock(const QString& item, const QString& warehouse)
    {
        return getIt().get<WarehousesItemsRepository>()->getTotalAvailableStockForItem(item, warehouse);
    }

    qint64 count(const QString& sql, const QString& id)
    {
        const auto rows = getIt().get<AppDatabase>()->customSelect(sql, {db::toSql(id)});
        // The statement must name its result n and take the id as its one parameter; -1 tells a
        // missing row from a counted zero.
        return rows.empty() ? -1 : rows.front().readInt(QStringLiteral("n"));
    }
};
