#pragma once

#include "cubit/company/company_cubit.h"
#include "cubit/company/company_edit_form.h"
#include "generated/app_localizations.h"
#include "screens/company/company_category_pick.h"
#include "composition/service_locator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BusinessCategoryDropdown;
class CommonTextField;
class ImageSelectorWidget;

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

// What the desktop panel and the phone page of the company form hold and do alike: the form, its
// fields and state pick (`StatePick`, the face's searchable dropdown of states), the lists shown
// once read, and the save. Each face names the fields its callers reach.
template <class StatePick>
class CompanyEditFace {
protected:
    explicit CompanyEditFace(CompanyModel company)
        : m_form(std::move(company), std::shared_ptr<CompanyCubit>(getIt().create<CompanyCubit>().release()))
    {
    }

    CompanyEditForm::Texts texts() const { return m_fields.texts(); }
    // The states read, with the company's own chosen.
    void showStates()
    {
        m_statePick->setItems(m_form.states());
        if (m_form.state())
            m_statePick->setSelectedItem(m_form.state());
    }
    // Reads the business categories and, when they are read, shows them in a new pick.
    void showCategories()
    {
        if (m_form.loadCategories())
            m_fields.category = replaceCategoryPick(m_form, m_fields.category);
    }
    // Once the fields' checks pass and no save runs, hands the edits to the form; `close` runs
    // after a save while `face` is still shown.
    QCoro::Task<void> saveEdits(QWidget* face, bool sendLogoRemoval, std::function<void()> close)
    {
        if (m_saving)
            co_return;
        if (!m_fields.validate())
            co_return;
        m_saving = true;
        QPointer<QWidget> self(face);
        auto task = m_form.save(texts(), sendLogoRemoval);
        const bool saved = co_await std::move(task);
        if (!self)
            co_return;
        m_saving = false;
        if (saved)
            close();
    }

    CompanyEditForm m_form;
    bool m_loaded = false;
    bool m_saving = false;
    CompanyEditFields m_fields;
    StatePick* m_statePick = nullptr;
};
