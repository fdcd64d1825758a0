#pragma once

#include "models/company_model.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommonTextField;
class FirmCubit;
class ImageSelectorWidget;
class QLabel;
class QVBoxLayout;
class SearchField;
template <typename T>
class CustomSearchableDropdownDesktop;

// One entry of the firm list: the main company (badge, no delete, no tap) or a firm.
class FirmDesktopCard : public QFrame {
    Q_OBJECT
public:
    FirmDesktopCard(const CompanyModel& firm, bool isMainCompany, std::function<void()> onTap, std::function<void()> onDelete,
                    QWidget* parent = nullptr);
    QString title() const;
    // The title as drawn: cut with an ellipsis when the card is too narrow for all of it.
    QString shownTitle() const;

protected:
    void mouseReleaseEvent(class QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    QLabel* m_title;
};

// The main company and its firms with a search bar: add, edit and delete (deletion behind the
// passcode). One holder for as long as the list is shown; it reloads when first shown and after
// every change, keeping the search that the box shows.
class FirmScreenDesktop : public QWidget {
    Q_OBJECT
public:
    // `embedded`: shown inside another page's card (no margins of its own, the card's white).
    explicit FirmScreenDesktop(QWidget* parent = nullptr, bool embedded = false);
    std::shared_ptr<FirmCubit> cubit() const { return m_cubit; }
    SearchField* searchField() const { return m_search; }
    const std::vector<FirmDesktopCard*>& cards() const;
    QCoro::Task<void> openForm(std::optional<CompanyModel> firm);
    QCoro::Task<void> deleteFirm(QString firmId);
    // Reads the list again for the text in the search box.
    void reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();

    std::shared_ptr<FirmCubit> m_cubit;
    SearchField* m_search;
    QWidget* m_listHost;
    QVBoxLayout* m_list;
    std::vector<FirmDesktopCard*> m_cards;
    QString m_query;
    bool m_loadedOnce = false;
};

// The add and edit form of one firm, on a holder of its own. Closes its side panel with true
// after a save; a failed save keeps the entries.
class AddFirmScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit AddFirmScreenDesktop(std::optional<CompanyModel> firm, QWidget* parent = nullptr);
    std::shared_ptr<FirmCubit> cubit() const { return m_cubit; }
    // Runs the checks and hands the firm over; false when a check failed.
    bool save();
    // The GSTIN check of the firm form: empty passes; otherwise the whole text as typed.
    static bool isValidGstin(const QString& text);

    CommonTextField* nameField() const { return m_name; }
    CommonTextField* phoneField() const { return m_phone; }
    CommonTextField* emailField() const { return m_email; }
    CommonTextField* addressField() const { return m_address; }
    CommonTextField* gstinField() const { return m_gstin; }
    CustomSearchableDropdownDesktop<StateModel>* statePicker() const { return m_state; }

private:
    void onState();

    std::optional<CompanyModel> m_firm;
    std::shared_ptr<FirmCubit> m_cubit;
    CommonTextField* m_name;
    CommonTextField* m_phone;
    CommonTextField* m_email;
    CommonTextField* m_address;
    CommonTextField* m_gstin;
    ImageSelectorWidget* m_logo;
    CustomSearchableDropdownDesktop<StateModel>* m_state;
    std::optional<QString> m_pickedLogo;
    std::optional<StateModel> m_pickedState;
    bool m_sent = false;
};
