#pragma once

#include <QString>

// Where the server API lives. The root is a deployment setting: the environment variable
// ORVANE_API_BASE_URL, else the environment-file key API_BASE_URL, else the default of the build
// flavour (API_BASE_URL_DEV / API_BASE_URL_RELEASE in the environment file override those).
namespace ApiConfig {

// True in the development build: the package name's last dot-separated part is "dev".
bool isDevelopmentBuild();
// The API root without a trailing slash, for example "https://api.example.in/api".
QString resolveBaseUrl();

} // namespace ApiConfig
