#include "platform/ui_host.h"

namespace {
UiHost defaultHost;
UiHost* installed = nullptr;
} // namespace

UiHost& UiHost::instance()
{
    return installed ? *installed : defaultHost;
}

void UiHost::install(UiHost* host)
{
    installed = host;
}
