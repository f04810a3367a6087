#pragma once
// A lower layer reaching up: the check must name this file, this include and the rule.
#include <QString>
#include "common/other.h"
#include "app/main_window.h"
