#pragma once
// A document is an ordered list of lines held as the bytes of its file: Windows-1251, every line
// followed by CR LF. Documents run to megabytes, so the lines share one buffer, a line is
// appended piece by piece without a temporary string, and each piece is converted from UTF-8
// as it is copied in: writing the file needs no second pass over the text.

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovl {

// A piece of a line printed as text: markup characters (& < > ") become entities.
struct Escaped {
    std::string_view text;
};

// Markup fixed when the program is built, ASCII only (anything else does not compile): it is
// copied as it is, without looking at its characters. The cells of the long tables are made of it.
class Markup {
  public:
    template <std::size_t N> consteval Markup(const char (&text)[N]) : text_(text, N - 1) {
        for (const char c : text_) {
            if (static_cast<unsigned char>(c) >= 0x80)
                NotAscii();
        }
    }
    constexpr operator std::string_view() const { return text_; }
    constexpr std::size_t size() const { return text_.size(); }

  private:
    static void NotAscii() {} // not constexpr: reaching it stops the compilation
    std::string_view text_;
};

// `count` times an ASCII character: the lines left blank for handwriting.
struct Repeated {
    char character;
    std::size_t count;
};

class ReportLines {
  public:
    // Reading yields each line in UTF-8, as the file's reader will see it.
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const { return (*lines_)[index_]; }
        std::string_view operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() { return *this += 1; }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        const_iterator operator--(int) {
            const_iterator old = *this;
            --*this;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

      private:
        friend class ReportLines;
        const_iterator(const ReportLines* lines, std::size_t index)
            : lines_(lines), index_(index) {}
        const ReportLines* lines_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    ReportLines() = default;
    ReportLines(std::initializer_list<std::string_view> lines) {
        for (const std::string_view line : lines)
            push_back(line);
    }
    template <std::input_iterator It> ReportLines(It first, It last) {
        for (; first != last; ++first)
            push_back(std::string_view(*first));
    }
    ReportLines(const ReportLines& other) { Append(other); }
    ReportLines(ReportLines&& other) noexcept { *this = std::move(other); }
    ReportLines& operator=(const ReportLines& other) {
        if (this != &other) {
            Clear();
            Append(other);
        }
        return *this;
    }
    ReportLines& operator=(ReportLines&& other) noexcept {
        text_ = std::move(other.text_);
        capacity_ = std::exchange(other.capacity_, 0);
        used_ = std::exchange(other.used_, 0);
        ends_ = std::move(other.ends_);
        other.ends_.clear();
        utf8_ = std::move(other.utf8_);
        return *this;
    }
    ~ReportLines() = default;

    // One line made of the pieces in order: UTF-8 texts, Escaped texts, Markup, Repeated and
    // integers (in decimal). This is the one way a line gets into a document.
    template <typename... Pieces> void AppendLine(const Pieces&... pieces) {
        AppendViews(View(pieces)...);
    }
    // A whole line of UTF-8 text.
    void push_back(std::string_view line) { AppendLine(line); }
    // Room for `bytes` more text in `count` more lines, to spare regrowing a long document.
    void Reserve(std::size_t bytes, std::size_t count) {
        MakeRoom(bytes);
        ends_.reserve(ends_.size() + count);
    }
    // Lines [from, end) of `other`.
    void Append(const ReportLines& other, std::size_t from = 0);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // A line in UTF-8; the view lasts until the next line is appended.
    std::string_view operator[](std::size_t i) const;
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The bytes of the document file.
    std::string_view Bytes() const { return {text_.get(), used_}; }

    friend bool operator==(const ReportLines& a, const ReportLines& b) {
        return a.ends_ == b.ends_ && a.Bytes() == b.Bytes();
    }

  private:
    static constexpr std::string_view kEndOfLine = "\r\n";
    static constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

    // Each piece is measured once: a C string becomes a view.
    static std::string_view View(const char* text) { return text; }
    template <typename T> static const T& View(const T& piece) { return piece; }
    template <typename... Pieces> void AppendViews(const Pieces&... pieces) {
        // Room for the whole line is made once, so the pieces are plain copies. The position
        // stays in a register: a store through a char pointer could otherwise change any member.
        MakeRoom((Bound(pieces) + ... + kEndOfLine.size()));
        char* out = text_.get() + used_;
        ((out = Put(out, pieces)), ...);
        const auto end = static_cast<std::size_t>(out - text_.get());
        std::memcpy(out, kEndOfLine.data(), kEndOfLine.size());
        ends_.push_back(end);
        used_ = end + kEndOfLine.size();
    }

    // A Windows-1251 text is never longer than its UTF-8 form.
    static std::size_t Bound(std::string_view text) { return text.size(); }
    static std::size_t Bound(Markup markup) { return markup.size(); }
    static std::size_t Bound(Repeated repeated) { return repeated.count; }
    // An entity is at most six characters long.
    static std::size_t Bound(const Escaped& piece) { return piece.text.size() * 6; }
    template <std::integral T> static std::size_t Bound(T /*value*/) { return 24; }

    // Each Put copies a piece to `out` and returns the position after it.
    static char* Put(char* out, Markup markup) {
        std::memcpy(out, std::string_view(markup).data(), markup.size());
        return out + markup.size();
    }
    static char* Put(char* out, Repeated repeated) {
        std::memset(out, repeated.character, repeated.count);
        return out + repeated.count;
    }
    static char* Put(char* out, std::string_view text) { return PutText<false>(out, text); }
    static char* Put(char* out, const Escaped& piece) { return PutText<true>(out, piece.text); }
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) static char* Put(char* out,
                                                                                T value) {
        return std::to_chars(out, out + Bound(value), value).ptr;
    }
    // UTF-8 to Windows-1251, markup characters as entities when `escape`.
    static char* PutConverted(char* out, std::string_view utf8, bool escape);

    // A text that needs neither converting nor (when `kEscape`) escaping is copied here, eight
    // bytes at a time where it can; from the first other byte on it goes out of line.
    template <bool kEscape> static char* PutText(char* out, std::string_view text) {
        const char* in = text.data();
        const char* const end = in + text.size();
        for (; end - in >= 8 && IsPlain<kEscape>(Load(in)); in += 8, out += 8)
            std::memcpy(out, in, 8);
        for (; in != end && IsPlainByte<kEscape>(static_cast<unsigned char>(*in)); ++in)
            *out++ = *in;
        if (in == end)
            return out;
        return PutConverted(out, {in, static_cast<std::size_t>(end - in)}, kEscape);
    }
    static std::uint64_t Load(const char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    // No byte of the word has its high bit set and, when escaping, none is & < > ".
    template <bool kEscape> static constexpr bool IsPlain(std::uint64_t word) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        const auto holds = [word](char c) {
            const std::uint64_t diff = word ^ (kOnes * static_cast<unsigned char>(c));
            return (diff - kOnes) & ~diff & kHighBits; // a zero byte in diff
        };
        if constexpr (kEscape)
            return ((word & kHighBits) | holds('&') | holds('<') | holds('>') | holds('"')) == 0;
        else
            return (word & kHighBits) == 0;
    }
    template <bool kEscape> static bool IsPlainByte(unsigned char byte) {
        return kEscape ? kPlainByte[byte] : byte < 0x80;
    }

    void MakeRoom(std::size_t extra) {
        if (capacity_ - used_ < extra)
            Grow(extra);
    }
    void Grow(std::size_t extra);
    void Clear() {
        used_ = 0;
        ends_.clear();
        utf8_.reset();
    }
    std::size_t LineBegin(std::size_t i) const {
        return i == 0 ? 0 : ends_[i - 1] + kEndOfLine.size();
    }

    // ASCII other than & < > " needs neither escaping nor converting.
    static constexpr std::array<bool, 256> kPlainByte = [] {
        std::array<bool, 256> plain{};
        for (std::size_t c = 0; c < 0x80; ++c)
            plain[c] = c != '&' && c != '<' && c != '>' && c != '"';
        return plain;
    }();

    // Left uninitialised beyond used_: a document's text is written once, front to back.
    std::unique_ptr<char[]> text_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::vector<std::size_t> ends_; // offset of each line's end, before its CR LF

    // The lines read back in UTF-8, made up to date on a read after lines were appended. Only
    // readers of a document (tests, checks) pay for it; not for readers on several threads.
    struct Utf8Lines {
        std::string text;
        std::vector<std::size_t> ends;
    };
    mutable std::unique_ptr<Utf8Lines> utf8_;
};

// The bytes of the document file: each line in Windows-1251 followed by CR LF, no byte-order mark.
std::string ReportBytes(const ReportLines& lines);

} // namespace kovl
