#pragma once

#include "models/auth/business_category_model.h"
#include "models/company_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The edit form of one top-level company, the same behind the desktop side panel and the phone
// page: what its fields start with, the state and industry lists it offers, its checks and the
// copy of the company its save hands to the company holder. Only the widgets differ.
class CompanyCubit;

class CompanyEditForm {
public:
    // The five text fields as typed.
    struct Texts {
        QString businessName, email, phoneNo, location, gstin;
    };

    // `holder` reads the lists and stores the edits.
    CompanyEditForm(CompanyModel company, std::shared_ptr<CompanyCubit> holder);

    const CompanyModel& company() const { return m_company; }
    // What the text fields start with (absent values as empty text).
    Texts startTexts() const;

    // Reads the live states; the company's stored state is selected when one of them has its id.
    // A failed read leaves the list empty (logged); false then.
    bool loadStates();
    // Reads the business categories; the company's category (or, when it has none, the session's)
    // is selected and fixed when it is one of them. A failed read leaves the list empty.
    bool loadCategories();
    const std::vector<StateModel>& states() const { return m_states; }
    const std::optional<StateModel>& state() const { return m_state; }
    const std::vector<BusinessCategoryModel>& categories() const { return m_categories; }
    const std::optional<BusinessCategoryModel>& category() const { return m_category; }
    bool categoryFixed() const { return m_categoryFixed; }

    // The user's choice of state (none: cleared).
    void pickState(std::optional<StateModel> state);
    void pickCategory(BusinessCategoryModel category);
    // A new logo path, or empty text when the user removed the logo.
    void setLogo(const QString& path);
    const std::optional<QString>& logo() const { return m_logo; }
    bool logoRemoved() const { return m_logoRemoved; }

    static std::optional<QString> checkBusinessName(const QString& text);
    // Blank passes; otherwise the shared e-mail check of the trimmed text.
    static std::optional<QString> checkEmail(const QString& text);
    // Blank passes; otherwise the text as typed must be a GSTIN.
    static std::optional<QString> checkGstin(const QString& text);

    // The company as the form would save it: the typed texts trimmed, the state and category
    // chosen (the stored ones while the user chose none), the logo as it is now. A text field
    // left blank over a value the company never had keeps it absent.
    CompanyModel edited(const Texts& texts) const;
    // Hands the edited company to the company holder (with the logo removal when asked); true
    // when it was stored.
    QCoro::Task<bool> save(Texts texts, bool sendLogoRemoval);

private:
    std::shared_ptr<CompanyCubit> m_holder;
    CompanyModel m_company;
    std::optional<QString> m_logo;
    bool m_logoRemoved = false;
    std::vector<StateModel> m_states;
    std::optional<StateModel> m_state;
    bool m_stateTouched = false;
    std::vector<BusinessCategoryModel> m_categories;
    std::optional<BusinessCategoryModel> m_category;
    bool m_categoryFixed = false;
};
