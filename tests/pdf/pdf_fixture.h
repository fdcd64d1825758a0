#pragma once

#include "composition/document_registrations.h"
#include "documents/document_fixture.h"

#include "cubit/pdf_template/pdf_template_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/state_repository.h"
#include "models/company_model.h"
#include "services/pdf/pdf_data_converter.h"
#include "composition/pdf_registrations.h"

// The document fixture plus what a printed bill shows: the company with its state and GSTIN,
// a Gujarati-named customer in the company's state, an inter-state customer, a batch with an
// MRP and a bank account with printable details and a UPI id.
class PdfTest : public DocumentTest {
protected:
    static inline const QString kUpi = QStringLiteral("shree.dairy@okhdfc");

    void SetUp() override
    {
        DocumentTest::SetUp();
        auto& locator = getIt();
        if (!locator.isRegistered<CompanyRepository>())
            locator.registerLazySingleton<CompanyRepository>([db = database] { return std::make_shared<CompanyRepository>(db); });
        if (!locator.isRegistered<StateRepository>())
            locator.registerLazySingleton<StateRepository>([db = database] { return std::make_shared<StateRepository>(db); });
        if (!locator.isRegistered<PdfTemplateCubit>())
            registerPdfServices(locator);
        seedPrintable();
    }

    void seedPrintable()
    {
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-1);
        for (const auto& [id, name] : std::vector<std::pair<QString, QString>>{{QStringLiteral("st-gj"), QStringLiteral("Gujarat")},
                                                                               {QStringLiteral("st-mh"), QStringLiteral("Maharashtra")}}) {
            StateModel s;
            s.id = id;
            s.name = name;
            s.createdAt = t0;
            repo<StateRepository>()->upsert(s);
        }
        CompanyModel c{.id = kCompany, .name = QStringLiteral("Shree Dairy"), .businessName = QStringLiteral("Shree Dairy & Traders"),
                       .gstin = QStringLiteral("24ABCDE1234F1Z5"), .location = QStringLiteral("12 MG Road, Navrangpura, Ahmedabad - 380009"),
                       .stateId = QStringLiteral("st-gj"), .phoneNo = QStringLiteral("9876543210"),
                       .email = QStringLiteral("accounts@shreedairy.in"), .createdAt = t0};
        repo<CompanyRepository>()->upsert(c);

        auto party = [&](const QString& id, const QString& name, const QString& gstin) {
            PartyModel p{.id = id, .companyId = kCompany, .partyGroupId = QStringLiteral("g"), .name = name, .type = 1,
                         .mobileNo = QStringLiteral("9000011111"), .totalBalance = 0, .typeOfBalance = 1, .gstin = gstin, .createdAt = t0};
            repo<PartyRepository>()->insert(p);
        };
        party(QStringLiteral("cust-gu"), QStringLiteral("રમેશ પટેલ"), QStringLiteral("24AAAPP1111A1Z1"));
        party(QStringLiteral("cust-mh"), QStringLiteral("Sahyadri Foods"), QStringLiteral("27AAACS2222B1Z2"));
        auto address = [&](const QString& id, const QString& partyId, qint64 type, const QString& text, const QString& pin, const QString& state) {
            PartyAddressModel a{.id = id, .companyId = kCompany, .partyId = partyId, .addressType = type, .address = text, .pincode = pin,
                                .stateId = state, .createdAt = t0};
            repo<PartyAddressRepository>()->insert(a);
        };
        // The address text ends in another state's name after a dash: the place of supply must
        // still come from the address's state.
        address(QStringLiteral("addr-gu"), QStringLiteral("cust-gu"), 1, QStringLiteral("4 Station Road, Anand - Rajasthan"),
                QStringLiteral("388001"), QStringLiteral("st-gj"));
        address(QStringLiteral("addr-mh"), QStringLiteral("cust-mh"), 1, QStringLiteral("Plot 7, MIDC, Pune"), QStringLiteral("411018"),
                QStringLiteral("st-mh"));
        address(QStringLiteral("addr-mh-ship"), QStringLiteral("cust-mh"), 2, QStringLiteral("Godown 3, Chakan"), QStringLiteral("410501"),
                QStringLiteral("st-mh"));

        BatchModel b;
        b.id = QStringLiteral("batch-m");
        b.companyId = kCompany;
        b.itemId = QStringLiteral("item-a");
        b.batchNumber = QStringLiteral("MRP-B7");
        b.quantity = 100;
        b.mrp = 135;
        b.warehouseId = QStringLiteral("wh-1");
        b.createdAt = b.updatedAt = t0;
        repo<BatchRepository>()->insert(b);
        initialBatch[b.id] = b.quantity;

