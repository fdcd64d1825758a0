#pragma once

#include <QWidget>

// A box layout of type `Layout` on `owner` (none for a layout to be nested in another) without
// margins, its entries `spacing` apart: the plain column or row most panels are built of.
template <typename Layout>
Layout* bareLayout(QWidget* owner, int spacing)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}
