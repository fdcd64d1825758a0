#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>

#include <vector>

class CommonDatePickerField;
class CommonTextField;
class PrefixTextField;
class QVBoxLayout;
class QWidget;

// The full pages of the phone money screens (party, payment and bank pages): pushed over the
// navigator of the caller inside the phone frame's inner page, with the page's own actions at
// the end of its bar, and awaited for the value they close with.
namespace money_phone {

// Pushes `content` as an inner page titled `title`; completes with the value the page was
// closed with (invalid after the back arrow, or when the page went away otherwise). Without a
// navigator the content is deleted and the result is invalid at once.
QCoro::Task<QVariant> pushPage(QWidget* context, QString title, QWidget* content, std::vector<QWidget*> actions = {});
// Closes the page that holds `content` with `result` (pops it when it is on top, or closes the
// sheet around it). False when `content` is on no page.
bool closePage(QWidget* content, const QVariant& result = {});
// For content built by the route table: once shown, gives the phone page around it this title
// (when not empty) and these actions at the end of its bar.
void adoptBar(QWidget* content, const QString& title, std::vector<QWidget*> actions);

// The touch height of a one-line phone field's box; fields standing side by side share it.
inline constexpr int kFieldHeight = 48;
// Gives the field's box the phone touch height.
void touchHeight(CommonTextField* field);
void touchHeight(CommonDatePickerField* field);
void touchHeight(PrefixTextField* field);
// A plain box for a section card's body: its column `col` holds the fields 10 apart, edge to edge.
QWidget* column(QWidget* parent, QVBoxLayout*& col);

} // namespace money_phone
