/*
 * Escapes text byte by byte so that it stays on one line, and can wrap the result in double
 * quotes.
 */
#include "engine/core/Printable.h"

namespace eng {

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed: a UTF-8 byte such as 0xc3 would then be negative, count as
        // below 0x20 and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': printable += "\\\\"; break;
            case '\t': printable += "\\t"; break;
            case '\n': printable += "\\n"; break;
            case '\r': printable += "\\r"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    printable += "\\x";
                    printable += kHex[byte >> 4];
                    printable += kHex[byte & 0xf];
                } else {
                    printable += c;
                }
        }
    }
    return printable;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += Printable(text);
    quoted += '"';
    return quoted;
}

}  // namespace eng
