#include "phone_frame/phone_frame_fixture.h"

#include "support/touch_targets.h"

#include <QAccessible>
#include <QCheckBox>
#include <QScrollArea>
#include <QTest>

namespace {

// Scrolls each of `window`'s shown check boxes into its page's view in turn and gives what the
// tree says wrongly of the targets in sight, with the page's name.
QStringList faultsOfEveryPart(QWidget* window, const QString& page)
{
    QStringList out;
    QList<QWidget*> boxes;
    for (QCheckBox* b : window->findChildren<QCheckBox*>())
        if (b->isVisibleTo(window))
            boxes << b;
    if (boxes.isEmpty())
        out << page + QStringLiteral(": no check box shown");
    for (QWidget* b : boxes) {
        for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(b, 0, 60);
                break;
            }
        QTest::qWait(30);
        for (const QString& f : test_support::tapTreeFaults(window))
            if (!out.contains(page + QStringLiteral(": ") + f))
                out << page + QStringLiteral(": ") + f;
    }
    return out;
}

} // namespace

// The bank, party and expense forms on a 360 x 640 phone: each check box is reported in the
// accessibility tree with the 48 px box a tap toggles (not its 24 px mark and text), and each icon
// inside a field (the calendar, a pick list's arrow) with the finger's square the field answers;
// a tap at a corner of what the tree says lands on the control. A tap on the box's far corner
// ticks it.
TEST_F(PhoneFrameTest, TheTreeSaysWhatATapOnAFormReaches)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    struct Form {
        const char* route;
        const char* addButton;
        const char* form;
    };
    for (const Form f : {Form{"/bank", "bankAddButton", "addBankScreenMobile"}, Form{"/parties", "partyAddButton", "addPartyScreenMobile"},
                         Form{"/expanse", "expenseAddButton", "addExpanseScreen"}}) {
        SCOPED_TRACE(f.route);
        nav()->pushNamed(QString::fromLatin1(f.route));
        QWidget* add = nullptr;
        ASSERT_TRUE(waitFor([&] { return (add = shownChild(app->mainWindow(), QString::fromLatin1(f.addButton))) != nullptr; }, 8000));
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        ASSERT_TRUE(waitFor([&] { return shownChild(app->mainWindow(), QString::fromLatin1(f.form)) != nullptr; }, 8000)) << "no " << f.form;
        QTest::qWait(100);
        const QStringList faults = faultsOfEveryPart(app->mainWindow(), QString::fromLatin1(f.form));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // A tap at the far corner of a box, away from its mark and text, ticks it.
        QCheckBox* box = nullptr;
        for (QCheckBox* b : app->mainWindow()->findChildren<QCheckBox*>())
            if (b->isVisible() && b->isEnabled() && !box)
                box = b;
        ASSERT_TRUE(box);
        const bool before = box->isChecked();
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
        ASSERT_TRUE(node);
        const QPoint corner = box->mapFromGlobal(node->rect().bottomRight() - QPoint(3, 3));
        QTest::mouseClick(box, Qt::LeftButton, {}, corner);
        EXPECT_TRUE(waitFor([&] { return box->isChecked() != before; })) << "a tap at the corner the tree names was lost";
        shot(QStringLiteral("phone_tap_tree_%1").arg(QString::fromLatin1(f.form)));
        box->setChecked(before);
        // Back to the dashboard for the next form.
        for (int guard = 0; guard < 4 && nav()->canPop(); ++guard) {
            for (ModalOverlay* o : ModalOverlay::openOverlays())
                o->closeWith();
            nav()->pop();
            QTest::qWait(100);
        }
    }
}
