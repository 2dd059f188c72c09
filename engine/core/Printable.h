#pragma once
// Text from outside (a saved key, a value, a word of a file) as it is printed
// in a listing or a message: one line, no byte that a terminal would act on.
#include <string>
#include <string_view>

namespace eng {

// A backslash becomes "\\", tab, newline and carriage return "\t", "\n" and
// "\r", every other control byte (below 0x20, and 0x7f) "\xHH"; all else,
// UTF-8 included, stays as it is.
std::string Printable(std::string_view text);
// The same in double quotes, as messages show a key or a word.
std::string Quoted(std::string_view text);

}  // namespace eng
