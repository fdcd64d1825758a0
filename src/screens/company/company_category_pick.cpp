/*
 * Builds a new category dropdown from the form's present list and choice and swaps it for the old
 * one.
 */
#include "screens/company/company_category_pick.h"

#include "cubit/company/company_edit_form.h"
#include "generated/app_localizations.h"
#include "widgets/common/business_category_dropdown.h"

#include <QLayout>

BusinessCategoryDropdown* replaceCategoryPick(CompanyEditForm& form, BusinessCategoryDropdown* current)
{
    BusinessCategoryDropdown::Options co;
    co.categories = form.categories();
    co.selectedCategory = form.category();
    co.label = loc("authIndustryType");
    co.enabled = !form.categoryFixed();
    // Holds the form by reference, so the form must outlive the pick.
    co.onChanged = [&form](const BusinessCategoryModel& c) { form.pickCategory(c); };
    auto* pick = new BusinessCategoryDropdown(co, current->parentWidget());
    pick->setObjectName(current->objectName());
    // replaceWidget hands over the old layout item, which must be deleted here.
    if (QLayout* l = current->parentWidget()->layout())
        if (QLayoutItem* old = l->replaceWidget(current, pick))
            delete old;
    current->deleteLater();
    return pick;
}
