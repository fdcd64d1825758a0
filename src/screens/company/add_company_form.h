#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class CommonTextField;

// The one-field form that names a new company: "Company Name" (a name of blanks is refused),
// "Cancel" and "Save". Save hands the trimmed name to `onSubmit`.
class AddCompanyForm : public QWidget {
    Q_OBJECT
public:
    explicit AddCompanyForm(std::function<void(const QString& name, QWidget* form)> onSubmit, QWidget* parent = nullptr);

    CommonTextField* nameField() const { return m_name; }
    void submit();
    static std::optional<QString> checkName(const QString& text);

    // Opens the form in the "Add Company" dialog over the window of `context` and adds the company
    // through the company holder. True when a company was added (the session works in it then);
    // false when the dialog was cancelled or closed.
    static QCoro::Task<bool> showDialog(QWidget* context);

private:
    std::function<void(const QString&, QWidget*)> m_onSubmit;
    CommonTextField* m_name;
};
