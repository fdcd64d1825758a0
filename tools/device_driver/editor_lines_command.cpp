/*
 * Plays a JSON description as edits on a live purchase editor and reports what the editor then
 * holds. run checks the arguments, passes the sale side on whole to sale_lines_command and looks
 * any other side up in a table of coroutines. runPurchase ties an editor cubit to an
 * OrderItemTableState: steps edit the line state, its change callback hands the rows to the
 * editor, and the row texts and totals are read back at the end. The grid and the callback are set
 * before the editor initializes, and the steps start after the wait for lists. All waiting is done
 * with timers, so a Qt event loop has to be running.
 */
#include "editor_lines_command.h"
#include "command_output.h"
#include "sale_lines_command.h"

#include "line_state_grid.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/item/item_cubit.h"
#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "repositories/party_repository.h"
#include "composition/service_locator.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>

using Json = nlohmann::ordered_json;

namespace editor_lines_command {
namespace {


// Numbers may be written with or without quotes: {"qty": 2.5} and {"qty": "2.5"} both give the
// text 2.5, since a value that is not a string is dumped as JSON. A missing key gives an empty
// text, so callers that must tell it from a given empty one test contains first.
QString qtext(const Json& j, const char* key)
{
    if (!j.contains(key))
        return {};
    const Json& v = j.at(key);
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

// Suspends until the timer's single timeout while the event loop goes on running. The timer lives
// in the coroutine's frame, so it outlasts the suspension. With 0 ms it still goes through the
// event loop once.
QCoro::Task<void> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// The editor's grid over the shared line state (what the phone section and the desktop adapter
// do for their widgets).
// The purchase side asks besides for the typed names to create and the batches drafted on rows.
class StateGrid : public line_state_grid::StateGrid<PurchaseEditorGrid> {
public:
    explicit StateGrid(OrderItemTableState& state) : line_state_grid::StateGrid<PurchaseEditorGrid>(state) {}

    std::vector<NewItemRequest> getNewItemsToCreate() const override { return m_state.getNewItemsToCreate(); }
    std::vector<std::optional<BatchModel>> getCreatedBatchPerRow() const override { return m_state.getCreatedBatchPerRow(); }
    // Rows travel only from the line state to the editor here, so rows the editor would put into
    // its grid at the start are dropped.
    void setInitialRows(const QList<DocumentLine>&, const std::vector<QString>&, const std::vector<std::optional<BatchModel>>&) override {}
};

// The rows the editor holds, as the grid it took them from shows them.
Json rowsOf(const OrderItemTableState& lines, qsizetype held)
{
    // The shorter of the two row counts wins: with three rows in the line state and two held by
    // the editor, rows 0 and 1 are printed.
    Json out = Json::array();
    for (int i = 0; i < lines.rowCount() && i < held; ++i)
        out.push_back(line_state_grid::rowTexts(lines, i));
    return out;
}

template <typename Editor>
Json totalsOf(const Editor& e)
{
    // The balance is worked out here from the received amount, not from the advance printed beside
    // it: a total of 1180 with 500 received gives 680.
    return Json{{"subtotal", e.subtotal()},       {"discount", e.totalDiscount()}, {"tax", e.totalTax()},
                {"roundOff", e.roundOffAmount()}, {"total", e.totalAmount()},      {"advance", e.advanceAmount()},
                {"balance", e.totalAmount() - e.totalReceivedAmount()}};
}

// One step on the line state: {"row": n} and one of item, qty, price, unit, discPct, discAmt,
// total, taxGroup, barcode, batch, priceTaxType.
template <typename Editor>
QCoro::Task<void> applyStep(Editor& editor, OrderItemTableState& lines, const Json& step)
{
    // A step without a row edits the first one. The fields below are applied in the order of this
    // code, whatever their order in the JSON, so {"qty": 2, "item": "A"} still chooses the item
    // before it keys the quantity. A step that needs another order has to be split in two.
    const int row = step.value("row", 0);
    // Returns a copy, so the choice stays usable when the list it was found in is reloaded.
    auto choiceOf = [&](const QString& id) -> std::optional<ItemChoice> {
        for (const auto& c : lines.itemChoices())
            if (c.item.item.id == id)
                return c;
        return std::nullopt;
    };
    if (step.contains("priceTaxType"))
        editor.setPriceTaxType(step.at("priceTaxType").get<qint64>());
    if (step.contains("item")) {
        const QString id = qtext(step, "item");
        auto choice = choiceOf(id);
        // The item may not be among the choices loaded so far. It is then asked for with its id as
        // the argument and looked up a second time, and only a second miss is an error.
        if (!choice) {
            QCoro::Task<void> loading = lines.loadItems(id);
            co_await std::move(loading);
            choice = choiceOf(id);
        }
        if (!choice)
            throw DeviceCommandError("Unknown item: " + text(id));
        lines.itemChosen(row, *choice);
    }
    if (step.contains("unit"))
        lines.unitChosen(row, qtext(step, "unit"));
    if (step.contains("qty"))
        lines.qtyEdited(row, qtext(step, "qty"));
    if (step.contains("price"))
        lines.priceEdited(row, qtext(step, "price"));
    if (step.contains("discPct"))
        lines.discPctEdited(row, qtext(step, "discPct"));
    if (step.contains("discAmt"))
        lines.discAmtEdited(row, qtext(step, "discAmt"));
    if (step.contains("total"))
        lines.totalEdited(row, qtext(step, "total"));
    if (step.contains("taxGroup")) {
        // An empty id may go on without a group, but an id that matches none of the loaded groups
        // stops the run. That includes the case where the groups have not been loaded.
        const QString id = qtext(step, "taxGroup");
        std::optional<TaxGroupModel> group;
        if (lines.taxGroups())
            for (const auto& g : *lines.taxGroups())
                if (g.id.value_or(QString()) == id)
                    group = g;
        if (!id.isEmpty() && !group)
            throw DeviceCommandError("Unknown tax group: " + text(id));
        lines.taxGroupChosen(row, group);
    }
    if (step.contains("barcode")) {
        // The barcode goes to the editor and not to a row of the line state, so the step's row
        // plays no part in it.
        QCoro::Task<void> scanning = editor.handleBarcodeSubmitted(qtext(step, "barcode"));
        co_await std::move(scanning);
    }
    if (step.contains("batch")) {
        const Json& b = step.at("batch");
        // An empty object is enough for a batch: it gets the id driver-batch, the number LOT-1 and
        // the quantity 0. The three prices are set only when given, which keeps a price left out
        // apart from a price of 0.
        BatchModel batch;
        batch.id = QString::fromStdString(b.value("id", std::string("driver-batch")));
        batch.batchNumber = QString::fromStdString(b.value("number", std::string("LOT-1")));
        batch.quantity = b.value("quantity", 0.0);
        if (b.contains("costPrice"))
            batch.costPrice = b.at("costPrice").get<double>();
        if (b.contains("mrp"))
            batch.mrp = b.at("mrp").get<double>();
        if (b.contains("sellingPrice"))
            batch.sellingPrice = b.at("sellingPrice").get<double>();
        // Only the form yyyy-MM-dd is read, and the result is midnight of that day. A missing key,
        // another form or an impossible day such as 2025-02-30 leaves the date unset without an
        // error.
        auto date = [&](const char* key) -> std::optional<QDateTime> {
            const QDate d = QDate::fromString(qtext(b, key), QStringLiteral("yyyy-MM-dd"));
            return d.isValid() ? std::optional<QDateTime>(QDateTime(d, QTime(0, 0))) : std::nullopt;
        };
        batch.manufacturingDate = date("manufacturingDate");
        batch.expiryDate = date("expiryDate");
        lines.applyCreatedBatch(row, batch);
    }
    // Gives the event loop a turn, so that work the edits have queued can run before the next step
    // or the final reading.
    QCoro::Task<void> settling = pause(0);
    co_await std::move(settling);
}

// The input is taken by value because the coroutine suspends many times and needs a copy of its
// own in its frame.
QCoro::Task<Json> runPurchase(Json input)
{
    PurchaseEditorOpening opening;
    opening.type = codeOf<DocumentType>(input.value("type", code(DocumentType::bill)));
    auto editor = std::make_unique<PurchaseEditorCubit>(opening, std::move(*getIt().create<PurchaseEditorCubit::Parts>()));
    OrderItemTableParams params;
    params.type = opening.type;
    params.isSale = false;
    // Batches are selected on the rows of a return note only; the batch options set further down
    // follow the same split.
    params.enableBatchSelection = opening.type == DocumentType::returnNote;
    OrderItemTableState lines(params, std::move(*getIt().create<OrderItemTableState::Parts>()));
    StateGrid grid(lines);
    grid.answerSaveWithoutBatches(input.value("withoutBatches", false));
    editor->setGrid(&grid);
    // The lambda holds the editor by reference. The editor is declared before the line state and
    // so destroyed after it, which keeps the reference valid for as long as the line state can
    // call back.
    lines.setOnChanged([&](std::vector<DocumentLine> rows) { editor->rowsChanged(line_state_grid::editorLines(std::move(rows))); });
    QCoro::Task<void> opening_ = editor->initialize();
    co_await std::move(opening_);
    // Polls up to 200 times for 10 ms, about two seconds, until both lists have entries. Running
    // out of time is no error: with no parties stored the run waits the whole time and then goes
    // on.
    for (int i = 0; i < 200 && (editor->state().warehouses.empty() || editor->state().parties.empty()); ++i) {
        QCoro::Task<void> waiting = pause(10);
        co_await std::move(waiting);
    }
    if (input.contains("warehouse"))
        editor->selectWarehouse(qtext(input, "warehouse"));
    if (input.contains("party"))
        editor->selectParty(getIt().get<PartyRepository>()->getById(qtext(input, "party")));
    if (input.contains("number"))
        editor->setOrderNo(qtext(input, "number"));
    // Read back from the editor's state after it has initialized, not taken again from the input.
    const DocumentType type = editor->state().opening.type;
    // A return note gets the first option alone. A bill gets the other two, each only if the
    // editor's state allows it, and any other type gets none.
    lines.setBatchOptions(type == DocumentType::returnNote, type == DocumentType::bill && editor->state().canCreateBatch,
                          type == DocumentType::bill && editor->state().canEditBatch);
    lines.setWarehouse(editor->state().selectedWarehouse);
    lines.start();
    // Waits about three seconds at most. The tax groups only have to be loaded and may be an empty
    // list, while the item choices need at least one entry.
    for (int i = 0; i < 300 && (!lines.taxGroups() || lines.itemChoices().empty()); ++i) {
        QCoro::Task<void> waiting = pause(10);
        co_await std::move(waiting);
    }
    if (input.contains("priceTaxType")) {
        // The editor is told first and the line state then takes the value from the editor's
        // state, so the two agree before the first step.
        editor->setPriceTaxType(input.at("priceTaxType").get<qint64>());
        lines.setPriceTaxType(int(editor->state().priceTaxType));
    }
    for (const Json& step : input.value("steps", Json::array())) {
        // A step's price tax type has to reach both holders: the line state gets it here and the
        // editor in applyStep.
        if (step.contains("priceTaxType"))
            lines.setPriceTaxType(step.at("priceTaxType").get<int>());
        QCoro::Task<void> applying = applyStep(*editor, lines, step);
        co_await std::move(applying);
    }
    // Read before the save, so the rows and totals show the state the steps led to.
    Json out{{"ok", true}, {"side", "purchase"}, {"rows", rowsOf(lines, editor->state().orderItems.size())}, {"totals", totalsOf(*editor)}};
    if (input.value("save", false)) {
        QStringList errors;
        // Connected only now, so the list holds messages shown from the save on and none from the
        // steps.
        QObject::connect(editor.get(), &DocumentEditorCubitBase::errorShown, editor.get(), [&errors](const QString& t) { errors << t; });
        QCoro::Task<DocumentEditorCubitBase::SaveResult> saving = editor->save(false);
        const auto result = co_await std::move(saving);
        // Any result other than savedAndLeave counts as not stored. The answer then has ok false
        // but still carries the rows, the totals and the errors.
        const bool stored = result == DocumentEditorCubitBase::SaveResult::savedAndLeave;
        out["saved"] = stored;
        if (editor->state().itemsError)
            errors << *editor->state().itemsError;
        if (stored && editor->savedPurchaseId())
            out["id"] = text(*editor->savedPurchaseId());
        Json messages = Json::array();
        for (const QString& e : errors)
            messages.push_back(text(e));
        out["errors"] = messages;
        out["ok"] = stored;
    }
    // The grid and the line state are destroyed before the editor, which was declared first, so
    // the editor has to let go of the grid here.
    editor->setGrid(nullptr);
    editor->close();
    co_return out;
}

// The sides the command reads its description for (the sale side reads its own).
const std::map<QString, std::function<QCoro::Task<Json>(Json)>>& sides()
{
    // Built once, on the first call. A new side needs an entry with a coroutine that takes the
    // description and returns the answer; run needs no change for it.
    static const std::map<QString, std::function<QCoro::Task<Json>(Json)>> all = {
        {QStringLiteral("purchase"), runPurchase},
    };
    return all;
}

} // namespace

bool isCommand(const QString& name)
{
    return name == QLatin1String("editor-lines");
}

QCoro::Task<Json> run(DeviceCommand command)
{
    if (command.arguments.size() < 2)
        throw DeviceCommandError("editor-lines needs a side and a JSON description");
    if (command.arguments.at(0) == QLatin1String("sale")) {
        // The sale side gets all the arguments, its own name included, before any JSON is parsed
        // here.
        auto sale = sale_lines_command::run(command.arguments);
        const sale_lines_command::Output out = co_await sale;
        co_return out.json;
    }
    const auto side = sides().find(command.arguments.at(0));
    if (side == sides().end())
        throw DeviceCommandError("editor-lines: unknown side " + text(command.arguments.at(0)));
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    // Broken JSON and valid JSON that is no object, such as [1], so end in the same error.
    const Json input = Json::parse(command.arguments.at(1).toStdString(), nullptr, false);
    if (input.is_discarded() || !input.is_object())
        throw DeviceCommandError("editor-lines: the description is not a JSON object");
    auto task = side->second(input);
    co_return co_await std::move(task);
}

QString usage()
{
    return QStringLiteral(
        "  editor-lines purchase '<json>'     lines keyed through the purchase editor holder: {\"type\", \"warehouse\", \"party\",\n"
        "                                     \"number\", \"priceTaxType\", \"steps\": [{\"row\", \"item\"|\"qty\"|\"price\"|\"unit\"|\"discPct\"|\n"
        "                                     \"discAmt\"|\"total\"|\"taxGroup\"|\"barcode\"|\"batch\": {\"number\", \"quantity\", \"costPrice\",\n"
        "                                     \"mrp\", \"sellingPrice\", \"manufacturingDate\", \"expiryDate\"}|\n"
        "                                     \"priceTaxType\"}], \"save\"}; prints the row texts and the totals\n")
        + QStringLiteral("  ") + sale_lines_command::usage();
}

} // namespace editor_lines_command
