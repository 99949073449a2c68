#pragma once
// Engine key codes as the app sees them in key events.
namespace stage::KeyCode {
inline constexpr int Back = 6;
inline constexpr int Enter = 35;
inline constexpr int Backspace = 36;

// Keys of a computer keyboard by their place on it, named after a US layout whatever
// another layout prints on them. Clear of 7 and 10, which handlers take for the back key.
inline constexpr int Space = 40;
inline constexpr int PageUp = 41;
inline constexpr int PageDown = 42;
inline constexpr int ArrowUp = 43;
inline constexpr int ArrowDown = 44;
inline constexpr int Digit0 = 50;   // Digit0 + n for the digit n
inline constexpr int LetterA = 60;  // LetterA + (c - 'A') for the letter c

constexpr int digit(int n) { return Digit0 + n; }
constexpr int letter(char c) { return LetterA + (c - 'A'); }
}  // namespace stage::KeyCode
