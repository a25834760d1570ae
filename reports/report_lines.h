#pragma once
// A document is built as an ordered list of lines, then written as Windows-1251 with CR LF.
// Documents run to megabytes, so the lines share one buffer and a line is appended piece by
// piece, without a temporary string per line.

#include <charconv>
#include <concepts>
#include <cstddef>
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

// UTF-8 lines, one per output line.
class ReportLines {
  public:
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
        return *this;
    }
    ~ReportLines() = default;

    // One line made of the pieces in order: texts, Escaped texts and integers (in decimal).
    template <typename... Pieces> void AppendLine(const Pieces&... pieces) {
        AppendViews(View(pieces)...);
    }
    void push_back(std::string_view line) { AppendLine(line); }
    void emplace_back(std::string_view line) { AppendLine(line); }
    // Room for `bytes` more text in `count` more lines, to spare regrowing a long document.
    void Reserve(std::size_t bytes, std::size_t count) {
        MakeRoom(bytes);
        ends_.reserve(ends_.size() + count);
    }
    // Lines [from, end) of `other`.
    void Append(const ReportLines& other, std::size_t from = 0);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1] + kEndOfLine.size();
        return std::string_view(text_.get() + begin, ends_[i] - begin);
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Every line followed by CR LF, still in UTF-8.
    std::string_view Text() const { return {text_.get(), used_}; }

    friend bool operator==(const ReportLines& a, const ReportLines& b) {
        return a.ends_ == b.ends_ && a.Text() == b.Text();
    }

  private:
    // The document's line end is kept in the buffer, so writing the file is one conversion.
    static constexpr std::string_view kEndOfLine = "\r\n";

    // Each piece is measured once: a C string becomes a view.
    static std::string_view View(const char* text) { return text; }
    template <typename T> static const T& View(const T& piece) { return piece; }
    template <typename... Pieces> void AppendViews(const Pieces&... pieces) {
        // Room for the whole line is made once, so the pieces are plain copies.
        MakeRoom((Bound(pieces) + ... + kEndOfLine.size()));
        (Put(pieces), ...);
        ends_.push_back(used_);
        Put(kEndOfLine);
    }

    static std::size_t Bound(std::string_view text) { return text.size(); }
    // An entity is at most six characters long.
    static std::size_t Bound(const Escaped& piece) { return piece.text.size() * 6; }
    template <std::integral T> static std::size_t Bound(T /*value*/) { return 24; }

    void Put(std::string_view text) {
        std::memcpy(text_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void Put(const Escaped& piece);
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) void Put(T value) {
        char* const at = text_.get() + used_;
        used_ += static_cast<std::size_t>(std::to_chars(at, at + Bound(value), value).ptr - at);
    }
    void MakeRoom(std::size_t extra) {
        if (capacity_ - used_ < extra)
            Grow(extra);
    }
    void Grow(std::size_t extra);
    void Clear() {
        used_ = 0;
        ends_.clear();
    }

    // Left uninitialised beyond used_: a document's text is written once, front to back.
    std::unique_ptr<char[]> text_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::vector<std::size_t> ends_; // offset of each line's end, before its CR LF
};

// The bytes of the document file: each line in Windows-1251 followed by CR LF, no byte-order mark.
std::string ReportBytes(const ReportLines& lines);

} // namespace kovl
