#pragma once

#include "documents/document_fixture.h"

#include "api/api_client.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "repositories/company_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/template_settings_repository.h"
#include "db/tables/template_settings_table.h"
#include "repositories/user_repository.h"
#include "generated/app_localizations.h"
#include "composition/editor_registrations.h"
#include "composition/holder_registrations.h"
#include "services/staff_permission_service.h"
#include "support/staff_seed.h"
#include "support/wait_and_shots.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "support/editor_holder_parts.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

// The editor pages' wait: the event loop turned until `pred` holds, for `ms` at the most.
template <typename Pred>
bool waitUntil(Pred pred, int ms = 15000)
{
    return test_support::waitFor(pred, ms);
}

// Types `name`, which matches nobody, into the party box of an editor page shown in an active
// window, and chooses the box's add-new row by keyboard (Down, then Enter).
inline void chooseAddNewPartyFor(QWidget& screen, const QString& name)
{
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto* picker = screen.findChild<SearchableDropdownCore*>(QStringLiteral("partyPicker"));
    ASSERT_NE(picker, nullptr);
    picker->lineEdit()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == picker->lineEdit(); }));
    QTest::keyClicks(QApplication::focusWidget(), name);
    ASSERT_TRUE(waitUntil([&] { return picker->isOpen() && picker->shownLabels().isEmpty(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// One line of item-a in each of its units, sale and purchase alike: its quantity in the line's unit
// and in base units (24 pieces are 2 boxes).
struct LineUnitCase {
    const char* unit;
    double qty;
    double base;
};
inline constexpr LineUnitCase kLineUnitCases[] = {{"u-box", 2, 2}, {"u-pcs", 24, 2}};

// A stand-in for the line-item grid: it answers what the test set and records what it was told.
class FakeGrid : public SaleEditorGrid {
public:
    std::vector<NewItemRequest> newItems;
    std::vector<std::vector<BatchModel>> batches;
    QStringList batchProblems;
    std::map<int, std::vector<BatchModel>> persisted;
    std::vector<std::pair<int, QString>> selections;
    std::vector<std::pair<int, QString>> quantities;
    int addedRows = 0;
    int cleared = 0;
    // What the editor said about the place of supply: (inter-state, stored lines follow too).
    std::vector<std::pair<bool, bool>> placesOfSupply;

    std::vector<NewItemRequest> getNewItemsToCreate() const override { return newItems; }
    std::vector<std::vector<BatchModel>> getSelectedBatches() const override { return batches; }
    // A slow grid makes the save wait here (as the real one waits for the stock read).
    bool slow = false;
    QCoro::Task<QStringList> validateBatchQuantities() override
    {
        if (slow) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(30);
            co_await timer;
        }
        QStringList out = batchProblems;
        co_return out;
    }
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& list) override { persisted[row] = list; }
    void updateItemSelection(int row, const ItemWithAvailableQuantity& c) override { selections.emplace_back(row, c.item.item.id); }
    void updateItemQuantity(int row, const QString& q) override { quantities.emplace_back(row, q); }
    void addNewRow() override { ++addedRows; }
    void setInterState(bool interState, bool reevaluateLoaded) override { placesOfSupply.emplace_back(interState, reevaluateLoaded); }
    void clearRows() override
    {
        ++cleared;
        newItems.clear();
        batches.clear();
    }
};

// The document fixture with what an editor needs besides: the registry's master holders, the
// signed-in owner with his rights, and the current financial year.
class SaleEditorTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        test_support::registerRights();
        registerHolderServices(getIt());
        registerEditorServices(getIt());

        CompanyModel company;
        company.id = kCompany;
        company.name = QStringLiteral("Test Co");
        company.businessName = QStringLiteral("Test Co");
        repo<CompanyRepository>()->upsert(company);
        test_support::storeUser(kCompany, kUser, QStringLiteral("admin"), QStringLiteral("Owner"), QStringLiteral("9000000000"));
        test_support::seedFinancialYear(QDateTime::currentDateTimeUtc());
    }

    // An editor opened as `opening` says, with its start-up run to the end.
    std::unique_ptr<SaleEditorCubit> open(SaleEditorOpening opening)
    {
        auto editor = std::make_unique<SaleEditorCubit>(std::move(opening), saleEditorParts());
        editor->setGrid(&grid);
        waitForTask(editor->initialize());
        settle();
        return editor;
    }
    std::unique_ptr<SaleEditorCubit> openNew(qint64 type = 2)
    {
        SaleEditorOpening o;
        o.type = codeOf<DocumentType>(type);
        return open(o);
    }
    // Lets queued work (grid hand-overs, number requests) run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // A grid row as the grid reports it: no discount, no tax.
    static DocumentLine row(const QString& itemId, double qty, double price, const QString& name = {})
    {
        DocumentLine r;
        if (!itemId.isEmpty())
            r.itemId = itemId;
        r.itemName = name.isEmpty() ? itemId : name;
        r.quantity = qty;
        r.unitId = QStringLiteral("u-box");
        r.pricePerUnit = price;
        return r;
    }
    static DocumentLine blankRow()
    {
        DocumentLine r = row(QString(), 1, 0);
        r.itemName = QString();
        return r;
    }
    static PaymentRow payment(const QString& account, const QString& amount, const QString& ref = {}) { return PaymentRow(account, amount, ref); }
    std::optional<PartyModel> party(const QString& id) { return repo<PartyRepository>()->getById(id); }

    // Runs one save of either editor and gives its outcome with the messages it showed.
    struct Outcome {
        DocumentEditorCubitBase::SaveResult result;
        QStringList errors;
        QStringList successes;
    };
    template <typename Editor>
    Outcome saveOnce(Editor& editor, bool newAfter = false)
    {
        QSignalSpy errors(&editor, &DocumentEditorCubitBase::errorShown);
        QSignalSpy successes(&editor, &DocumentEditorCubitBase::successShown);
        Outcome o{waitForTask(editor.save(newAfter)), {}, {}};
        settle();
        for (const auto& e : errors)
            o.errors << e.at(0).toString();
        for (const auto& s : successes)
            o.successes << s.at(0).toString();
        return o;
    }
    int saleCount(qint64 type)
    {
        return int(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE deleted_at IS NULL AND type = ?"), {db::toSql(type)}));
    }

    FakeGrid grid;
};
