#include "phone_frame_fixture.h"

#include "generated/app_localizations.h"
#include "platform/file_dialogs.h"
#include "screens/document_lists/combine_sale_orders_dialog.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "screens/purchase_editor/mobile/purchase_order_item_card.h"
#include "screens/purchase_editor/mobile/purchase_order_items_section.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "support/unsaved_question.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/qt_file_dialogs.h"
#include "widgets/line_items/mobile/batch_selection_sheet.h"
#include "widgets/line_items/mobile/line_item_card_mobile.h"
#include "widgets/line_items/mobile/line_items_section_mobile.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// A walk through the phone editors of the real program for a person to look at: a new sale bill
// (the customer list open at once), its item cards, the question on leaving, a purchase bill with
// its batch sheet, the save dialog, a bill card's menu and the combine-orders dialog, at 360 x 640
// and 390 x 844 in English and Gujarati. Run under Xvfb (QT_QPA_PLATFORM=xcb) with
// ORVANE_EDITOR_SHOTS naming the folder: the pictures are of the screen around the window, so a
// popup that leaves the window shows; skipped otherwise.
class PhoneEditorWalkTest : public PhoneFrameTest {
protected:
    void seedWalkShop()
    {
        seedBagShop({{"rice", "Basmati Rice 5 kg", "8901234567890", 450}, {"oil", "Mustard Oil 1 L", "8901234567891", 180},
                     {"dal", "Toor Dal 1 kg", "8901234567892", 140}},
                    {{"asha", "Asha Patel", 1}, {"kirit", "Kirit Wholesale Suppliers", 2}});
    }

    // The screen around the window (popups and dialog windows included).
    void screenShot(const QString& name)
    {
        QTest::qWait(250);
        const QRect w = app->mainWindow()->frameGeometry();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap all = screen->grabWindow(0, 0, 0, w.right() + 260, std::max(w.bottom() + 40, 700));
        all.save(QDir(m_dir).filePath(m_prefix + name + QStringLiteral(".png")));
    }
    // The whole of a scrolled page, top to bottom.
    void bodyShot(QScrollArea* scroll, const QString& name)
    {
        QTest::qWait(100);
        scroll->widget()->grab().save(QDir(m_dir).filePath(m_prefix + name + QStringLiteral("-body.png")));
    }
    // A picture taken while a menu is open (a menu whose loop holds the click is closed by the
    // timer; one that opens without holding it is waited for), then the menu closed.
    void shotWhileMenuRuns(QAbstractButton* button, const QString& name)
    {
        bool shot = false;
        QTimer held;
        held.setSingleShot(true);
        QObject::connect(&held, &QTimer::timeout, app->mainWindow(), [this, name, &shot] {
            screenShot(name);
            shot = true;
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            // A phone window's menus are sheets inside the window.
            for (ModalOverlay* sheet : ModalOverlay::openOverlays(app->mainWindow()))
                sheet->closeWith();
        });
        held.start(400);
        QTest::mouseClick(button, Qt::LeftButton);
        if (!shot && waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000)) {
            held.stop();
            QTest::qWait(50);
            screenShot(name);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
        QTest::qWait(50);
    }
    // Back from an editor with input: the question, answered with "Leave" or "Cancel".
    void goBack(QWidget* editor, bool leave)
    {
        QPointer<QWidget> e(editor);
        m_going = std::make_unique<QCoro::Task<bool>>(nav()->maybePop());
        QWidget* box = nullptr;
        if (waitFor([&] { return !e || (box = shownUnsavedQuestion(e)) != nullptr; }, 3000) && box) {
            screenShot(QStringLiteral("leave-question"));
            answerUnsavedQuestion(box, leave);
        }
        if (leave)
            waitFor([&] { return !e; }, 5000);
        QTest::qWait(100);
    }

    QString m_dir;
    QString m_prefix;
    std::unique_ptr<QCoro::Task<bool>> m_going;
};

