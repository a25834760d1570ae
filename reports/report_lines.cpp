/*
 * Holds the parts of the line buffer that stay out of the header: conversion from UTF-8 to
 * Windows-1251, copying between documents, reading back and growth. Appending a line copies its
 * plain beginning inline and calls PutConverted from the first byte that needs more work. That
 * function writes ASCII directly, looks two-byte characters up in a table and leaves the rest to
 * the converter. Reading goes the other way, through a UTF-8 copy that is extended on demand.
 */
#include "reports/report_lines.h"

#include <algorithm>

#include "model/cp1251.h"

namespace kovl {
namespace {

constexpr unsigned char kFirstTwoByteLead = 0xC2;
constexpr unsigned char kLastTwoByteLead = 0xDF;
// 30 lead bytes with 64 continuation bytes each, 1920 entries.
constexpr std::size_t kTwoByteCharacters = (kLastTwoByteLead - kFirstTwoByteLead + 1) * 64;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The converter's byte for every two-byte character (C2 80 .. DF BF), asked once: Cyrillic
// letters are nearly all of a document's text outside ASCII.
const std::array<char, kTwoByteCharacters>& TwoByteCharacters() {
    static const std::array<char, kTwoByteCharacters> table = [] {
        std::array<char, kTwoByteCharacters> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::array<char, 2> utf8 = {static_cast<char>(kFirstTwoByteLead + i / 64),
                                              static_cast<char>(0x80 + i % 64)};
            const std::string converted = Utf8ToCp1251({utf8.data(), utf8.size()});
            // The table has one byte per character, so a conversion that does not give exactly one
            // byte is stored as a question mark.
            bytes[i] = converted.size() == 1 ? converted[0] : '?';
        }
        return bytes;
    }();
    return table;
}

// Called only for the four markup characters, which is why the default case can stand for the
// quotation mark.
char* PutEntity(char* out, char c) {
    std::string_view entity;
    switch (c) {
    case '&':
        entity = "&amp;";
        break;
    case '<':
        entity = "&lt;";
        break;
    case '>':
        entity = "&gt;";
        break;
    default:
        entity = "&quot;";
        break;
    }
    return std::copy(entity.begin(), entity.end(), out);
}

// Longer characters and malformed bytes go to the converter, up to the next ASCII byte: it never
// takes an ASCII byte into a character, so its answer is the same as for the whole text.
[[gnu::noinline]] const char* PutLongCharacters(char*& out, const char* in, const char* end) {
    // Starts after the first byte, which the caller has already found to be non-ASCII, so each
    // call moves forward by at least one byte.
    const char* run = in + 1;
    while (run != end && static_cast<unsigned char>(*run) >= 0x80)
        ++run;
    const std::string converted = Utf8ToCp1251({in, static_cast<std::size_t>(run - in)});
    out = std::copy(converted.begin(), converted.end(), out);
    return run;
}

} // namespace

// Writes without checking for room: AppendViews has already reserved the upper bound of the whole
// line.
char* ReportLines::PutConverted(char* out, std::string_view utf8, bool escape) {
    const char* const twoByte = TwoByteCharacters().data();
    const char* in = utf8.data();
    const char* const end = in + utf8.size();
    while (in != end) {
        const auto byte = static_cast<unsigned char>(*in);
        if (byte < 0x80) {
            if (escape && !kPlainByte[byte])
                out = PutEntity(out, *in);
            else
                *out++ = *in;
            ++in;
        } else if (byte >= kFirstTwoByteLead && byte <= kLastTwoByteLead && end - in >= 2 &&
                   IsContinuation(static_cast<unsigned char>(in[1]))) {
            // The index is the lead's distance from C2 times 64, plus the low six bits of the
            // second byte: D0 90 gives 14 * 64 + 16 = 912.
            const auto next = static_cast<unsigned char>(in[1]);
            *out++ = twoByte[static_cast<std::size_t>(byte - kFirstTwoByteLead) * 64 + next - 0x80];
            in += 2;
        } else {
            in = PutLongCharacters(out, in, end);
        }
    }
    return out;
}

void ReportLines::Append(const ReportLines& other, std::size_t from) {
    if (from >= other.size())
        return;
    const std::size_t begin = other.LineBegin(from);
    const std::size_t bytes = other.used_ - begin;
    MakeRoom(bytes);
    std::memcpy(text_.get() + used_, other.text_.get() + begin, bytes);
    ends_.reserve(ends_.size() + other.size() - from);
    // Line ends are offsets into their own buffer and are shifted to the new place: with used_ 100
    // and begin 40, an end at 55 becomes 115. So used_ may only advance after the loop.
    for (std::size_t i = from; i < other.size(); ++i)
        ends_.push_back(used_ + other.ends_[i] - begin);
    used_ += bytes;
}

// Needs i below size(). The UTF-8 copy holds no CR LF, so a line there begins exactly where the
// one before it ends.
std::string_view ReportLines::operator[](std::size_t i) const {
    if (!utf8_)
        utf8_ = std::make_unique<Utf8Lines>();
    // Lines are only ever appended, so the lines read back before stay as they were.
    for (std::size_t line = utf8_->ends.size(); line < size(); ++line) {
        const std::size_t begin = LineBegin(line);
        utf8_->text += Cp1251ToUtf8({text_.get() + begin, ends_[line] - begin});
        utf8_->ends.push_back(utf8_->text.size());
    }
    const std::size_t begin = i == 0 ? 0 : utf8_->ends[i - 1];
    return std::string_view(utf8_->text).substr(begin, utf8_->ends[i] - begin);
}

void ReportLines::Grow(std::size_t extra) {
    constexpr std::size_t kFirstCapacity = 64 * 1024;
    // Doubling keeps the number of copies low as lines are added; the last term covers a single
    // request larger than that.
    const std::size_t capacity = std::max({kFirstCapacity, 2 * capacity_, used_ + extra});
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    // An empty document may have no buffer yet, so there is nothing to copy from. The line ends
    // need no change, being offsets rather than pointers.
    if (used_ != 0)
        std::memcpy(grown.get(), text_.get(), used_);
    text_ = std::move(grown);
    capacity_ = capacity;
}

std::string ReportBytes(const ReportLines& lines) {
    return std::string(lines.Bytes());
}

} // namespace kovl
