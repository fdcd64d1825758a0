#pragma once

#include "cubit/document_list/document_list_controller.h"
#include "models/stored_codes.h"

#include <QIcon>
#include <QString>

#include <vector>

// The small line icons of the list actions.
enum class DocIcon { print, edit, more, del, copy, preview, history, payment, download, returnArrow, transform, receipt, cart,
                     send, check, cancel, merge, add, refresh, error, inbox, description };
QIcon docListIcon(DocIcon icon, int size, const QColor& color);
QPixmap docListPixmap(DocIcon icon, int size, const QColor& color);

// One entry of a row's action strip, "More actions" pop-up or context menu; a divider when
// `divider` is set.
struct DocumentAction {
    QString key;
    QString label;
    DocIcon icon = DocIcon::print;
    bool red = false;
    bool divider = false;
    bool operator==(const DocumentAction&) const = default;
};

// Which actions a row offers in each list, from the rights and the row.
class DocumentListMenus {
public:
    // The strip's buttons left to right, without the closing "More actions" button. Quotations'
    // "convert" key opens the small Convert menu (convertMenu()).
    static std::vector<DocumentAction> strip(DocumentKind kind, const DocumentListPermissions& p, const DocumentListRow& row);
    static std::vector<DocumentAction> moreActions(DocumentKind kind, const DocumentListPermissions& p, const DocumentListRow& row);
    static std::vector<DocumentAction> contextMenu(DocumentKind kind, const DocumentListPermissions& p, const DocumentListRow& row);
    static std::vector<DocumentAction> convertMenu(const DocumentListPermissions& p);

    // Quotation rules on the row's document.
    static bool quotationConvertible(DocumentStatus status)
    {
        return status == DocumentStatus::draft || status == DocumentStatus::sent || status == DocumentStatus::accepted;
    }
    static bool quotationDeletable(DocumentStatus status)
    {
        return status == DocumentStatus::draft || status == DocumentStatus::sent || status == DocumentStatus::rejected
            || status == DocumentStatus::expired;
    }
    static bool quotationEditable(DocumentStatus status) { return status != DocumentStatus::converted; }

    // The labels only (dividers as "-"), for tests and logs.
    static QStringList labels(const std::vector<DocumentAction>& actions);
};