        auto bank = *repo<AccountRepository>()->getById(QStringLiteral("acc-bank"));
        bank.name = QStringLiteral("HDFC Bank");
        bank.details = OrderedJson{{"print_bank_details", true},     {"print_upi_qr_code", true},
                                   {"account_holder_name", "Shree Dairy & Traders"},
                                   {"account_number", "50200012345678"}, {"ifsc_code", "HDFC0001234"},
                                   {"upi_id", kUpi.toStdString()}};
        bank.version += 1;
        repo<AccountRepository>()->upsert(bank);
    }

    static std::string taxJson(double rate, double taxable, bool inter)
    {
        const double part = taxable * rate / 100.0;
        OrderedJson j = OrderedJson::object();
        if (inter) {
            j["igst"] = {{"rate", rate}, {"amount", part}};
        } else {
            j["cgst"] = {{"rate", rate / 2}, {"amount", part / 2}};
            j["sgst"] = {{"rate", rate / 2}, {"amount", part / 2}};
        }
        return j.dump();
    }

    // A taxed sale line: qty x price at `rate` % GST.
    static SaleItemModel taxedLine(const QString& item, double qty, double price, double rate, bool inter,
                                   std::optional<QString> id = std::nullopt)
    {
        SaleItemModel l = saleLine(item, qty, price, QStringLiteral("u-box"), std::move(id));
        l.taxPercentage = rate;
        l.totalTax = l.taxableAmount * rate / 100.0;
        l.totalAmount = l.taxableAmount + l.totalTax;
        l.taxRate = QString::fromStdString(taxJson(rate, l.taxableAmount, inter));
        return l;
    }

    static AdditionalChargeModel freight(double amount)
    {
        AdditionalChargeModel c{.id = db::newUuidV4(), .name = QStringLiteral("Freight"), .amount = amount, .isTaxable = true, .taxRate = 18,
                                .taxAmount = amount * 0.18};
        return c;
    }

    // The fixture bill: two taxed lines (one picked from the MRP batch), a service, freight,
    // a cash payment on the bill and an earlier payment linked to it.
    QString createFixtureBill(bool interState, int extraLines = 0)
    {
        const QString customer = interState ? QStringLiteral("cust-mh") : QStringLiteral("cust-gu");
        const QString firstLine = QStringLiteral("line-1-%1").arg(m_bills);
        std::vector<SaleItemModel> lines = {taxedLine(QStringLiteral("item-a"), 2, 100, 5, interState, firstLine),
                                            taxedLine(QStringLiteral("item-b"), 3, 50, 12, interState),
                                            taxedLine(QStringLiteral("svc"), 1, 260, 18, interState)};
        for (int i = 0; i < extraLines; ++i)
            lines.push_back(taxedLine(QStringLiteral("item-b"), 1 + i % 3, 10, 12, interState));
        double total = 0;
        for (const auto& l : lines)
            total += l.totalAmount;
        total += 100 * 1.18;
        const QString number = m_bills++ == 0 ? QStringLiteral("INV/24-25/007") : QStringLiteral("INV/24-25/%1").arg(7 + m_bills);
        SaleModel s = saleHeader(2, total, number, customer);
        s.balanceAmount = total - 200;
        s.termsAndConditions = QStringLiteral("Goods once sold will not be taken back.");
        s.referenceNotes = QStringLiteral("Deliver before 10 am");
        BatchSelections picks{{firstLine, {pick(QStringLiteral("batch-m"), 2, QStringLiteral("MRP-B7"))}}};
        SaleCubit sales(documentHolderStoresOf(getIt()));
        waitForTask(sales.createSaleOrder(lines, OrderedJson::array(), {pay(1, 200, QStringLiteral("acc-cash"), QStringLiteral("R-1"))}, s,
                                          std::vector<AdditionalChargeModel>{freight(100)}, picks));
        EXPECT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
        return sales.lastSavedId().value_or(QString());
    }

    int m_bills = 0;

    PdfDocumentData printable(const QString& saleId)
    {
        const auto sale = repo<SaleRepository>()->getById(saleId);
        EXPECT_TRUE(sale.has_value());
        return PdfDataConverter(pdfConverterStores(getIt())).convertSaleOrderToPdfWithFetch(*sale);
    }
};
