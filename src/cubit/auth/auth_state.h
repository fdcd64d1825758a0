#pragma once

#include <QString>

#include <variant>

struct AuthInitial {
    bool operator==(const AuthInitial&) const = default;
};
// A request is running; published first by every operation.
struct AuthLoading {
    bool operator==(const AuthLoading&) const = default;
};
// The server accepted the request for a code.
struct AuthOtpSent {
    QString message;
    bool operator==(const AuthOtpSent&) const = default;
};
// Signed in: the token, user and company are stored.
struct AuthSuccess {
    QString accessToken;
    bool operator==(const AuthSuccess&) const = default;
};
struct AuthFailure {
    QString message;
    bool operator==(const AuthFailure&) const = default;
};
// The forgotten-passcode road: the code was right; nothing was stored.
struct AuthPasscodeVerified {
    bool operator==(const AuthPasscodeVerified&) const = default;
};
// The account was deleted on the server and this device's data wiped; the screens return to "/login".
struct AuthAccountDeleted {
    bool operator==(const AuthAccountDeleted&) const = default;
};

using AuthState = std::variant<AuthInitial, AuthLoading, AuthOtpSent, AuthSuccess, AuthFailure, AuthPasscodeVerified, AuthAccountDeleted>;
