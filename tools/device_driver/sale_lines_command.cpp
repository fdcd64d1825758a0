/*
 * Drives the sale editor and its line grid without a screen and prints the rows and totals they
 * arrive at. `run` builds both holders and links them in two directions: changed grid lines are
 * passed to the editor, and the editor reaches the grid through a view. The JSON steps are then
 * applied in order, with the event loop run after each so that queued work is done before the
 * next. The first step that cannot be applied ends the run and is reported by its number, counted
 * from 1. Saving happens only on request, after the rows and totals have been taken.
 */
#include "sale_lines_command.h"

#include "line_state_grid.h"

#include "utils/bounded_json.h"
#include "cubit/item/item_cubit.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "repositories/batch_repository.h"
#include "composition/service_locator.h"
#include "utils/amounts/amount_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace sale_lines_command {

namespace {

using Json = nlohmann::ordered_json;

// Runs the event loop for at least `ms` milliseconds. It does not stop early when no events are
// left, because work still on its way may post more.
void settle(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Lets a step give its value as text or as a number: "2.5" and 2.5 both come out as 2.5. Text is
// passed unchanged, so a step can imitate half-typed input such as "2.". A missing key or any
// other JSON type gives an empty text.
QString textOf(const Json& step, const char* key)
{
    const auto it = step.find(key);
    if (it == step.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number())
        return amounts::shortestReal(it->get<double>());
    return {};
}

// Adds to the shared row texts what only this command prints: the total as shown, whether it was
// typed by hand, and the batches picked for the row.
Json rowJson(const OrderItemTableState& state, int i)
{
    const GridRow& r = state.row(i);
    Json j = line_state_grid::rowTexts(state, i);
    // What the card's total field shows (a typed total stays as typed).
    j["shownTotal"] = r.line.total.toStdString();
    j["typedTotal"] = r.line.manualTotal;
    Json batches = Json::array();
    for (const auto& b : state.selectedBatchesOf(i))
        batches.push_back({{"id", b.id.toStdString()}, {"batchNumber", b.batchNumber.toStdString()}, {"quantity", b.quantity}});
    j["batches"] = batches;
    return j;
}

} // namespace

QString usage()
{
    return QStringLiteral("editor-lines sale '<json>': steps through the sale editor holder; prints row texts and totals.\n");
}

QCoro::Task<Output> run(QStringList arguments)
{
    Output out;
    if (arguments.size() != 2 || arguments[0] != QLatin1String("sale")) {
        out.json = {{"ok", false}, {"error", "usage: editor-lines sale '<json>'"}};
        co_return out;
    }
    // The steps must be an object because `value()` on any other JSON type throws.
    const auto parsed = bounded_json::parse(arguments[1].toStdString());
    if (!parsed || !parsed->is_object()) {
        out.json = {{"ok", false}, {"error", "the steps are not a JSON object"}};
        co_return out;
    }
    const Json& input = *parsed;
    // Fields of the wrong JSON type, an unknown missing-key case aside, surface as exceptions from
    // the JSON library and are answered by the handler at the end instead of leaving the
    // coroutine.
    try {
        SaleEditorOpening opening;
        opening.type = codeOf<DocumentType>(input.value("type", code(DocumentType::bill)));
        SaleEditorCubit editor(opening, std::move(*getIt().create<SaleEditorCubit::Parts>()));
        OrderItemTableParams params;
        params.type = opening.type;
        params.isSale = true;
        // Batches can be picked only on bills and return notes; for other document types the grid
        // is set up without that selection.
        params.enableBatchSelection = opening.type == DocumentType::bill || opening.type == DocumentType::returnNote;
        OrderItemTableState grid(params, std::move(*getIt().create<OrderItemTableState::Parts>()));
        // The callback holds the editor by reference. The grid is declared after the editor and so
        // is destroyed before it, which keeps the reference valid for the life of the grid.
        grid.setOnChanged([&editor](std::vector<DocumentLine> lines) { editor.rowsChanged(line_state_grid::editorLines(std::move(lines))); });
        line_state_grid::StateGrid<> view(grid);
        view.answerSaveWithoutBatches(input.value("withoutBatches", false));
        editor.setGrid(&view);
        // Has to finish before the next lines: the grid is given the warehouse the editor selected
        // while opening, and gets it before it starts.
        QCoro::Task<void> opening_ = editor.initialize();
        co_await std::move(opening_);
        grid.setWarehouse(editor.state().selectedWarehouse);
        grid.start();
        // The tax groups arrive through the event loop. The wait lasts up to 100 turns of 20 ms,
        // about two seconds, and then goes on without them; a later step naming a tax group is
        // refused in that case.
        for (int i = 0; i < 100 && !grid.taxGroups(); ++i)
            settle(20);
        // An id that matches no party leaves the selection as the opening made it.
        if (const QString party = textOf(input, "party"); !party.isEmpty()) {
            for (const auto& p : editor.state().parties)
                if (p.id == party)
                    editor.selectParty(p);
        }
        const Json steps = input.value("steps", Json::array());
        int index = 0;
        for (const Json& step : steps) {
            ++index;
            const int row = step.value("row", 0);
            // Only fills in the answer; each caller has to follow it with co_return, or the
            // remaining steps would still run.
            auto refuse = [&](const std::string& why) {
                out.exitCode = 1;
                out.json = {{"ok", false}, {"step", index}, {"error", why}};
            };
            // The first key that matches decides, and the rest of the step is ignored: a step with
            // both "item" and "qty" only chooses the item. To do both, give two steps.
            if (step.contains("addRow")) {
                grid.addNewRow();
            } else if (step.contains("priceMode")) {
                const int mode = step.value("priceMode", 2);
                // Set on both holders, since the editor and the grid each have to be told the
                // mode.
                editor.setPriceTaxType(mode);
                grid.setPriceTaxType(mode);
            } else if (step.contains("item")) {
                const QString id = textOf(step, "item");
                auto items = getIt().get<ItemCubit>();
                // The item is looked up in the selected warehouse, so the quantity available there
                // comes with it. `warehouse` and `ids` are named locals that live until the fetch
                // has been awaited.
                const std::optional<QString> warehouse = editor.state().selectedWarehouse ? std::optional<QString>(editor.state().selectedWarehouse->id) : std::nullopt;
                const std::vector<QString> ids{id};
                QCoro::Task<std::vector<ItemWithAvailableQuantity>> fetching = items->fetchItemsForOrderItemTable(1, warehouse, ids, 0);
                const auto found = co_await std::move(fetching);
                if (found.empty()) {
                    refuse("no item " + id.toStdString() + " in the warehouse");
                    co_return out;
                }
                grid.itemChosen(row, found.front());
            } else if (step.contains("qty")) {
                grid.qtyEdited(row, textOf(step, "qty"));
            } else if (step.contains("price")) {
                grid.priceEdited(row, textOf(step, "price"));
            } else if (step.contains("unit")) {
                grid.unitChosen(row, textOf(step, "unit"));
            } else if (step.contains("discPct")) {
                grid.discPctEdited(row, textOf(step, "discPct"));
            } else if (step.contains("discAmt")) {
                grid.discAmtEdited(row, textOf(step, "discAmt"));
            } else if (step.contains("total")) {
                grid.totalEdited(row, textOf(step, "total"));
            } else if (step.contains("taxGroup")) {
                const QString id = textOf(step, "taxGroup");
                std::optional<TaxGroupModel> group;
                if (grid.taxGroups())
                    for (const auto& g : *grid.taxGroups())
                        if (g.id == id)
                            group = g;
                // An empty id is allowed and clears the row's tax group; only an id that is given
                // but not found is refused.
                if (!group && !id.isEmpty()) {
                    refuse("no tax group " + id.toStdString());
                    co_return out;
                }
                grid.taxGroupChosen(row, group);
            } else if (step.contains("barcode")) {
                // Goes through the editor and not to a row of the grid, so "row" has no effect on
                // this step.
                QCoro::Task<void> lookup = editor.handleBarcodeSubmitted(textOf(step, "barcode"));
                co_await std::move(lookup);
            } else if (step.contains("batches")) {
                // All picks are gathered before the grid is touched, so an unknown batch refuses
                // the step without a part of it being applied.
                std::vector<BatchModel> picks;
                for (const Json& b : step["batches"]) {
                    const QString id = textOf(b, "id");
                    auto batch = getIt().get<BatchRepository>()->getById(id);
                    if (!batch) {
                        refuse("no batch " + id.toStdString());
                        co_return out;
                    }
                    // The stored quantity of the batch is replaced by the amount to take from it,
                    // 1 when the step gives none.
                    batch->quantity = b.value("quantity", 1.0);
                    picks.push_back(*batch);
                }
                grid.applyBatchPicks(row, picks);
            } else {
                refuse("unknown step");
                co_return out;
            }
            settle(20);
        }
        settle(30);
        Json rows = Json::array();
        const auto& shown = editor.state().orderItems;
        // Stops at the shorter of the two lists, so a grid row that the editor does not hold as a
        // line is not printed.
        for (int i = 0; i < grid.rowCount() && i < shown.size(); ++i)
            rows.push_back(rowJson(grid, i));
        Json totals = {{"subtotal", editor.subtotal()},     {"discount", editor.totalDiscount()}, {"tax", editor.totalTax()},
                       {"charges", editor.extraChargesAmount()}, {"roundOff", editor.roundOffAmount()}, {"total", editor.totalAmount()}};
        out.json = {{"ok", true}, {"rows", rows}, {"totals", totals}};
        out.exitCode = 0;
        if (input.value("save", false)) {
            // The signal is connected before the save starts, so messages shown during it are
            // collected too.
            QStringList errors;
            QObject::connect(&editor, &DocumentEditorCubitBase::errorShown, [&errors](const QString& e) { errors << e; });
            QCoro::Task<SaleEditorCubit::SaveResult> saving = editor.save(false);
            const auto result = co_await std::move(saving);
            const bool saved = result == SaleEditorCubit::SaveResult::savedAndLeave;
            out.json["saved"] = saved;
            // The list is also printed when the input mentions "withoutBatches", even if it is
            // empty, so that a caller who asked about it gets an answer either way.
            if (const QStringList unbatched = grid.rowsTakingNoBatch(); !unbatched.isEmpty() || input.contains("withoutBatches")) {
                Json names = Json::array();
                for (const QString& n : unbatched)
                    names.push_back(n.toStdString());
                out.json["noBatch"] = names;
            }
            if (editor.state().itemsError)
                errors << *editor.state().itemsError;
            if (saved)
                out.json["id"] = editor.savedSaleId().value_or(QString()).toStdString();
            else
                out.json["errors"] = errors.join(QStringLiteral("; ")).toStdString();
            // "ok" stays true after a failed save, because the steps themselves ran; "saved" and
            // the exit code tell the outcome of the save.
            out.exitCode = saved ? 0 : 1;
        }
        // The view and the grid are destroyed before the editor, so the editor has to let go of
        // its pointer first.
        editor.setGrid(nullptr);
        editor.close();
    } catch (const std::exception& e) {
        out.exitCode = 1;
        out.json = {{"ok", false}, {"error", e.what()}};
    }
    co_return out;
}

} // namespace sale_lines_command