TEST_F(PhoneEditorWalkTest, Shots)
{
    m_dir = qEnvironmentVariable("ORVANE_EDITOR_SHOTS");
    if (m_dir.isEmpty())
        GTEST_SKIP();
    QDir().mkpath(m_dir);
    seedWalkShop();
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
        app->mainWindow()->resize(size);
        QTest::qWait(200);
        for (const QString lang : {QStringLiteral("en"), QStringLiteral("gu")}) {
            LocalizationX::instance().setLocale(lang);
            m_prefix = QStringLiteral("%1-%2-").arg(size.width()).arg(lang);
            QTest::qWait(200);

            // A new sale bill: the focus and the customer list first (the window active again
            // after the dialog windows of the last round: Xvfb has no window manager to do it).
            app->mainWindow()->activateWindow();
            QTest::qWait(100);
            WorkspaceLauncher::openSaleBill(page());
            CreateSaleOrderScreenMobile* sale = nullptr;
            ASSERT_TRUE(waitFor([&] {
                sale = app->mainWindow()->findChild<CreateSaleOrderScreenMobile*>();
                return sale && sale->isReady() && sale->isVisible() && !sale->cubit()->state().parties.empty()
                       && !sale->itemsHost()->state()->itemChoices().empty();
            }, 15000));
            screenShot(QStringLiteral("sale-new"));
            auto* partyPicker = sale->findChild<SearchableDropdownMobileCore*>(QStringLiteral("phonePartyPicker"));
            partyPicker->lineEdit()->setText(QStringLiteral("Asha Patel"));
            partyPicker->submit();
            QTest::qWait(100);
            screenShot(QStringLiteral("sale-empty-card"));
            bodyShot(sale->body(), QStringLiteral("sale-empty-card"));
            for (const char* code : {"8901234567890", "8901234567891"}) {
                QLineEdit* barcode = sale->itemsHost()->section()->barcodeField();
                barcode->setFocus();
                QTest::keyClicks(barcode, QString::fromLatin1(code));
                QTest::keyClick(barcode, Qt::Key_Return);
                QTest::qWait(300);
            }
            sale->setBasicDetailsShown(true);
            screenShot(QStringLiteral("sale-cards"));
            bodyShot(sale->body(), QStringLiteral("sale-cards"));
            if (auto* date = sale->findChild<CommonDatePickerField*>(QStringLiteral("phoneOrderDate"))) {
                auto picking = std::make_unique<QCoro::Task<void>>(date->openPicker());
                QTest::qWait(300);
                screenShot(QStringLiteral("sale-date-picker"));
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == QStringLiteral("datePickerDialog"))
                        d->reject();
                QTest::qWait(100);
            }
            goBack(sale, false);
            {
                QPointer<CreateSaleOrderScreenMobile> open(sale);
                QTest::mouseClick(sale->saveButton(), Qt::LeftButton);
                ASSERT_TRUE(waitFor([&] { return !open; }, 10000)) << "the bill is saved and its page closes";
                QTest::qWait(600);
            }

            // A bill card's menu on the dashboard.
            {
                QToolButton* dots = nullptr;
                for (QToolButton* b : page()->findChildren<QToolButton*>(QStringLiteral("cardMenuButton")))
                    if (b->isVisible())
                        dots = b;
                if (dots) {
                    for (QWidget* w = dots->parentWidget(); w; w = w->parentWidget())
                        if (auto* area = qobject_cast<QScrollArea*>(w)) {
                            area->ensureWidgetVisible(dots, 0, 200);
                            break;
                        }
                    QTest::qWait(100);
                    shotWhileMenuRuns(dots, QStringLiteral("dashboard-card-menu"));
                } else {
                    ADD_FAILURE() << "no card menu on the dashboard";
                }
            }

            // A new purchase bill with its batch sheet and the save dialog.
            WorkspaceLauncher::openPurchaseBill(page());
            CreatePurchaseOrderScreenMobile* purchase = nullptr;
            ASSERT_TRUE(waitFor([&] {
                purchase = app->mainWindow()->findChild<CreatePurchaseOrderScreenMobile*>();
                return purchase && purchase->isVisible() && !purchase->cubit()->state().parties.empty()
                       && !purchase->itemsSection()->state()->itemChoices().empty();
            }, 15000));
            screenShot(QStringLiteral("purchase-new"));
            // A new bill opens with its supplier to type (the window's field: the card menu's
            // shot may leave no window active under Xvfb without a window manager).
            QWidget* typed = app->mainWindow()->focusWidget();
            EXPECT_TRUE(typed && typed->parentWidget() && typed->parentWidget()->objectName() == QStringLiteral("supplierPicker"));
            auto* scroll = purchase->findChild<QScrollArea*>(QStringLiteral("purchaseEditorScroll"));
            bodyShot(scroll, QStringLiteral("purchase-new"));
            purchase->itemsSection()->state()->itemChosen(0, purchase->itemsSection()->state()->itemChoices().front());
            QTest::qWait(100);
            {
                auto drafting = std::make_unique<QCoro::Task<std::optional<BatchModel>>>(draftBatchInSheet(purchase, 12.0, 75.0, std::nullopt));
                QTest::qWait(500);
                screenShot(QStringLiteral("purchase-batch-sheet"));
                for (ModalOverlay* o : ModalOverlay::openOverlays())
                    o->closeWith();
                QTest::qWait(50);
            }
            {
                QtFileDialogs dialogs;
                auto saving = std::make_unique<QCoro::Task<std::optional<QString>>>(
                    dialogs.saveFile(QStringLiteral("Purchase-Bill-1.pdf"), {QStringLiteral("PDF"), {QStringLiteral("pdf")}}, QDir::tempPath()));
                QTest::qWait(500);
                screenShot(QStringLiteral("save-dialog"));
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                        d->reject();
                QTest::qWait(100);
            }
            goBack(purchase, true);

            // The combine-orders dialog (Back closes it).
            {
                auto combining = std::make_unique<QCoro::Task<std::optional<std::vector<QString>>>>(CombineSaleOrdersDialog::show(page()));
                QTest::qWait(400);
                screenShot(QStringLiteral("combine-orders"));
                if (auto* d = app->mainWindow()->findChild<CombineSaleOrdersDialog*>())
                    QTest::keyClick(d, Qt::Key_Escape);
                QTest::qWait(300);
                EXPECT_EQ(app->mainWindow()->findChild<CombineSaleOrdersDialog*>(), nullptr) << "Escape closes the combine dialog";
            }
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}
