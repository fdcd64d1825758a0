#pragma once

#include "cubit/company/company_edit_form.h"
#include "screens/company/company_edit_fields.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class AppBarSaveButton;
class BusinessCategoryDropdown;
class CommonTextField;
class ImageSelectorWidget;
template <typename T>
class CustomSearchableDropdownMobile;

// The phone page that edits one top-level company: a "Business Details" card (logo, name,
// e-mail, phone shown only, industry type, address, state) and a "Tax Details" card (GSTIN), with
// Save in the page bar. It keeps the desktop panel's rules (the shared company form); it also
// checks the GSTIN and tells the server when the logo was removed. The page closes with true once
// the company is stored; a failed save keeps it open with the edits.
class EditCompanyScreenMobile : public QWidget, public CompanyEditFace<CustomSearchableDropdownMobile<StateModel>> {
    Q_OBJECT
public:
    explicit EditCompanyScreenMobile(CompanyModel company, QWidget* parent = nullptr);

    // Pushes the page over the navigator around `context`; true when the company was saved.
    static QCoro::Task<bool> open(QWidget* context, CompanyModel company);

    QString title() const;
    AppBarSaveButton* saveButton() const { return m_saveButton; }
    QCoro::Task<void> save();
    const CompanyEditForm& form() const { return m_form; }

    CommonTextField* businessNameField() const { return m_fields.name; }
    CommonTextField* emailField() const { return m_fields.email; }
    CommonTextField* phoneField() const { return m_fields.phone; }
    CommonTextField* addressField() const { return m_fields.location; }
    CommonTextField* gstinField() const { return m_fields.gstin; }
    BusinessCategoryDropdown* categoryPick() const { return m_fields.category; }
    CustomSearchableDropdownMobile<StateModel>* statePick() const { return m_statePick; }
    ImageSelectorWidget* logoPick() const { return m_fields.logo; }

protected:
    void showEvent(QShowEvent* event) override;
    // A tap beside the fields takes the focus (and the keyboard) away.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void loadLists();

    AppBarSaveButton* m_saveButton;
};
