#pragma once

// The phone money pages (parties, payments, bank and cash) of a signed-in owner, with a launcher
// that records what would be opened or shared and a contact picker that hands back one contact.

#include "money_screens/money_screen_fixture.h"
#include "support/wait_and_shots.h"

#include "cubit/account/account_cubit.h"
#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "generated/app_localizations.h"
#include "pdf_designs/party_reminder_image.h"
#include "platform/contact_picker.h"
#include "platform/platform_launcher.h"
#include "screens/bank/bank_forms_desktop.h"
#include "screens/bank/mobile/bank_forms_mobile.h"
#include "screens/bank/mobile/bank_screen_mobile.h"
#include "screens/parties/mobile/party_details_mobile.h"
#include "screens/parties/mobile/party_form_mobile.h"
#include "screens/parties/mobile/party_screen_mobile.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/mobile/create_payment_screen_mobile.h"
#include "screens/payments/mobile/payment_link_dialog_mobile.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "services/reports/report_pdf_frame.h"
#include "utils/utills.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/document_editor/document_summary_card.h"
#include "platform/layout_mode.h"
#include "widgets/common/common_text_field.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

namespace phone_money_support {

inline const QSize kPhone(390, 844);

// A contact picker that hands back one prepared contact.
class FakeContactPicker : public ContactPicker {
public:
    std::optional<Contact> next;
    bool hasPicker() const override { return true; }
    QCoro::Task<std::optional<Contact>> pick() override { co_return next; }
};

// A launcher that records what would be opened or shared.
class PhoneRecordingLauncher : public PlatformLauncher {
public:
    QList<QUrl> opened;
    QStringList shared;
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    bool shareFile(const QString& filePath, const QString&) override
    {
        shared << filePath;
        return true;
    }
};

inline void type(CommonTextField* field, const QString& text)
{
    field->setText(text);
}

} // namespace phone_money_support

class PhoneMoneyTest : public OwnerMoneyTest {
protected:
    void SetUp() override
    {
        OwnerMoneyTest::SetUp();
        addCurrentYear();
        if (!getIt().isRegistered<reports::ReportFileWriter>())
            getIt().registerLazySingleton<reports::ReportFileWriter>([] { return std::make_shared<reports::ReportPdfWriter>(nullptr); });
        PlatformLauncher::install(&launcher);
    }
    void TearDown() override
    {
        PlatformLauncher::install(nullptr);
        ContactPicker::install(nullptr);
        OwnerMoneyTest::TearDown();
    }
    PartyModel party(const QString& id = QStringLiteral("p-1")) { return *repo<PartyRepository>()->getById(id); }

    phone_money_support::PhoneRecordingLauncher launcher;
};
