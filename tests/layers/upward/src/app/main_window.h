#pragma once
// Pointing down is allowed.
#include "common/strings.h"
#include <openssl/ssl.h>
