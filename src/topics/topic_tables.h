#pragma once
// The topic tables and their file now live in the project model; this name
// stays for the editor's code.

#include "project/topic_file.h"
