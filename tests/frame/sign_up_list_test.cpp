#include "frame_fixture.h"

#include "repositories/business_category_repository.h"
#include "routes/navigator.h"
#include "support/drop_lists.h"

#include <QComboBox>
#include <QUuid>

// The sign-up form at 1366 x 768 and on a 360 x 640 window: the industry list opens with every
// industry whole, "Services" at its foot included.
TEST_F(FrameTest, TheSignUpIndustryListShowsServicesWhole)
{
    // The stand-in's industries, "Services" last, under the ids the stand-in gives them (so the
    // pull that brings them again leaves one of each).
    const char* industries[] = {"Retail Shop", "Wholesale & Distribution", "Dairy", "Electronics", "Services"};
    const QUuid standInIds(QStringLiteral("6f1c2a4e-8d3b-4c7a-9e52-0b7d4f3a1c90"));
    signInAsOwner();
    startSignedIn();
    int n = 0;
    for (const char* name : industries)
        getIt().get<BusinessCategoryRepository>()->upsertBusinessCategory(
            {QUuid::createUuidV5(standInIds, QString::fromLatin1(name)).toString(QUuid::WithoutBraces), QString::fromLatin1(name), {}, ++n <= 3});
    for (const QSize size : {QSize(1366, 768), QSize(360, 640)}) {
        SCOPED_TRACE(size.width());
        app->mainWindow()->resize(size);
        app->navigator()->pushNamed(QStringLiteral("/registration"));
        QComboBox* industry = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (QComboBox* b : app->mainWindow()->findChildren<QComboBox*>(QStringLiteral("industryType")))
                if (b->isVisible() && b->findText(QStringLiteral("Services")) >= 0)
                    industry = b;
            return industry != nullptr;
        })) << "no industry list";
        ASSERT_TRUE(test_support::openList(industry));
        test_support::listShot(industry, QStringLiteral("sign-up-industry-list-%1").arg(size.width()));
        const QStringList cut = test_support::cutListEntries(industry);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        industry->hidePopup();
        app->navigator()->pop();
        QTest::qWait(50);
    }
}
