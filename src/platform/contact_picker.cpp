#include "platform/contact_picker.h"

namespace {

ContactPicker*& installed()
{
    static ContactPicker* picker = nullptr;
    return picker;
}

} // namespace

QCoro::Task<std::optional<ContactPicker::Contact>> ContactPicker::pick()
{
    co_return std::nullopt;
}

ContactPicker& ContactPicker::instance()
{
    static ContactPicker none;
    return installed() ? *installed() : none;
}

void ContactPicker::install(ContactPicker* picker)
{
    installed() = picker;
}
