#pragma once

#include "models/company_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The forms and pages that shared widgets open. A widget names no screen: the composition
// (app/screen_openers_setup) installs here what each opening shows, before the first page is
// built. An opening that nobody installed shows nothing.
class ScreenOpeners {
public:
    // Completes with the new item's id once its form closed after a save; none without one.
    using ItemForm = std::function<QCoro::Task<std::optional<QString>>(QWidget* context)>;

    struct Openers {
        // The item form a document's line grid opens for an item that does not exist yet, for
        // the window's width.
        ItemForm newItemForm;
        // The phone item form as an inner page whatever the width (the phone editors' cards).
        ItemForm newItemPage;
        // The form that adds a company over `context`: true when one was added.
        std::function<QCoro::Task<bool>(QWidget* context)> addCompany;
        // The edit panel of `company` over `context`, completing when it closes (true when saved).
        std::function<QCoro::Task<bool>(QWidget* context, const CompanyModel& company)> editCompany;
        // The list of the user's companies that the phone app bar shows in its sheet.
        std::function<QWidget*()> companyList;
        // The quick-create menu over `context` (the phone menu's middle entry).
        std::function<void(QWidget* context)> quickCreateMenu;
    };

    static void install(Openers openers);
    static const Openers& installed();

    // The installed item forms; none when nothing is installed.
    static QCoro::Task<std::optional<QString>> openNewItemForm(QWidget* context);
    static QCoro::Task<std::optional<QString>> openNewItemPage(QWidget* context);
};
