#pragma once

#include "models/write_refusal.h"

#include <QString>
#include <QtGlobal>

#include <map>
#include <vector>

// The one rule of what a batch can give: what a document takes of a batch, summed over all its
// picks of that batch and counted in the item's base unit to the thousandth, must not be more than
// the batch holds (with what the document itself had taken of it before and gives back first).
// The line-item grid checks it before a save, the save's write checks it again; both ask here,
// and both refuse in the same words (shortfalls).
namespace batch_rule {

// A quantity of the base unit in thousandths, rounded half away from zero.
qint64 milli(double quantity);

// One pick: `base` of the batch `batchId`, in the item's base unit.
struct Take {
    QString batchId;
    double base = 0.0;
};

// The ids of the batches (in the order of their first take) whose takes add up to more than
// `held` gives them (their quantity, plus what the document gives back); a batch `held` does not
// name holds nothing. Takes of 0 or less are no takes.
std::vector<QString> shortOf(const std::vector<Take>& takes, const std::map<QString, double>& held);

// A quantity in a line's unit in the base unit: one base unit is `rate` of the line's unit (the
// unit conversion's rate for a secondary unit, 1 for the base unit; 0 or less counts as 1).
double toBase(double quantity, double rate);

// One pick as its refusal names it: the batch's number, the item's name and how many of the
// picking line's unit make one base unit (the line's `base` is in the base unit).
struct Pick {
    QString batchId;
    double base = 0.0;
    QString batchNumber;
    QString itemName;
    double perBase = 1.0;
};

// The refusals of the batches short of their picks (shortOf), in the order of their first pick:
// 'Item "Milk" — batch "B2" has only 3 available, but 4 is entered.', both quantities in the unit
// of the line that picks the batch first, shown to the thousandth as the rule counts them.
std::vector<WriteRefusal> shortfalls(const std::vector<Pick>& picks, const std::map<QString, double>& held);

} // namespace batch_rule
