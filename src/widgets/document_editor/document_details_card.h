#pragma once

#include "models/party_model.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"

#include <QDateTime>
#include <QFrame>

#include <functional>
#include <optional>
#include <vector>

class CommonDatePickerField;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// The first card of a desktop document editor: the party picker with the party's balance, the
// document number (with room for a prefix picker), the document and due dates and, on kinds that
// refer to an earlier document, its number and date. The editor hands the values on every redraw
// and hears every edit through the callbacks.
class DocumentDetailsCard : public QFrame {
    Q_OBJECT
public:
    struct Labels {
        QString title;
        QString partyHint;
        QString addNewParty;
        QString number;
        QString numberHint;
        QString orderDate;
        QString dueDate;
        QString referenceNo;
        QString referenceDate;
        bool showReference = false;
    };
    struct Callbacks {
        std::function<void(std::optional<PartyModel>)> partyChosen;
        std::function<void(const QString&)> partySearch;
        // Told what was typed in the party box when "Add New" was taken.
        std::function<void(const QString& typedName)> addParty;
        std::function<void(const QString&)> numberEdited;
        std::function<void(const QDateTime&)> orderDateChosen;
        std::function<void(const QDateTime&)> dueDateChosen;
        std::function<void(const QString&)> referenceNoEdited;
        std::function<void(const QDateTime&)> referenceDateChosen;
    };
    struct Values {
        std::vector<PartyModel> parties;
        std::optional<PartyModel> selectedParty;
        QString partyError;
        QString number;
        bool numberBusy = false;
        QDateTime orderDate;
        std::optional<QDateTime> dueDate;
        QString referenceNo;
        std::optional<QDateTime> referenceDate;
    };

    DocumentDetailsCard(Labels labels, Callbacks callbacks, QWidget* parent = nullptr);

    void setValues(const Values& values);
    // A control built around numberEdit() (a prefix picker with the field) in place of the plain
    // labelled field; the card owns it from then on.
    void setNumberControl(QWidget* control);
    // "Balanced" / "To Receive" / "To Pay" of the party, with the colour it is shown in.
    static std::pair<QString, QString> balanceLabel(const PartyModel& party);

    QLineEdit* numberEdit() const { return m_number; }
    CustomSearchableDropdownDesktop<PartyModel>* partyPicker() const { return m_party; }
    QWidget* dueDateField() const;
    QWidget* firstFocus() const;
    // The card's fields in keyboard order: party, number (with its prefix), dates, reference.
    std::vector<QWidget*> focusOrder() const;

private:
    Labels m_labels;
    Callbacks m_cb;
    CustomSearchableDropdownDesktop<PartyModel>* m_party;
    QLabel* m_balance;
    QHBoxLayout* m_numberRow;
    QWidget* m_numberSlot;
    QWidget* m_numberDefault;
    QLineEdit* m_number;
    CommonDatePickerField* m_orderDate;
    CommonDatePickerField* m_dueDate;
    QLineEdit* m_referenceNo = nullptr;
    CommonDatePickerField* m_referenceDate = nullptr;
};
