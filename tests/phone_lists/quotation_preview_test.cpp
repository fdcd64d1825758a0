/*
 * Opens a quotation's preview through the list screen's own action and checks that it lands as a
 * second page on the Navigator's stack. The preview runs as a coroutine that stays unfinished
 * while its page is examined; going back lets it end. A timer watches for a dialog meanwhile, so a
 * preview of the wrong kind ends in a failed check and not in a hang. The layout mode and the PDF
 * service are shared settings, set before the screen is built and put back at the end.
 */
#include "phone_lists_fixture.h"

#include "platform/layout_mode.h"
#include "support/wait_and_shots.h"
#include "routes/navigator.h"
#include "screens/document_lists/document_list_pdf_service.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPdfView>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

// On a phone a quotation's preview is a full page: its title names the quotation, its bar holds
// share, print and download (each a finger's target), and the document scrolls below them; no
// small dialog opens over the list.
TEST_F(PhoneListTest, QuotationPreviewIsAFullPhonePage)
{
    seed(false, 4, 2);
    LayoutMode::instance().setPhoneBuildForTesting(true);
    LayoutMode::instance().reload();
    DocumentPdfService::install(std::make_shared<DocumentListPdfService>());
    QStackedWidget stack;
    stack.resize(360, 640);
    Navigator nav(&stack, [](const RouteSettings&) { return PageRoute{new QWidget}; });
    auto* screen = new QuotationScreenMobile(granting(std::make_shared<QSet<QString>>()));
    nav.push(PageRoute{screen, QStringLiteral("/quotations")});
    stack.show();
    ASSERT_TRUE(waitFor([&] { return screen->list()->cardCount() == 2; }));
    const DocumentListRow row = screen->controller()->view().rows.front();

    // A dialog would hold the test in its own loop: one that opens is noted and closed.
    bool dialogOpened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == QStringLiteral("documentPreviewDialog") && d->isVisible()) {
                dialogOpened = true;
                d->reject();
            }
    });
    watch.start(20);
    // The task is held and not waited for yet: the checks below need the page while it is open.
    QCoro::Task<void> previewing = screen->runAction(QStringLiteral("preview"), row);
    ASSERT_TRUE(waitFor([&] { return dialogOpened || (nav.depth() == 2 && nav.currentPage()->findChild<QPdfView*>()); }, 15000));
    EXPECT_FALSE(dialogOpened) << "the preview opened as a dialog";
    ASSERT_EQ(nav.depth(), 2);
    auto* page = qobject_cast<MobilePage*>(nav.currentPage());
    ASSERT_TRUE(page && page->innerBar());
    EXPECT_EQ(page->innerBar()->titleLabel()->text(), loc("docListPreviewQuotation") + QStringLiteral(" - ") + row.orderNo().value_or(QString()));
    QStringList tips;
    for (QToolButton* b : page->innerBar()->findChildren<QToolButton*>()) {
        // Hidden buttons and the back arrow don't count, so tips holds just the actions, in the
        // order findChildren returns them.
        if (!b->isVisible() || b == page->innerBar()->backButton())
            continue;
        tips << b->toolTip();
        EXPECT_GE(b->width(), 48) << b->toolTip().toStdString();
        EXPECT_GE(b->height(), 48) << b->toolTip().toStdString();
    }
    EXPECT_EQ(tips, QStringList({loc("phlShare"), loc("phlPrint"), loc("phlDownloadPdf")}));
    auto* view = page->findChild<QPdfView*>();
    EXPECT_TRUE(view->isVisible());
    test_support::frameShot(stack, QStringLiteral("phone-quotation-preview-360"));
    EXPECT_LE(page->width(), 360);
    ASSERT_TRUE(InternalPageAppBar::goBack(view));
    // Leaving the page has to come first: only then can the action run to its end, with the depth
    // back from 2 to 1.
    waitForTask(std::move(previewing));
    EXPECT_EQ(nav.depth(), 1);
    watch.stop();
    // These settings outlive the test body, so later tests would otherwise run with this service
    // and the phone layout.
    DocumentPdfService::install(nullptr);
    LayoutMode::instance().setPhoneBuildForTesting(std::nullopt);
    LayoutMode::instance().reload();
}
