#pragma once
// A text that is used up from its front to its back, as a large file is while it goes into the
// editor a step at a time. It lives in memory mapped for it alone, and every whole page the
// front has passed goes back to the system at once: the text costs less and less as it is used
// up, where freed memory of the common heap would stay with the process.

#include <cstddef>
#include <string_view>

class PageReleasingText {
public:
    /// A copy of text. Throws std::bad_alloc when no memory can be mapped for it.
    explicit PageReleasingText(std::string_view text);
    ~PageReleasingText();
    PageReleasingText(const PageReleasingText&) = delete;
    PageReleasingText& operator=(const PageReleasingText&) = delete;

    /// What is not used up yet.
    std::string_view rest() const { return {base_ + front_, size_ - front_}; }
    /// Uses up the first count bytes of rest() (all of it at most).
    void useUp(std::size_t count);
    /// The memory still mapped for the text: rest() and the part of a page before it.
    std::size_t heldBytes() const { return mapped_ - released_; }

private:
    char* base_ = nullptr;       // the mapping's start; pages before released_ are unmapped
    std::size_t size_ = 0;       // bytes of the text
    std::size_t mapped_ = 0;     // bytes mapped from base_, whole pages
    std::size_t front_ = 0;      // where rest() starts
    std::size_t released_ = 0;   // bytes from base_ given back, whole pages, never past front_
};
