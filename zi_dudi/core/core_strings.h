// Character constants of the library's 16-bit text.
//
// Every string of the engine is 16-bit (char16_t, one unit per character, no
// surrogate handling). These are the units the text code tests for by name:
// separators, white space, digit and letter bounds, and the two hexadecimal
// digit tables used by the number formatters (16 units each, no terminator).
#pragma once

inline constexpr char16_t UNICHAR_NULL = 0;                     // terminator; never inside a string
inline constexpr char16_t UNICHAR_BYTE_ORDER = 0xFEFF;          // byte-order mark as read in host order
inline constexpr char16_t UNICHAR_BYTE_ORDER_SWAPPED = 0xFFFE;  // byte-order mark of the other order
inline constexpr char16_t UNICHAR_SPACE = 0x20;
inline constexpr char16_t UNICHAR_UNDERSCORE = 0x5F;
inline constexpr char16_t UNICHAR_NO_BREAK_SPACE = 0xA0;
inline constexpr char16_t UNICHAR_ZERO_WIDTH_SPACE = 0x200B;
inline constexpr char16_t UNICHAR_TAB = 9;
inline constexpr char16_t UNICHAR_CARRIAGE_RETURN = 13;
inline constexpr char16_t UNICHAR_LINE_FEED = 10;
inline constexpr char16_t UNICHAR_LINE_SEPARATOR = 0x2028;
inline constexpr char16_t UNICHAR_PARAGRAPH_SEPARATOR = 0x2029;
inline constexpr char16_t UNICHAR_FULL_STOP = 0x2E;
inline constexpr char16_t UNICHAR_DIGIT_FIRST = u'0';
inline constexpr char16_t UNICHAR_DIGIT_LAST = u'9';
inline constexpr char16_t UNICHAR_UPPER_FIRST = u'A';
inline constexpr char16_t UNICHAR_UPPER_LAST = u'Z';
inline constexpr char16_t UNICHAR_LOWER_FIRST = u'a';
inline constexpr char16_t UNICHAR_LOWER_LAST = u'z';

// Digit tables, indexed by the value of a hexadecimal digit (0..15).
inline constexpr char16_t UNICHAR_HEX_UPPER[16] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                                                   u'8', u'9', u'A', u'B', u'C', u'D', u'E', u'F'};
inline constexpr char16_t UNICHAR_HEX_LOWER[16] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                                                   u'8', u'9', u'a', u'b', u'c', u'd', u'e', u'f'};
