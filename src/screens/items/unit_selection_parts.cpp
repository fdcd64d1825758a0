#include "screens/items/unit_selection_parts.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "widgets/common/circular_progress_indicator.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

void clearUnitLayout(QLayout* layout)
{
    while (QLayoutItem* it = layout->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        else if (QLayout* l = it->layout())
            clearUnitLayout(l);
        delete it;
    }
}

QLabel* unitBoldLabel(const QString& text)
{
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QWidget* addUnitPickRow(QVBoxLayout* cardColumn, QWidget* card, InvIcon icon, QWidget* pick, bool primary, Qt::Alignment iconAlignment)
{
    auto* row = new QHBoxLayout();
    auto* ic = new QLabel(card);
    ic->setPixmap(invIcon(icon, AppColors::primaryBlue, 22).pixmap(22, 22));
    row->addWidget(ic, 0, iconAlignment);
    pick->setObjectName(primary ? QStringLiteral("primaryUnitPick") : QStringLiteral("secondaryUnitPick"));
    row->addWidget(pick, 1);
    auto* status = new QWidget(card);
    status->setLayout(new QHBoxLayout);
    status->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(status, 1);
    cardColumn->addLayout(row);
    return status;
}

QFrame* unitRateCard(QWidget* owner, QVBoxLayout*& list)
{
    auto* card = new QFrame(owner);
    card->setObjectName(QStringLiteral("conversionCard"));
    auto* convCol = new QVBoxLayout(card);
    auto* convHead = new QHBoxLayout();
    auto* sync = new QLabel(card);
    sync->setPixmap(invIcon(InvIcon::swap, AppColors::primaryBlue, 20).pixmap(20, 20));
    convHead->addWidget(sync);
    convHead->addWidget(unitBoldLabel(loc("conversionRateSection")), 1);
    convCol->addLayout(convHead);
    auto* scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* listHost = new QWidget(scroll);
    list = new QVBoxLayout(listHost);
    list->setAlignment(Qt::AlignTop);
    scroll->setWidget(listHost);
    convCol->addWidget(scroll, 1);
    return card;
}

void addUnitButtons(QHBoxLayout* row, QWidget* parent, const UnitChoice& choice, int height, int radius, QPushButton*& del,
                    QPushButton*& save)
{
    const QString look = QStringLiteral("QPushButton { background: %1; color: white; border-radius: %2px; font-weight: bold; }");
    del = new QPushButton(loc("delete"), parent);
    del->setObjectName(QStringLiteral("unitSelectionDelete"));
    del->setMinimumHeight(height);
    del->setStyleSheet(look.arg(QStringLiteral("#D32F2F")).arg(radius));
    save = new QPushButton(loc("save"), parent);
    save->setObjectName(QStringLiteral("unitSelectionSave"));
    save->setMinimumHeight(height);
    save->setStyleSheet(look.arg(AppColors::primaryBlue.name()).arg(radius) + QStringLiteral("QPushButton:disabled { background: #B0BEDA; }"));
    row->addWidget(del, 1);
    row->addWidget(save, 1);
    del->setVisible(UnitSelectionForm::offersDelete(choice));
}

void showUnitPickStatus(UnitSelectionForm::Status status, std::initializer_list<std::pair<QWidget*, QWidget*>> rows, const QString& failure)
{
    using Status = UnitSelectionForm::Status;
    for (auto [pick, box] : rows) {
        clearUnitLayout(box->layout());
        pick->setVisible(status == Status::loaded);
        box->setVisible(status != Status::loaded);
        if (status == Status::loading) {
            box->layout()->addWidget(new CircularProgressIndicator(box, 22));
        } else if (status == Status::failed) {
            auto* e = new QLabel(failure, box);
            e->setStyleSheet(QStringLiteral("color: #D32F2F;"));
            box->layout()->addWidget(e);
        }
    }
}

void drawUnitRates(UnitSelectionForm& form, QVBoxLayout* list, const UnitRateLook& look, QWidget* owner, QLineEdit*& rate,
                   std::function<void()> redraw, std::function<void()> typed)
{
    using Status = UnitSelectionForm::Status;
    clearUnitLayout(list);
    rate = nullptr;
    const UnitSelectionForm::Rates rates = form.rates();
    if (rates.status == Status::initial) {
        form.requestRates();
        return;
    }
    if (rates.status == Status::loading) {
        list->addWidget(new CircularProgressIndicator(nullptr, 24), 0, Qt::AlignCenter);
        return;
    }
    if (rates.status == Status::failed) {
        auto* l = new QLabel(look.errorPrefix + rates.error);
        l->setWordWrap(look.wrapError);
        l->setStyleSheet(QStringLiteral("color: #D32F2F;"));
        list->addWidget(l);
        return;
    }
    if (rates.status != Status::loaded)
        return;
    auto* group = new QButtonGroup(list);
    for (const UnitSelectionForm::RateRow& r : rates.rows) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, look.rowMargin, 0, look.rowMargin);
        auto* radio = new QRadioButton(row);
        radio->setObjectName(r.typed ? QStringLiteral("typedRateRadio") : QStringLiteral("storedRateRadio"));
        if (look.touchHeight)
            radio->setMinimumSize(32, look.touchHeight);
        radio->setChecked(r.checked);
        group->addButton(radio);
        h->addWidget(radio);
        h->addWidget(new QLabel(QStringLiteral("1")));
        h->addWidget(unitBoldLabel(rates.primaryName));
        h->addWidget(new QLabel(QStringLiteral("=")));
        auto* field = new QLineEdit(row);
        field->setFixedWidth(look.fieldWidth);
        if (look.touchHeight) {
            field->setMinimumHeight(look.touchHeight);
            field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        field->setPlaceholderText(loc("itemsRate"));
        field->setText(r.text);
        if (r.typed) {
            field->setObjectName(QStringLiteral("typedRateField"));
            field->setReadOnly(!r.checked);
            field->setEnabled(r.checked);
            rate = field;
            QObject::connect(field, &QLineEdit::textEdited, owner, [&form, typed](const QString& t) {
                form.typeRate(t);
                typed();
            });
            QObject::connect(radio, &QRadioButton::clicked, owner, [&form, redraw] {
                form.pickTypedRate();
                redraw();
            });
        } else {
            field->setReadOnly(true);
            const QString id = r.conversionId;
            const double value = r.rate;
            QObject::connect(radio, &QRadioButton::clicked, owner, [&form, redraw, id, value] {
                form.pickStoredRate(id, value);
                redraw();
            });
        }
        h->addWidget(field);
        h->addWidget(unitBoldLabel(rates.secondaryName));
        h->addStretch(1);
        list->addWidget(row);
    }
}
