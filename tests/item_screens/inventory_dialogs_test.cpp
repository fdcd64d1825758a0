/*
 * Runs the add dialogs for categories, units and warehouses through one shared script, driven by a
 * table of cases. For each case a row count is taken first, then one dialog is submitted blank and
 * cancelled, and a second one is filled and submitted. The count must stay the same after the
 * first and rise by one after the second. A dialog may be destroyed once it closes, so closing is
 * watched through guarded pointers.
 */
#include "item_screens_fixture.h"

#include "composition/holders_from_registry.h"
#include "cubit/category/category_cubit.h"
#include "generated/app_localizations.h"
#include "screens/inventory/categories/category_screen.h"
#include "screens/inventory/units/unit_screen.h"
#include "screens/inventory/warehouses/warehouse_screen.h"
#include "screens/items/items_support.h"
#include "widgets/common/common_text_field.h"

#include <QComboBox>
#include <QPushButton>

#include <functional>

namespace {

class InventoryDialogsTest : public ItemScreensTest {
protected:
    // The dialog shown over the window, as the screens show it.
    QWidget* show(QWidget* dialog)
    {
        QCoro::Task<QVariant> shown = showInvDialog(app->mainWindow(), dialog, 600);
        // The task is kept in the fixture so that it outlives this call, as the dialog stays open
        // after show() returns.
        tasks.push_back(std::move(shown));
        QTest::qWait(50);
        return dialog;
    }
    // Matches the exact visible text, so callers pass the localized string. Returns null when no
    // button carries it.
    QPushButton* button(QWidget* dialog, const QString& text)
    {
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // A dialog whose overlay is already closing counts as closed, even while the widget still
    // exists.
    bool open(QWidget* dialog) { return ModalOverlay::of(dialog) && !ModalOverlay::of(dialog)->isClosing(); }

    std::vector<QCoro::Task<QVariant>> tasks;
};

// Each add dialog refuses a blank name with its message, "Cancel" closes it with nothing stored,
// and a filled one is stored and closes.
TEST_F(InventoryDialogsTest, AddDialogsRefuseABlankNameCancelStoresNothingAndAFilledOneIsStored)
{
    start();
    struct Case {
        const char* what;
        // A factory and not a widget, because each case needs two fresh dialogs: the cancelled one
        // cannot be used again.
        std::function<QWidget*()> make;
        const char* submit;
        const char* nameField;
        // Localization key, looked up with loc() before it is compared with the field's error
        // text.
        const char* message;
        const char* table;
        std::function<void(QWidget*)> fill;
    };
    const Case cases[] = {
        {"category", [] { return new AddCategoryDialog(getIt().get<CategoryCubit>()); }, "categorySubmit", "categoryName",
         "itemsEnterCategoryName", "categories",
         [](QWidget* d) { d->findChild<CommonTextField*>(QStringLiteral("categoryName"))->setText(QStringLiteral("Sweets")); }},
        {"unit", [] { return new AddUnitDialog(getIt().get<UnitCubit>()); }, "unitSubmit", "unitName", "itemsUnitNameRequired", "units",
         [](QWidget* d) {
             d->findChild<CommonTextField*>(QStringLiteral("unitName"))->setText(QStringLiteral("Kilogram"));
             d->findChild<CommonTextField*>(QStringLiteral("unitShortName"))->setText(QStringLiteral("kg"));
         }},
        {"warehouse", [] { return new WarehouseDialogDesktop(makeShared<WarehouseCubit>(), std::nullopt); }, "warehouseSave", "warehouseName",
         "itemsWarehouseNameRequired", "warehouses",
         [](QWidget* d) {
             d->findChild<CommonTextField*>(QStringLiteral("warehouseName"))->setText(QStringLiteral("Udhna Store"));
             d->findChild<QComboBox*>(QStringLiteral("warehouseType"))->setCurrentIndex(2);
             d->findChild<CommonTextField*>(QStringLiteral("warehouseLocation"))->setText(QStringLiteral("Udhna, Surat"));
         }},
    };
    for (const Case& c : cases) {
        // A table name cannot be bound as an SQL parameter, so it is put into the text from the
        // fixed cases above, while the company id is bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE company_id = ? AND deleted_at IS NULL").arg(QString::fromLatin1(c.table));
        // Later checks are relative to this count, so rows that were there before the case do not
        // matter.
        const qint64 before = count(sql, kCompanyId);

        QWidget* dialog = show(c.make());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(c.submit)), Qt::LeftButton);
        QTest::qWait(100);
        EXPECT_EQ(dialog->findChild<CommonTextField*>(QString::fromLatin1(c.nameField))->errorText(), loc(c.message)) << c.what;
        EXPECT_TRUE(open(dialog)) << c.what;
        QPushButton* cancel = button(dialog, loc("cancel"));
        ASSERT_NE(cancel, nullptr) << c.what;
        // Becomes null if closing deletes the dialog. The wait below then accepts either a deleted
        // widget or a closed overlay.
        QPointer<QWidget> gone(dialog);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return !gone || !open(gone); })) << c.what;
        EXPECT_EQ(count(sql, kCompanyId), before) << c.what;

        // The old pointer may dangle by now, so it is replaced before anything else uses it.
        dialog = show(c.make());
        c.fill(dialog);
        QPointer<QWidget> saved(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(c.submit)), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return !saved || !open(saved); }, 5000)) << c.what;
        EXPECT_EQ(count(sql, kCompanyId), before + 1) << c.what;
        QTest::qWait(50);
    }
}

} // namespace
