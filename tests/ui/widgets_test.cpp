#include "ui_fixture.h"

#include "app/my_app.h"

#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

TEST_F(UiTest, CustomButtonWithoutActionIsDisabled)
{
    CustomButton idle(QStringLiteral("Save"), {});
    EXPECT_FALSE(idle.isEnabled());
    int presses = 0;
    CustomButton active(QStringLiteral("Save"), [&] { ++presses; });
    active.show();
    QTest::mouseClick(&active, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(active.height(), 48);
}

TEST_F(UiTest, TextFieldLimitsAndFilters)
{
    CommonTextField::Options o;
    o.maxLines = 1;
    o.maxLength = 13;
    CommonTextField gstin(QStringLiteral("GSTIN"), o);
    QTest::keyClicks(gstin.editor(), QStringLiteral("24ABCDE1234F1Z5"));
    EXPECT_EQ(gstin.text(), QStringLiteral("24ABCDE1234F1"));

    CommonTextField::Options d;
    d.maxLines = 1;
    d.inputFormatters = {CommonTextField::decimal(2)};
    QString changed;
    d.onChanged = [&](const QString& s) { changed = s; };
    CommonTextField amount(QStringLiteral("Amount"), d);
    QTest::keyClicks(amount.editor(), QStringLiteral("12a.345"));
    EXPECT_EQ(amount.text(), QStringLiteral("12.34"));
    EXPECT_EQ(changed, QStringLiteral("12.34"));
}

TEST_F(UiTest, TextFieldWithoutLineLimitGrows)
{
    CommonTextField notes(QStringLiteral("Notes"));
    notes.resize(200, 100);
    notes.show();
    ASSERT_TRUE(notes.isMultiLine());
    processEvents();
    const int before = notes.editor()->height();
    notes.setText(QString(QStringLiteral("long words here ")).repeated(20));
    processEvents();
    EXPECT_GT(notes.editor()->height(), before);
    QSignalSpy submitted(&notes, &CommonTextField::submitted);
    QTest::keyClick(notes.editor(), Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 1);
}

TEST_F(UiTest, ValidateAllMarksEveryInvalidField)
{
    QWidget form;
    CommonTextField::Options req;
    req.maxLines = 1;
    req.validator = [](const QString& s) -> std::optional<QString> {
        return s.trimmed().isEmpty() ? std::optional<QString>(QStringLiteral("Required")) : std::nullopt;
    };
    auto* a = new CommonTextField(QStringLiteral("Name"), req, &form);
    auto* b = new CommonTextField(QStringLiteral("City"), req, &form);
    b->setText(QStringLiteral("Surat"));
    EXPECT_FALSE(CommonTextField::validateAll(&form));
    EXPECT_EQ(a->errorText(), QStringLiteral("Required"));
    EXPECT_TRUE(b->errorText().isEmpty());
    // Typing into a field that shows an error checks it again.
    QTest::keyClicks(a->editor(), QStringLiteral("Asha"));
    EXPECT_TRUE(a->errorText().isEmpty());
}
