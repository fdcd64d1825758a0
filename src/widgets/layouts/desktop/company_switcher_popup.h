#pragma once

#include "models/company_model.h"

#include <QWidget>

#include <functional>
#include <memory>

class CompanySwitchCubit;
class QVBoxLayout;

// The company switcher over the whole window: a card listing the companies (business name, the
// customer count and a radio mark on the current one) under the sidebar header. A tap outside the
// card closes it without any change.
class CompanySwitcherPopup : public QWidget {
    Q_OBJECT
public:
    CompanySwitcherPopup(QWidget* window, QPoint anchor, std::function<void(const CompanyModel&)> onChosen,
                         std::function<void()> onClose);

    QWidget* card() const { return m_card; }
    // "Add Company" on top of the list (shown when given); a tap on a row outside its radio mark
    // edits that company (when given; otherwise the row chooses it).
    void setOnAddCompany(std::function<void()> onAdd);
    void setOnEditCompany(std::function<void(const CompanyModel&)> onEdit);
    std::shared_ptr<CompanySwitchCubit> cubit() const { return m_cubit; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();

    std::shared_ptr<CompanySwitchCubit> m_cubit;
    std::function<void(const CompanyModel&)> m_onChosen;
    std::function<void()> m_onClose;
    std::function<void()> m_onAdd;
    std::function<void(const CompanyModel&)> m_onEdit;
    QWidget* m_card;
    QVBoxLayout* m_list;
    QPoint m_anchor;
};
