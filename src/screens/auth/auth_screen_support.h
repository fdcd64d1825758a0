#pragma once

#include "cubit/auth/auth_cubit.h"

#include <QString>

#include <memory>
#include <optional>

class CommonTextField;
class QWidget;

// What the sign-in screens share: their state holder with the wipe dialog, the number checks and
// the installation of the sign-in parts into the start hooks.
namespace AuthScreens {

// A new sign-in state holder from the registry whose wipe confirmation is the "Warning" dialog
// over `context`'s window.
AuthCubitPtr createAuthCubit(QWidget* context);
// "Mobile number is required" / "Enter a valid 10-digit mobile number" / none.
std::optional<QString> validateMobile(const QString& text);
// The mobile number field: digits and "." only, at most 10 characters.
CommonTextField* createMobileField(const QString& label, QWidget* parent);

// Installs the passcode entry of the passcode dialog and the pulls run after a sign-in.
void installAuthStartHooks();

} // namespace AuthScreens
