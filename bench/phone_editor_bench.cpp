// The phone sale editor on the busy shop: the first page of item choices a card asks for while
// a 3-letter search is typed, a barcode looked up by the editor holder, a bill of 20 cards filled
// and saved through the editor holder, and a stored 60-line bill opened in the phone editor page;
// a stored 60-line purchase bill opened in the phone purchase editor; and the desktop line grid
// given 200 lines, then five keys typed into a quantity far down. Each against the plain
// statements it ran.
#include "bench_paths.h"
#include "line_state_grid.h"
#include "purchase_paths.h"
#include "report_bench.h"
#include "shop_data.h"

#include "cubit/item/item_cubit.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "repositories/party_repository.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "composition/holder_registrations.h"
#include "widgets/line_items/mobile/line_items_section_mobile.h"
#include "widgets/line_items/grid_row_widget.h"
#include "widgets/line_items/item_table_input_field.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"
#include "widgets/line_items/order_item_table.h"
#include "screens/purchase_editor/mobile/purchase_order_items_section.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>

namespace {

using benchpaths::capture;
using benchpaths::timed;
using benchpaths::withFreshIds;

const char* kSearchPath = "phone card: first 20 item choices for a 3-letter search";
const char* kBarcodePath = "barcode lookup among 10,000 items";
const char* kBillPath = "phone bill: 20 cards filled and saved through the editor holder";
const char* kOpenPath = "phone editor: a stored 60-line bill opens (390 x 844)";
const char* kPurchaseOpenPath = "phone purchase editor: a stored 60-line bill opens (390 x 844)";
const char* kGridPath = "desktop line grid: 200 lines given, 5 keys in the quantity of line 151";

// A new phone sale bill: the editor holder over a line state, opened with its masters, the
// party chosen and the first page of item choices loaded (none of it timed).
struct PhoneBill {
    SaleEditorCubit editor{SaleEditorOpening{}, std::move(*getIt().create<SaleEditorCubit::Parts>())};
    std::unique_ptr<OrderItemTableState> grid;
    std::unique_ptr<line_state_grid::StateGrid<>> view;

