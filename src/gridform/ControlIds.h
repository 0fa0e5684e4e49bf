#pragma once

namespace kardeno {

// The control ids that every form on the character grid shares. The field input presses Help with F1 and the six
// controls First to Last with F2 to F7 (the address window's buttons that move through the records); the button
// panels give Help, MainAction and Cancel these ids. Alt + letter reaches the controls up to MaxMnemonicId only.
// The address window adds the ids of its own controls to this namespace.
namespace ControlId {
constexpr int First = 0x5a;
constexpr int TenBack = 0x5b;
constexpr int Previous = 0x5c;
constexpr int Next = 0x5d;
constexpr int TenForward = 0x5e;
constexpr int Last = 0x5f;
constexpr int Help = 0x65;
constexpr int MainAction = 0x68;
constexpr int Cancel = 0x69;
constexpr int MaxMnemonicId = 170;
} // namespace ControlId

} // namespace kardeno
