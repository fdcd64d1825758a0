#include "widgets/common/screen_openers.h"

namespace {

ScreenOpeners::Openers& openers()
{
    static ScreenOpeners::Openers all;
    return all;
}

QCoro::Task<std::optional<QString>> noItemSaved()
{
    co_return std::nullopt;
}

} // namespace

void ScreenOpeners::install(Openers chosen)
{
    openers() = std::move(chosen);
}

const ScreenOpeners::Openers& ScreenOpeners::installed()
{
    return openers();
}

QCoro::Task<std::optional<QString>> ScreenOpeners::openNewItemForm(QWidget* context)
{
    return openers().newItemForm ? openers().newItemForm(context) : noItemSaved();
}

QCoro::Task<std::optional<QString>> ScreenOpeners::openNewItemPage(QWidget* context)
{
    return openers().newItemPage ? openers().newItemPage(context) : noItemSaved();
}