    PhoneBill()
    {
        OrderItemTableParams params;
        params.type = DocumentType::bill;
        params.isSale = true;
        params.enableBatchSelection = true;
        grid = std::make_unique<OrderItemTableState>(params, std::move(*getIt().create<OrderItemTableState::Parts>()));
        grid->setOnChanged([this](std::vector<DocumentLine> lines) { editor.rowsChanged(line_state_grid::editorLines(std::move(lines))); });
        view = std::make_unique<line_state_grid::StateGrid<>>(*grid);
        // The shop's items keep batches and the bench picks none: the cashier answers the
        // editor's question with "Save without", so each save stores its bill.
        view->answerSaveWithoutBatches(true);
        editor.setGrid(view.get());
        QObject::connect(&editor, &SaleEditorCubit::errorShown, [](const QString& text) {
            std::fprintf(stderr, "phone bill: %s\n", qPrintable(text));
        });
        QCoro::waitFor(editor.initialize());
        grid->setWarehouse(editor.state().selectedWarehouse);
        grid->start();
        benchpaths::spinUntil([&] { return grid->taxGroups().has_value() && grid->itemChoices().size() >= 20; });
        // The customer as the pick list's search finds it (the list shows the first page only).
        editor.selectParty(getIt().get<PartyRepository>()->getById(shop::partyId(7)));
        if (!editor.state().selectedParty)
            std::fprintf(stderr, "phone bill: no customer %s\n", qPrintable(shop::partyId(7)));
    }
    ~PhoneBill()
    {
        editor.setGrid(nullptr);
        editor.close();
    }
    // Puts `lines` items on as many cards, two of each, as a user picks them.
    void fill(int lines)
    {
        auto choices = grid->itemChoices();
        // More lines than the first page of choices: the other items as searches for them find
        // them (one item on two cards would be refused as a repeated line).
        static const QStringList words{QStringLiteral("Rice"), QStringLiteral("Dal"), QStringLiteral("Sugar"), QStringLiteral("Tea")};
        for (const QString& word : words) {
            if (choices.size() >= size_t(lines))
                break;
            QCoro::waitFor(grid->loadItems(word));
            for (const auto& choice : grid->itemChoices())
                if (std::none_of(choices.begin(), choices.end(), [&](const auto& c) { return c.item.item.id == choice.item.item.id; }))
                    choices.push_back(choice);
        }
        for (int i = 0; i < lines; ++i) {
            if (i >= grid->rowCount())
                grid->addNewRow();
            grid->itemChosen(i, choices[size_t(i) % choices.size()]);
            grid->qtyEdited(i, QStringLiteral("2"));
        }
    }
    QString save()
    {
        const auto result = QCoro::waitFor(editor.save(false));
        if (result != SaleEditorCubit::SaveResult::savedAndLeave)
            std::fprintf(stderr, "the phone bill was not saved (%d; party %s; items %s)\n", int(result),
                         qPrintable(editor.state().partyError.value_or(QString())), qPrintable(editor.state().itemsError.value_or(QString())));
        return editor.savedSaleId().value_or(QString());
    }
};

// Opens a stored document in its phone editor at a phone's size and spins until `opened` says
// the editor shows it; a document that does not open is told.
template <typename Screen, typename Opening, typename Opened>
void openOnPhone(const Opening& o, const char* failure, Opened opened)
{
    auto screen = std::make_unique<Screen>(o);
    screen->resize(390, 844);
    screen->show();
    if (!benchpaths::spinUntil([&] { return opened(*screen); }))
        std::fprintf(stderr, "%s\n", failure);
}

void addPhoneEditorPaths(report_bench::Context& c)
{
    if (!benchpaths::selected(kSearchPath) && !benchpaths::selected(kBarcodePath) && !benchpaths::selected(kBillPath)
        && !benchpaths::selected(kOpenPath) && !benchpaths::selected(kPurchaseOpenPath) && !benchpaths::selected(kGridPath))
        return;
    if (!getIt().isRegistered<TransactionCubit>())
        registerHolderServices(getIt());
    // The shop's owner sells: the editor holder checks the right to create a bill.
    benchpaths::signInShopOwner(c.db);
    // A signed-in session in the shop's current year, as the editor needs to store a bill.
    SessionManager::saveSession(QStringLiteral("bench-token"), shop::kCompany, shop::kUser, QStringLiteral("Busy Shop"));
    c.db->customStatement(QStringLiteral("UPDATE financial_years SET is_current_year = 1 WHERE id = ? AND NOT EXISTS "
                                         "(SELECT 1 FROM financial_years WHERE is_current_year = 1 AND deleted_at IS NULL)"),
                          {db::toSql(shop::kYear)}, {QStringLiteral("financial_years")});
    // Scan codes on the shop's items, as the counter benchmark gives them (kept by the file).
    c.db->customStatement(QStringLiteral("UPDATE items SET serial_no = 'SKU' || substr(id, 6) WHERE serial_no IS NULL AND company_id = ? "
                                         "AND id LIKE 'item-%'"),
                          {db::toSql(shop::kCompany)}, {QStringLiteral("items")});

    if (benchpaths::selected(kSearchPath)) {
        OrderItemTableParams params;
        params.type = DocumentType::bill;
        params.warehouse = WarehouseModel{};
        params.warehouse->id = shop::warehouseId(0);
        params.warehouse->companyId = shop::kCompany;
        auto state = std::make_shared<OrderItemTableState>(params, std::move(*getIt().create<OrderItemTableState::Parts>()));
        benchpaths::addReadPath(*c.db, c.plain, kSearchPath, 50, [state] {
            QCoro::waitFor(state->loadItems(QStringLiteral("Mas")));
            if (state->itemChoices().size() != 20)
                std::fprintf(stderr, "the search gave %zu choices\n", state->itemChoices().size());
        });
    }

    if (benchpaths::selected(kBarcodePath)) {
        auto bill = std::make_shared<PhoneBill>();
        const QString code = QStringLiteral("SKU%1").arg(7321 % std::max(1, c.size.items), 6, 10, QLatin1Char('0'));
        benchpaths::addReadPath(*c.db, c.plain, kBarcodePath, 50, [bill, code] {
            QCoro::waitFor(bill->editor.handleBarcodeSubmitted(code));
        });
        std::fprintf(stderr, "Phone barcode: %s on %d card(s)\n", qPrintable(code), bill->grid->rowCount());
    }

    if (benchpaths::selected(kBillPath) || benchpaths::selected(kOpenPath)) {
        // The statements of one fill and save, replayed with fresh ids for the floor. A bill is
        // filled and saved first, untimed: the first save on the connection asks once for the
        // triggers of the tables its inserts follow up, which no later save (no timed run) asks
        // again, so the captured run is one like those the program's side times.
        {
            PhoneBill warm;
            warm.fill(20);
            warm.save();
        }
        QString captured;
        std::vector<CapturedStatement> statements;
        {
            PhoneBill bill;
            statements = capture(*c.db, [&] {
                bill.fill(20);
                captured = bill.save();
            });
        }
        const QString number = benchpaths::saleNumberOf(*c.db, captured);
        benchpaths::printProfile(c.plain, "phone bill", statements);
        benchpaths::addPath(kBillPath, 30,
                            [] {
                                PhoneBill bill;
                                return timed([&] {
                                    bill.fill(20);
                                    bill.save();
                                });
                            },
                            [&plain = c.plain, statements, captured, number] {
                                return benchpaths::replay(plain, benchpaths::withFreshText(withFreshIds(statements, {captured}), number));
                            });
    }

    if (benchpaths::selected(kOpenPath)) {
        QString stored;
        {
            PhoneBill bill;
            bill.fill(60);
            stored = bill.save();
        }
        std::fprintf(stderr, "Phone editor: a stored bill of 60 lines, %s\n", qPrintable(stored));
        benchpaths::addReadPath(*c.db, c.plain, kOpenPath, 10, [stored] {
            SaleEditorOpening o;
            o.type = DocumentType::bill;
            o.saleId = stored;
            openOnPhone<CreateSaleOrderScreenMobile>(o, "the 60-line bill did not open", [](CreateSaleOrderScreenMobile& page) {
                return page.isReady() && page.itemsHost()->section()->cardCount() >= 60 && page.cubit()->state().orderItems.size() >= 60;
            });
        });
    }

    if (benchpaths::selected(kPurchaseOpenPath)) {
        const QString stored = storePurchaseBill(c.today, c.size.items, 60);
        benchpaths::addReadPath(*c.db, c.plain, kPurchaseOpenPath, 10, [stored] {
            PurchaseEditorOpening o;
            o.type = DocumentType::bill;
            o.purchaseId = stored;
            openOnPhone<CreatePurchaseOrderScreenMobile>(o, "the 60-line purchase bill did not open",
                                                         [](CreatePurchaseOrderScreenMobile& screen) { return screen.itemsSection()->cardCount() >= 60; });
        });
    }

    if (benchpaths::selected(kGridPath)) {
        // 200 lines of the shop's items as a stored bill hands them to the grid.
        std::vector<DocumentLine> lines;
        std::vector<QString> ids;
        for (int i = 0; i < 200; ++i) {
            const QString item = shop::itemId(i % std::max(1, c.size.items));
            ids.push_back(item);
            DocumentLine line;
            line.id = QStringLiteral("line-%1").arg(i);
            line.itemId = item;
            line.itemName = QStringLiteral("Item %1").arg(i);
            line.quantity = i + 1;
            line.pricePerUnit = 10;
            lines.push_back(line);
        }
        benchpaths::addReadPath(*c.db, c.plain, kGridPath, 10, [lines, ids] {
            OrderItemTableParams params;
            params.type = DocumentType::bill;
            params.isSale = true;
            params.warehouse = WarehouseModel{};
            params.warehouse->id = shop::warehouseId(0);
            params.warehouse->companyId = shop::kCompany;
            OrderItemTable table(params);
            table.resize(1300, 500);
            table.show();
            table.state()->setInitialItems(lines, ids);
            QApplication::processEvents();
            if (table.rowWidgetCount() < 200) {
                std::fprintf(stderr, "the grid shows %d rows\n", table.rowWidgetCount());
                return;
            }
            QLineEdit* qty = table.rowWidget(150)->qtyCell()->edit();
            qty->selectAll();
            for (int i = 0; i < 5; ++i) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
                QApplication::sendEvent(qty, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
                QApplication::sendEvent(qty, &release);
            }
            QApplication::processEvents();
            if (qty->text() != QStringLiteral("77777"))
                std::fprintf(stderr, "the quantity reads %s\n", qPrintable(qty->text()));
        });
    }
}

[[maybe_unused]] const bool kRegistered = report_bench::registerPaths("phone editor", addPhoneEditorPaths);

} // namespace
