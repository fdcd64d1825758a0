#pragma once

#include "cubit/document_list/document_list_controller.h"

#include <QFrame>
#include <QPointer>

class AppDropdown;
class CommonDatePickerField;
class DesktopSearchField;
class QHBoxLayout;
class QPushButton;
template <typename T>
class CustomSearchableDropdownDesktop;

// An entry of the firm and warehouse pick lists.
struct DocListPick {
    QString id;
    QString label;
    bool operator==(const DocListPick&) const = default;
};

// The framed row of filters above a document list: search, the two days, warehouse, firm,
// status and "Reset Filters", as the list has them. Every choice goes to the controller, which
// stores it, returns to the first page and reloads; sync() shows the controller's values.
class DocumentListFilterBar : public QFrame {
    Q_OBJECT
public:
    explicit DocumentListFilterBar(DocumentListController* controller, QWidget* parent = nullptr);

    // Shows the controller's current filter values, firms and warehouses.
    void sync();

    DesktopSearchField* searchField() const { return m_search; }
    CommonDatePickerField* fromField() const { return m_from; }
    CommonDatePickerField* toField() const { return m_to; }
    CustomSearchableDropdownDesktop<DocListPick>* firmPicker() const { return m_firm; }
    CustomSearchableDropdownDesktop<DocListPick>* warehousePicker() const { return m_warehouse; }
    AppDropdown* statusPicker() const { return m_status; }
    QPushButton* resetButton() const { return m_reset; }

    // The entries offered, for tests.
    std::vector<DocListPick> firmEntries() const;
    std::vector<DocListPick> warehouseEntries() const;

private:
    void rebuildDates();

    QPointer<DocumentListController> m_c;
    QHBoxLayout* m_row;
    DesktopSearchField* m_search = nullptr;
    QWidget* m_dates = nullptr;
    CommonDatePickerField* m_from = nullptr;
    CommonDatePickerField* m_to = nullptr;
    CustomSearchableDropdownDesktop<DocListPick>* m_warehouse = nullptr;
    CustomSearchableDropdownDesktop<DocListPick>* m_firm = nullptr;
    AppDropdown* m_status = nullptr;
    QPushButton* m_reset = nullptr;
    std::optional<QDate> m_builtFrom;
    std::optional<QDate> m_builtTo;
};
