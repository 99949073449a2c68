#pragma once
// Engine key codes as the app sees them in key events.
namespace stage::KeyCode {
inline constexpr int Back = 6;
inline constexpr int Enter = 35;
inline constexpr int Backspace = 36;
}  // namespace stage::KeyCode
