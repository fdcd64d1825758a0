#pragma once

#include "widgets/line_items/prefix_text_field.h"

#include <QString>

// The prefix picker beside a document editor's number, wired to the editor state holder: a
// chosen prefix (other than the one held) proposes a new number, typed prefix text and an added
// prefix go to the holder. Nothing is sent while the screen redraws (`*rendering`). The picker
// starts on no prefix; the holder and the screen outlive the picker.
template <typename Cubit>
PrefixTextField::Options editorPrefixOptions(Cubit* cubit, const bool* rendering, qint64 prefixType)
{
    PrefixTextField::Options o;
    o.prefixType = prefixType;
    o.selectedPrefixId = QStringLiteral("NONE");
    o.onPrefixChanged = [cubit, rendering](const QString& id) {
        if (!*rendering && id != cubit->state().selectedPrefixId.value_or(QStringLiteral("NONE")))
            cubit->selectPrefix(id);
    };
    o.onPrefixTextChanged = [cubit, rendering](const QString& text) {
        if (!*rendering)
            cubit->setPrefixText(text);
    };
    o.onAddPrefix = [cubit](const QString& text) { cubit->addPrefix(text); };
    return o;
}
