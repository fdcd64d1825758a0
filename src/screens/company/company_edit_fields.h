#pragma once

#include "cubit/company/company_edit_form.h"
#include "generated/app_localizations.h"

#include <memory>
#include <optional>

class BusinessCategoryDropdown;
class CommonTextField;
class ImageSelectorWidget;
class QWidget;

// The fields of the company form, shared by the desktop panel and the phone page; each face lays
// them out its own way. `touch` gives the text fields the phone's touch height.
struct CompanyEditFields {
    ImageSelectorWidget* logo = nullptr;
    CommonTextField* name = nullptr;
    CommonTextField* email = nullptr;
    CommonTextField* phone = nullptr;
    BusinessCategoryDropdown* category = nullptr;
    CommonTextField* location = nullptr;
    CommonTextField* gstin = nullptr;

    // Makes the logo pick and the fields from the name to the address in `parent`, in this (the
    // tab) order, filled from the form.
    void makeDetails(CompanyEditForm& form, int logoHeight, bool touch, QWidget* parent);
    // Makes the GSTIN field in `parent`.
    void makeGstin(const CompanyEditForm& form, bool touch, QWidget* parent);
    CompanyEditForm::Texts texts() const;
    // Checks the name, the e-mail and the GSTIN, each showing its own error; true when all pass.
    bool validate() const;
};

// The state pick of the company form, `Pick` being the desktop or the phone searchable dropdown
// of states: a choice goes to the form and shows in the pick.
template <class Pick>
Pick* makeCompanyStatePick(CompanyEditForm& form, QWidget* parent)
{
    auto pick = std::make_shared<Pick*>(nullptr);
    typename Pick::Options so;
    so.itemLabel = [](const StateModel& s) { return s.name; };
    so.onChanged = [&form, pick](std::optional<StateModel> s) {
        form.pickState(s);
        (*pick)->setSelectedItem(std::move(s));
    };
    so.config.labelText = loc("msState");
    so.config.hintText = loc("msSelectState");
    *pick = new Pick(so, parent);
    (*pick)->setObjectName(QStringLiteral("editCompanyState"));
    return *pick;
}
