#pragma once

#include "models/company_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class CompanySwitchCubit;
class QVBoxLayout;

// The company list of the phone's company sheet: the title "Company" with "Add Company", then
// one card per company (name, customer count, a selection mark on the current one). The mark
// picks the company; the rest of a card opens the company's edit form. Picking or adding a
// company first asks the open pages whether they may be left (an editor with unsaved input
// asks the user), then switches the session and closes the sheet with true; when a page stays,
// or the switch fails (error toast), nothing changes and the sheet stays open.
class CompanyScreenMobile : public QWidget {
    Q_OBJECT
public:
    explicit CompanyScreenMobile(QWidget* parent = nullptr);
    ~CompanyScreenMobile() override;

    std::shared_ptr<CompanySwitchCubit> cubit() const { return m_cubit; }
    // Completes with true when the company became the current one.
    QCoro::Task<bool> pick(CompanyModel company);
    QCoro::Task<void> addCompany();
    QCoro::Task<void> editCompany(CompanyModel company);

private:
    void render();
    // Whether a company may be added or edited now: not while one is being switched to, and only
    // with the right to; false also when the screen went meanwhile.
    QCoro::Task<bool> mayChangeNow();

    std::shared_ptr<CompanySwitchCubit> m_cubit;
    QVBoxLayout* m_list;
    bool m_busy = false;
};
