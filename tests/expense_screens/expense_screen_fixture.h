#pragma once

#include "money_screens/money_screen_fixture.h"

#include "cubit/account/account_cubit.h"
#include "cubit/expense/expense_cubit.h"
#include "cubit/expense_category/expense_category_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "generated/app_localizations.h"
#include "platform/file_dialogs.h"
#include "platform/ui_host.h"
#include "composition/auth_registrations.h"
#include "services/staff_permission_service.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/modal_overlay.h"
#include "support/modal_layers.h"
#include "support/shop_seed.h"
#include "support/shop_toasts.h"
#include "support/shop_ui_host.h"
#include "support/staff_seed.h"

#include <QDir>
#include <QTest>

// A signed-in owner with the money fixture's accounts, the current financial year, the two system
// expense categories, scripted file dialogs and a recording UI host.
class ExpenseScreenTest : public MoneyScreenTest {
protected:
    void SetUp() override
    {
        MoneyScreenTest::SetUp();
        storeCompanyForSignIn();
        addUser(QStringLiteral("admin"));
        test_support::seedFinancialYear(QDateTime::currentDateTimeUtc());
        waitForTask(getIt().get<StaffPermissionService>()->initialize());
        addCategory(QStringLiteral("direct"), QStringLiteral("Direct Expense"), std::nullopt, true);
        addCategory(QStringLiteral("indirect"), QStringLiteral("Indirect Expense"), std::nullopt, true);
        UiHost::install(&host);
        FileDialogs::install(&dialogs);
        window.resize(1366, 768);
        CommonSnackbar::setHost(&window);
    }
    void TearDown() override
    {
        for (auto* o : ModalOverlay::openOverlays(&window))
            o->closeWith();
        QTest::qWait(5);
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        CommonSnackbar::setHost(nullptr);
        FileDialogs::install(nullptr);
        UiHost::install(nullptr);
        MoneyScreenTest::TearDown();
    }

    void addUser(const QString& type) { test_support::storeUser(kCompany, kUser, type); }
    // Signs the user in again as a staff member whose role grants only `keys`.
    void becomeStaff(const QStringList& keys) { test_support::becomeClerk(kCompany, kUser, QStringLiteral("Expenses"), keys); }
    void addCategory(const QString& id, const QString& name, std::optional<QString> parent, bool system = false)
    {
        test_support::seedExpenseCategory(
            {.id = id, .companyId = kCompany, .name = name, .parentCategoryId = std::move(parent), .isSystem = system, .createdBy = kUser});
    }
    std::shared_ptr<ExpenseCubit> expenseCubit() { return std::shared_ptr<ExpenseCubit>(getIt().create<ExpenseCubit>().release()); }
    std::shared_ptr<AccountCubit> accountCubit() { return std::shared_ptr<AccountCubit>(getIt().create<AccountCubit>().release()); }
    QStringList toasts(ToastCard::Kind kind) const { return test_support::toastMessages(kind); }
    std::vector<ExpenseModel> liveExpenses() { return repo<ExpenseRepository>()->getPaginatedExpenses(std::nullopt, std::nullopt, kCompany); }
    // The dialog of the topmost modal layer, once it shows.
    template <typename T>
    T* topDialog()
    {
        return test_support::topModal<T>(&window, 50);
    }

    test_support::RecordingUiHost host;
    ScriptedFileDialogs dialogs;
    QWidget window;
};
