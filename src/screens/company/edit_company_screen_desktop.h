#pragma once

#include "cubit/company/company_edit_form.h"
#include "screens/company/company_edit_fields.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

template <typename T>
class CustomSearchableDropdownDesktop;

// The edit form of one top-level company in the side panel of the desktop frame: logo, name,
// e-mail, phone (shown only), industry type, address, state and GSTIN. Saving goes through the
// company holder; the panel closes with true once the company is stored.
class EditCompanyScreenDesktop : public QWidget, public CompanyEditFace<CustomSearchableDropdownDesktop<StateModel>> {
    Q_OBJECT
public:
    explicit EditCompanyScreenDesktop(CompanyModel company, QWidget* parent = nullptr);

    // Loads the states and the business categories (done once when first shown).
    void loadLists();
    // Checks the form and saves; the panel closes on success.
    QCoro::Task<void> save();
    // The company as the form would save it now.
    CompanyModel editedCompany() const;
    static std::optional<QString> checkGstin(const QString& text);

    CommonTextField* businessNameField() const { return m_fields.name; }
    CommonTextField* emailField() const { return m_fields.email; }
    CommonTextField* gstinField() const { return m_fields.gstin; }
    CommonTextField* addressField() const { return m_fields.location; }
    CustomSearchableDropdownDesktop<StateModel>* statePick() const { return m_statePick; }
    BusinessCategoryDropdown* categoryPick() const { return m_fields.category; }
    bool isCategoryFixed() const { return m_form.categoryFixed(); }
    const std::optional<StateModel>& selectedState() const { return m_form.state(); }

    // Opens the form for `company` in the right side panel over the window of `context`; true when saved.
    static QCoro::Task<bool> showPanel(QWidget* context, const CompanyModel& company);

protected:
    void showEvent(QShowEvent* event) override;
};
