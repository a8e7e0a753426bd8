#pragma once

namespace tesselo {

// The command numbers that the File and Edit menus' items send.
namespace menu_command {
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kRecentFile = 57616;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kAddWord = 32771;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
}  // namespace menu_command

}  // namespace tesselo
