#pragma once
// Message numbers of the names that only assistive technology reads.

namespace velota {

// The tab bar of a window with pages, as a whole (each tab is named by its page).
inline constexpr int Msg_Page_Tabs = 5550;
// A table filling a page, named after the page: %1 is the page's title.
inline constexpr int Msg_Table_Of = 5551;

} // namespace velota
