#pragma once
// Errors raised by the conversions and the checked arithmetic, and their
// base, Exception, which the program's other errors derive from (the grid's
// EGridError, the platform's EPointingError). Every error carries the exact
// message the user will read, as UTF-16 text (a message can quote the user's
// own text, lone surrogates included). what() gives the same message in
// UTF-8 for logs and test output.

#include <exception>
#include <string>
#include <string_view>

namespace numtext {

class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);
    const std::u16string &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// A text that is not a number: "'%s' is not a valid floating point value" /
// "'%s' is not a valid integer value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
    // The message for a text: "'" + text + "'" + what.
    EConvertError(std::u16string_view text, std::u16string_view what);
};

// Floating-point faults of the checked arithmetic (extended.h).
class EMathError : public Exception {
    using Exception::Exception;
};
class EOverflow : public EMathError {
public:
    EOverflow();  // "Floating point overflow"
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide();  // "Floating point division by zero"
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp();  // "Invalid floating point operation"
};

// Converts UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// Converts UTF-8 to UTF-16; a byte that starts no well-formed sequence
// becomes U+FFFD.
// Ex: "\xE5\x88\x98" -> u"刘"; "a\xFFb" -> u"a\uFFFDb".
std::u16string FromUtf8(std::string_view text);

}  // namespace numtext
