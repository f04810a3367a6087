/*
 * Numbers of the topic editor's texts and of its import preview's texts, as named constants. They
 * are looked up in the message table wherever these texts are shown.
 */
#pragma once
// Message numbers of the topic editor's own texts and of its import preview.

namespace velota {

// The editor's numbers run in one block from 5492 to 5505.
inline constexpr int Msg_Topics_Export_Title = 5492;
inline constexpr int Msg_Topics_Import_Title = 5493;
inline constexpr int Msg_Topics_Csv_Files = 5494;
inline constexpr int Msg_Topics_Undo = 5495;
inline constexpr int Msg_Topics_Undo_Hint = 5496;
inline constexpr int Msg_Topics_Redo = 5497;
inline constexpr int Msg_Topics_Redo_Hint = 5498;
inline constexpr int Msg_Topics_Export = 5499;
inline constexpr int Msg_Topics_Export_Hint = 5500;
inline constexpr int Msg_Topics_Import = 5501;
inline constexpr int Msg_Topics_Import_Hint = 5502;
inline constexpr int Msg_Topics_Kept_Note = 5503;
inline constexpr int Msg_Topics_Cannot_Rename = 5504;
inline constexpr int Msg_Topics_Exported = 5505;
// The import preview's numbers follow on directly, from 5506 to 5521, so a new number must not
// reuse any value in either block.
inline constexpr int Msg_Import_Title = 5506;
inline constexpr int Msg_Import_Row = 5507;
inline constexpr int Msg_Import_Change = 5508;
inline constexpr int Msg_Import_Import = 5509;
inline constexpr int Msg_Import_Import_Hint = 5510;
inline constexpr int Msg_Import_Cancel_Hint = 5511;
inline constexpr int Msg_Import_File = 5512;
inline constexpr int Msg_Import_Added = 5513;
inline constexpr int Msg_Import_Replaced = 5514;
inline constexpr int Msg_Import_Replaced_Was = 5515;
inline constexpr int Msg_Import_Unchanged = 5516;
inline constexpr int Msg_Import_Removed = 5517;
inline constexpr int Msg_Import_Refused = 5518;
inline constexpr int Msg_Import_Nothing_Changes = 5519;
inline constexpr int Msg_Import_Counts = 5520;
inline constexpr int Msg_Import_Some_Refused = 5521;

} // namespace velota
