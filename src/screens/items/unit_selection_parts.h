#pragma once

#include "cubit/item/unit_selection_form.h"
#include "screens/items/items_support.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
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
// The conversion rate card: its heading and the scrolling list the rate rows go into.
QFrame* unitRateCard(QWidget* owner, QVBoxLayout*& list);

// Shows the unit holder's state in each pick row (pick list, status box): the lists once the
// units are loaded, else a spinner or `failure` in the status box.
void showUnitPickStatus(UnitSelectionForm::Status status, std::initializer_list<std::pair<QWidget*, QWidget*>> rows, const QString& failure);

// Draws the rate rows of the chosen pair into `list`, asking the holder for them the first time.
// `rate` is the typed rate's box while one is drawn (a holder that answers at once draws it again
// inside this call). A picked row calls `redraw`; a typed rate calls `typed`.
void drawUnitRates(UnitSelectionForm& form, QVBoxLayout* list, const UnitRateLook& look, QWidget* owner, QLineEdit*& rate,
                   std::function<void()> redraw, std::function<void()> typed);
