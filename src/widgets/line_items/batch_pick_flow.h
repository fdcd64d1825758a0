#pragma once

#include "cubit/order_item_table/order_item_table_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The steps around a row's batch picking that the desktop grid and the phone editors share; each
// shows the offer in its own dialog or sheet.
namespace batch_pick_flow {

// Loads what row `row` of `state` may pick from for `caller`. A load that throws hands the error
// toast's text to `loadFailed`; the state's refusal is said in an error toast. Nothing comes then,
// nor once `caller` or `state` went during the load.
QCoro::Task<std::optional<BatchPickOffer>> loadOffer(QPointer<QObject> caller, QPointer<OrderItemTableState> state, int row,
                                                     std::function<void(const QString& text)> loadFailed);
// A `loadFailed` for loadOffer that logs the text after `logTag` and says it while `caller` stands.
std::function<void(const QString& text)> logAndSay(QPointer<QObject> caller, QString logTag);
// Splits row `row` of `state` by the picked batches and says what changed; nothing picked (or no
// state left): nothing.
void applyPicks(OrderItemTableState* state, int row, const std::optional<std::vector<BatchModel>>& picks);

} // namespace batch_pick_flow
