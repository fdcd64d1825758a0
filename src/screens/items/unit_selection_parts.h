#pragma once

#include "cubit/item/unit_selection_form.h"
#include "screens/items/items_support.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// What differs between the rate rows of the desktop picker and the phone page.
struct UnitRateLook {
    int rowMargin = 2;
    int fieldWidth = 110;
    // The least height of a radio button and a rate box (a finger's); 0 for none.
    int touchHeight = 0;
    // The failure line starts with this and the holder's message; a phone wraps it.
    QString errorPrefix;
    bool wrapError = false;
};

// Takes every item out of `layout`; its widgets go later.
void clearUnitLayout(QLayout* layout);
QLabel* unitBoldLabel(const QString& text);

// Adds a unit pick row to the unit card: its icon, `pick` and the status box beside it (returned).
QWidget* addUnitPickRow(QVBoxLayout* cardColumn, QWidget* card, InvIcon icon, QWidget* pick, bool primary, Qt::Alignment iconAlignment = {});
// The "Delete" (shown only where the choice offers it) and "Save" buttons side by side in `row`,
// `height` tall with corners of `radius`.
void addUnitButtons(QHBoxLayout* row, QWidget* parent, const UnitChoice& choice, int height, int radius, QPushButton*& del,
                    QPushButton*& save);
// The conversion rate card: its heading and the scrolling list the rate rows go into.
QFrame* unitRateCard(QWidget* owner, QVBoxLayout*& list);

// Shows the unit holder's state in each pick row (pick list, status box): the lists once the
// units are loaded, else a spinner or `failure` in the status box.
void showUnitPickStatus(UnitSelectionForm::Status status, std::initializer_list<std::pair<QWidget*, QWidget*>> rows, const QString& failure);

// Shows the unit holder's state in the primary and secondary pick rows of either layout, the
// lists with the chosen units once loaded. The first time it asks the holder for the units and
// returns false: the holder's answer draws again.
template <typename PickList>
bool showUnitPicks(UnitSelectionForm& form, PickList* primary, QWidget* primaryStatus, PickList* secondary, QWidget* secondaryStatus,
                   const QString& failure)
{
    const auto status = form.unitStatus();
    showUnitPickStatus(status, {{primary, primaryStatus}, {secondary, secondaryStatus}}, failure);
    // Asked after both lists are drawn: the holder answers at once, and its answer draws again
    // (asked inside the loop, the second list was drawn from the state before the answer).
    if (status == UnitSelectionForm::Status::initial) {
        form.requestUnits();
        return false;
    }
    if (status == UnitSelectionForm::Status::loaded) {
        setIdPickEntries(primary, form.unitEntries(), form.choice().primaryUnitId);
        setIdPickEntries(secondary, form.unitEntries(), form.choice().secondaryUnitId);
    }
    return true;
}

// Draws the rate rows of the chosen pair into `list`, asking the holder for them the first time.
// `rate` is the typed rate's box while one is drawn (a holder that answers at once draws it again
// inside this call). A picked row calls `redraw`; a typed rate calls `typed`.
void drawUnitRates(UnitSelectionForm& form, QVBoxLayout* list, const UnitRateLook& look, QWidget* owner, QLineEdit*& rate,
                   std::function<void()> redraw, std::function<void()> typed);
