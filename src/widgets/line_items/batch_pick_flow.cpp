#include "widgets/line_items/batch_pick_flow.h"

#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"

#include <exception>

namespace batch_pick_flow {

QCoro::Task<std::optional<BatchPickOffer>> loadOffer(QPointer<QObject> caller, QPointer<OrderItemTableState> state, int row,
                                                     std::function<void(const QString& text)> loadFailed)
{
    BatchPickOffer offer;
    try {
        QCoro::Task<BatchPickOffer> preparing = state->prepareBatchPick(row);
        offer = co_await std::move(preparing);
    } catch (const std::exception& e) {
        loadFailed(QStringLiteral("Error loading batches: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
    if (!caller || !state)
        co_return std::nullopt;
    if (offer.error) {
        CommonSnackbar::showError(*offer.error);
        co_return std::nullopt;
    }
    co_return offer;
}

std::function<void(const QString& text)> logAndSay(QPointer<QObject> caller, QString logTag)
{
    return [caller, logTag](const QString& text) {
        loggerDavuveZaz().error(logTag + text);
        if (caller)
            CommonSnackbar::showError(text);
    };
}

void applyPicks(OrderItemTableState* state, int row, const std::optional<std::vector<BatchModel>>& picks)
{
    if (!state || !picks || picks->empty())
        return;
    if (const auto message = state->applyBatchPicks(row, *picks))
        CommonSnackbar::showSuccess(*message);
}

} // namespace batch_pick_flow
