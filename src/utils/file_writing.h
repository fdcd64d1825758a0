#pragma once

// The whole-file writers live with the platform layer, where the preference store and the
// credential file use them too; this name stays for the files that include it.
#include "platform/file_writing.h"
