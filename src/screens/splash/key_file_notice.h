#pragma once

#include <QCoro/QCoroTask>

class QWidget;

// Says once, in a dialog closed with "OK", that this start kept the keys of the books in the
// credentials file because the session's keyring could not keep them. Completes at once when
// there is nothing to say or it was said already.
QCoro::Task<void> showKeyFileNoticeOnce(QWidget* context);
