/*
 * Checks how a printer is chosen for receipts, labels and the settings screen, with a fake spooler
 * and a scripted dialog in place of the real ones. A test puts the user's reply in answer, calls
 * pick, and then compares the returned name, the number of dialogs opened and what SessionManager
 * has stored. The dialog and the backend are installed globally, so SetUp puts them in place
 * before the service is used and TearDown takes them out again.
 */
#include "holders/holder_fixture.h"

#include "platform/printing/printer_backend.h"
#include "services/printing/printer_dialog_helper.h"
#include "services/printing/printer_service.h"

#include <stdexcept>

namespace {

class TwoPrinters : public PrinterBackend {
public:
    // The fake reports Office Laser as the system default, so a pick that returns TVS RP3160
    // cannot have come from that flag.
    QStringList names{"Office Laser", "TVS RP3160"};
    QStringList printerNames() override { return names; }
    PlatformPrinterInfo properties(const QString& name) override
    {
        PlatformPrinterInfo p;
        p.name = name;
        p.isDefault = name == QLatin1String("Office Laser"); // the system default
        p.portName = QStringLiteral("usb://") + name;
        p.status = QStringLiteral("idle");
        return p;
    }
    bool setDefaultPrinter(const QString&) override { return true; }
    PrintJobResult printRaw(const QString&, const QByteArray&, const QString&) override { return {}; }
    PrintJobResult printPdf(const QString&, const QByteArray&, const QString&) override { return {}; }
};

class PrinterChoiceTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        PrinterBackend::install(&backend);
        PrinterService::instance().resetForTests();
        // The lambda reads answer when the dialog is opened, so a test can set it after SetUp. An
        // empty answer plays a user who closes the dialog.
        PrinterDialogHelper::installDialog([this](QObject*) -> QCoro::Task<std::optional<PrinterModel>> {
            ++dialogs;
            co_return answer;
        });
    }
    void TearDown() override
    {
        // The installed dialog holds this and the backend pointer refers to a member, so both are
        // removed before the fixture is destroyed.
        PrinterDialogHelper::installDialog({});
        PrinterBackend::install(nullptr);
        PrinterService::instance().resetForTests();
        HolderTest::TearDown();
    }
    std::optional<QString> pick(PrinterDialogHelper::Purpose purpose, bool autoDefault = true)
    {
        auto p = waitForTask(PrinterDialogHelper::showPrinterSelectionWithAutoDefault(nullptr, autoDefault, purpose));
        return p ? std::optional<QString>(p->name) : std::nullopt;
    }
    TwoPrinters backend;
    int dialogs = 0;
    std::optional<PrinterModel> answer;
};

} // namespace

TEST_F(PrinterChoiceTest, NothingStoredAsksTheUserInsteadOfTakingTheSystemDefault)
{
    answer = PrinterModel{};
    answer->name = "TVS RP3160";
    EXPECT_EQ(pick(PrinterDialogHelper::Purpose::receipt).value_or(""), "TVS RP3160");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(SessionManager::getDefaultPrinter().name.value_or(""), "TVS RP3160");

    // The reply is still set to the same name, so only the unchanged dialog count shows that this
    // result came from storage.
    EXPECT_EQ(pick(PrinterDialogHelper::Purpose::receipt).value_or(""), "TVS RP3160");
    EXPECT_EQ(dialogs, 1) << "the stored receipt printer is used without asking";
}

TEST_F(PrinterChoiceTest, LabelsKeepTheirOwnPrinter)
{
    SessionManager::setDefaultPrinter("", "TVS RP3160", "");
    answer = PrinterModel{};
    answer->name = "Office Laser";
    EXPECT_EQ(pick(PrinterDialogHelper::Purpose::label).value_or(""), "Office Laser");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(SessionManager::getDefaultPrinter(true).name.value_or(""), "Office Laser");
    EXPECT_EQ(SessionManager::getDefaultPrinter().name.value_or(""), "TVS RP3160") << "the receipt printer stays";
    EXPECT_EQ(pick(PrinterDialogHelper::Purpose::label).value_or(""), "Office Laser");
    EXPECT_EQ(pick(PrinterDialogHelper::Purpose::receipt).value_or(""), "TVS RP3160");
    EXPECT_EQ(dialogs, 1);
}

TEST_F(PrinterChoiceTest, AStoredPrinterThatIsGoneOrTheSettingsScreenShowTheDialog)
{
    SessionManager::setDefaultPrinter("", "Removed Printer", "");
    answer.reset();
    EXPECT_FALSE(pick(PrinterDialogHelper::Purpose::receipt));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(SessionManager::getDefaultPrinter().name.value_or(""), "Removed Printer") << "a closed dialog stores nothing";
    SessionManager::setDefaultPrinter("", "TVS RP3160", "");
    EXPECT_FALSE(pick(PrinterDialogHelper::Purpose::settings, false));
    EXPECT_EQ(dialogs, 2) << "without automatic choice the dialog always shows";
}

TEST_F(PrinterChoiceTest, NoLocalPrinterGivesNoneWithoutDialog)
{
    // A closed dialog would give an empty result too; the count of 0 is what shows that no dialog
    // was opened.
    backend.names.clear();
    EXPECT_FALSE(pick(PrinterDialogHelper::Purpose::receipt));
    EXPECT_EQ(dialogs, 0);
}
