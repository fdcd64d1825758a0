#include "app/screen_openers_setup.h"

#include "screens/company/add_company_form.h"
#include "screens/company/edit_company_screen_desktop.h"
#include "screens/company/mobile/company_screen_mobile.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "screens/items/mobile/new_item_opener.h"
#include "widgets/common/screen_openers.h"

void installScreenOpeners()
{
    static const bool installed = [] {
        ScreenOpeners::Openers o;
        o.newItemForm = [](QWidget* context) { return openNewItemForm(context); };
        o.newItemPage = [](QWidget* context) { return openNewItemPage(context); };
        o.addCompany = [](QWidget* context) { return AddCompanyForm::showDialog(context); };
        o.editCompany = [](QWidget* context, const CompanyModel& company) {
            return EditCompanyScreenDesktop::showPanel(context, company);
        };
        o.companyList = []() -> QWidget* { return new CompanyScreenMobile; };
        o.quickCreateMenu = [](QWidget* context) { CommonMenuWidget::showMenu(context); };
        ScreenOpeners::install(std::move(o));
        return true;
    }();
    (void)installed;
}
