#pragma once

#include "cubit/auth/auth_cubit.h"
#include "cubit/registration/registration_cubit.h"
#include "cubit/watch_handle.h"
#include "models/auth/business_category_model.h"

#include <QWidget>

#include <vector>

class CommonTextField;
class CustomButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "/registration": registers a new business (desktop layout). The form validates only when
// "Register" is pressed; a registration the server accepted opens "/otp_verify" with the number
// and the sign-up flag.
class RegistrationScreen : public QWidget {
    Q_OBJECT
public:
    explicit RegistrationScreen(QWidget* parent = nullptr);

    RegistrationCubit* cubit() const { return m_cubit.get(); }
    const std::vector<BusinessCategoryModel>& categories() const { return m_categories; }

private:
    void retranslateUi();
    void loadCategories();
    bool validateForm();
    void onSubmit();
    void render();

    RegistrationCubitPtr m_cubit;
    AuthCubitPtr m_authCubit;
    std::vector<BusinessCategoryModel> m_categories;
    WatchHandle m_categoriesWatch;
    QLabel* m_title;
    QLabel* m_haveAccount;
    QPushButton* m_loginLink;
    CommonTextField* m_name;
    CommonTextField* m_phone;
    CommonTextField* m_email;
    CommonTextField* m_companyName;
    CommonTextField* m_gst;
    CommonTextField* m_address;
    QLabel* m_industryLabel;
    QComboBox* m_industry;
    QLabel* m_industryError;
    QCheckBox* m_terms;
    QLabel* m_agree;
    QPushButton* m_termsLink;
    CustomButton* m_register;
    QString m_submittedMobile;
};
