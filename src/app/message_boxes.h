#pragma once

namespace velota {

// Shows every prompt of the tool as a modal message box.
void Install_Message_Boxes();

} // namespace velota
