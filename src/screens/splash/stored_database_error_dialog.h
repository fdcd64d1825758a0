#pragma once

#include <QCoro/QCoroTask>

class QWidget;

// Shows the database error stored while the database was opened, once, in a dialog that only a
// click on "Close App" leaves; that ends the program with exit code 0. Completes at once when no
// error is held or it was shown already, and when the dialog closes without a result.
QCoro::Task<void> checkAndShowStoredErrors(QWidget* context);

// True when an error is held that the dialog has not shown yet.
bool hasUnshownStoredError();
