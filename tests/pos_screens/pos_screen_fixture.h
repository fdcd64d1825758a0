#pragma once

#include "frame/frame_fixture.h"
#include "support/shop_keys.h"

#include "cubit/item/item_cubit.h"
#include "cubit/pos/pos_cubit.h"
#include "cubit/pos_terminal/pos_terminal_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "db/app_database.h"
#include "support/shop_seed.h"
#include "support/shop_toasts.h"
#include "repositories/account_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/party_repository.h"
#include "repositories/pos_terminal_repository.h"
#include "repositories/pos_terminal_session_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "db/tables/transaction_types_table.h"
#include "routes/navigator.h"
#include "screens/pos/desktop/pos_screen_desktop.h"
#include "screens/pos/desktop/widgets/pos_cart_panel.h"
#include "screens/pos/desktop/widgets/pos_payment_dialog.h"
#include "screens/pos/desktop/widgets/pos_product_grid.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos_terminal/pos_terminal_selection_screen.h"
#include "widgets/common/modal_overlay.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The real program against the stand-in, signed in as the owner of a shop with a warehouse, a
// cash and a UPI bank account, two coded items (Sugar "SUG-1" at 50, Milk "MLK-1" at 30), a
// customer and the terminal "Counter 1".
class PosScreensTest : public FrameTest {
protected:
    static inline const QString kTerminal = QStringLiteral("term-1");

    void SetUp() override
    {
        FrameTest::SetUp();
        signInAsOwner();
        test_support::seedCounterShop({.at = kT0,
                                       .defaultWarehouse = true,
                                       .bankDetails = OrderedJson{{"upi_id", "shree@hdfc"}, {"print_upi_qr_code", true}},
                                       .customerMobile = QStringLiteral("9876501234")});
        auto items = getIt().get<ItemCubit>();
        auto save = [&](const QString& name, const QString& code, double price, double qty) {
            ItemForm f{.name = name, .serialNo = code, .purchasePrice = price * 0.8, .sellingPrice = price,
                       .primaryUnitId = QStringLiteral("u-kg"), .warehouseId = QStringLiteral("wh-1"), .openingQuantity = qty,
                       .pricePerUnit = price * 0.8};
            waitForTask(items->saveItem(f));
            EXPECT_TRUE(std::holds_alternative<ItemSaved>(items->state()));
        };
        save(QStringLiteral("Sugar"), QStringLiteral("SUG-1"), 50, 100);
        save(QStringLiteral("Milk"), QStringLiteral("MLK-1"), 30, 0);
        PosTerminalModel t;
        t.id = kTerminal;
        t.companyId = kCompanyId;
        t.name = QStringLiteral("Counter 1");
        t.location = QStringLiteral("Front desk");
        t.warehouseId = QStringLiteral("wh-1");
        t.isDefault = true;
        t.createdAt = t.updatedAt = QDateTime::currentDateTimeUtc();
        getIt().get<PosTerminalRepository>()->insert(t);
        startSignedIn();
        EXPECT_TRUE(waitFor([] { return getIt().get<StaffPermissionService>()->isInitialized(); }));
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
    static void type(const QString& text) { test_support::typeAtFocus(text, 20); }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { test_support::keyAtFocus(k, m, 20); }

    template <typename T>
    T* find(const QString& name = QString()) const
    {
        return app->mainWindow()->findChild<T*>(name);
    }
    // A visible child of the window with the name (the list of cards is rebuilt, older copies wait
    // for deletion).
    template <typename T>
    T* visible(const QString& name) const
    {
        for (T* w : app->mainWindow()->findChildren<T*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // Opens the selection screen the way the menu does.
    PosTerminalSelectionScreen* openSelection()
    {
        app->navigator()->pushNamed(QStringLiteral("/pos_terminal_selection"));
        PosTerminalSelectionScreen* s = nullptr;
        EXPECT_TRUE(waitFor([&] {
            s = find<PosTerminalSelectionScreen>();
            return s && visible<QWidget>(QStringLiteral("posTerminalCard"));
        }));
        return s;
    }

    // Starts a session on Counter 1 with `cash` by keys alone and waits for the POS tab.
    PosScreenDesktop* startSessionByKeys(const QString& cash)
    {
        openSelection();
        EXPECT_TRUE(waitFor([&] { return focused() && focused()->objectName() == QStringLiteral("posStartSession"); }));
        key(Qt::Key_Space);
        EXPECT_TRUE(waitFor([&] { return focused() && focused()->parentWidget() && find<QWidget>(QStringLiteral("posSessionOpenDialog")); }));
        key(Qt::Key_A, Qt::ControlModifier);
        type(cash);
        key(Qt::Key_Return);
        PosScreenDesktop* pos = nullptr;
        EXPECT_TRUE(waitFor([&] {
            pos = find<PosScreenDesktop>();
            return pos && pos->isVisible() && std::holds_alternative<PosLoaded>(posCubit(pos)->state()) && focused() == pos->scanField();
        }, 15000));
        return pos;
    }
    static std::shared_ptr<PosCubit> posCubit(PosScreenDesktop* pos)
    {
        auto* screen = qobject_cast<PosScreen*>(pos->parentWidget());
        return screen ? screen->cubit() : nullptr;
    }
    static const PosLoaded* loaded(PosScreenDesktop* pos) { return std::get_if<PosLoaded>(&posCubit(pos)->state()); }
    static double quantityOf(PosScreenDesktop* pos, const QString& name)
    {
        if (const PosLoaded* l = loaded(pos))
            for (const auto& line : l->cartItems)
                if (line.item.name == name)
                    return line.quantity;
        return 0;
    }
    std::optional<PosTerminalSessionModel> session()
    {
        return getIt().get<PosTerminalSessionRepository>()->getActiveSession(kTerminal);
    }
    qint64 posSales()
    {
        return getIt()
            .get<AppDatabase>()
            ->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM sales WHERE is_pos_entry = 1 AND deleted_at IS NULL"))
            .front()
            .readInt(QStringLiteral("n"));
    }
    bool toastSays(const QString& text) const { return test_support::toastSays(text); }
};
