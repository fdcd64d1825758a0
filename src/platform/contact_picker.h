#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The device's contact picker: the user picks one contact from the address book. Phones have
// one; this Linux build has none (hasPicker() is false and screens hide the button). Tests
// install their own.
class ContactPicker {
public:
    struct Contact {
        QString fullName;
        QStringList phoneNumbers; // in the order the address book keeps them
    };

    virtual ~ContactPicker() = default;
    // Whether this platform can pick a contact at all.
    virtual bool hasPicker() const { return false; }
    // The picked contact; none when the user cancelled or there is no picker. May throw when the
    // picker fails (callers ignore the failure).
    virtual QCoro::Task<std::optional<Contact>> pick();

    static ContactPicker& instance();
    // Installs `picker` as the process-wide one (not owned); nullptr restores the default.
    static void install(ContactPicker* picker);
};
