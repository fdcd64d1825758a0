#include "document_lists/document_list_fixture.h"

#include "routes/navigator.h"
#include "screens/document_lists/document_list_filter_bar.h"
#include "screens/document_lists/document_list_model.h"
#include "screens/document_lists/document_list_screen.h"
#include "services/staff_permission_service.h"
#include "support/toast_watch.h"
#include "widgets/common/desktop_search_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

namespace {

DocumentListScreen* listOn(MyApp& app)
{
    QWidget* page = app.navigator()->currentPage();
    return page ? page->findChild<DocumentListScreen*>() : nullptr;
}

} // namespace

// A very long text pasted into the sale bills' search box: the list searches its first 500
// characters (the box then shows them) and its rows (none match), no database error reaches the
// screen, and one toast says the text was cut; a search that fits finds its bills again.
TEST_F(DocumentListTest, APastedHugeSearchIsCutAndSaidSoOnTheScreen)
{
    seed(false, 2, 20);
    startSignedIn();
    ASSERT_TRUE(waitFor([] { return getIt().get<StaffPermissionService>()->isInitialized(); }));
    app->navigator()->pushReplacementNamed(QStringLiteral("/sale-bills"));
    DocumentListScreen* s = nullptr;
    ASSERT_TRUE(waitFor([&] { return (s = listOn(*app)) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3 && s->model()->rowCount() == 15; }));

    QLineEdit* box = s->filterBar()->searchField()->lineEdit();
    box->setFocus();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == box; }));
    ToastWatch toasts;
    QApplication::clipboard()->setText(QString(100000, QLatin1Char('%')));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return s->controller()->view().phase != DocumentListView::Phase::loading && !toasts.texts().isEmpty(); }));
    EXPECT_EQ(s->controller()->view().phase, DocumentListView::Phase::loaded) << s->controller()->view().error.toStdString();
    EXPECT_EQ(s->model()->rowCount(), 0);
    EXPECT_EQ(s->controller()->filters().searchText.value_or(QString()).size(), 500);
    EXPECT_EQ(toasts.texts(), QStringList{QStringLiteral("The search text is too long: only its first 500 characters are searched.")});
    EXPECT_EQ(box->text(), QString(500, QLatin1Char('%'))) << "the box shows what is searched";
    EXPECT_EQ(QApplication::focusWidget(), box) << "the box keeps the focus";

    box->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Asha"));
    ASSERT_TRUE(waitFor([&] { return s->controller()->view().phase == DocumentListView::Phase::loaded && s->model()->rowCount() > 0; }));
    EXPECT_EQ(toasts.texts().size(), 1) << "a text that fits says nothing";
}
