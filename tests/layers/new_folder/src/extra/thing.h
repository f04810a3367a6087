#pragma once
// A folder with no row in the table.
